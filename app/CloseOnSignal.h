// SIGTERM and SIGINT close the game's window, as a click on the frame's close button does.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace strawlot::app {

// While one lives, SIGTERM and SIGINT (a session ending, a compositor stopping its clients, Ctrl+C
// in a terminal) close `window` on the event loop, so the game ends as from its frame, with status
// 0. The handler only writes to an eventfd; the window closes when the loop reads it.
class CloseOnSignal : public QObject {
public:
    explicit CloseOnSignal(QWidget *window);
    ~CloseOnSignal() override;
    CloseOnSignal(const CloseOnSignal &) = delete;
    CloseOnSignal &operator=(const CloseOnSignal &) = delete;

private:
    int fd = -1;
    QSocketNotifier *notifier = nullptr;
};

} // namespace strawlot::app
