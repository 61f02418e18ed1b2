// SIGTERM and SIGINT close the game's window, as a click on the frame's close button does.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace strawlot::app {

// Catches SIGTERM and SIGINT (a session ending, a compositor stopping its clients, Ctrl+C in a
// terminal) for the rest of the program's life; called first thing in main. While no CloseOnSignal
// watches a window (before the window is made, and after it is gone) a signal ends the program at
// once with status 0: there is no window to close, and the game keeps nothing to save.
void catchSignals();

// While one lives, SIGTERM and SIGINT close `window` on the event loop, so the game ends as from its
// frame, with status 0. The handler only writes to an eventfd; the window closes when the loop reads it.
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
