// The game window's widgets: the controls of the control table on the drawing surface, the menu and the sound.
#pragma once

#include "Control.h"
#include "board/Surface.h"
#include "sound/Beeper.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace strawlot {
struct ControlRow;
}

namespace strawlot::ui {

// The form of the game's design: it holds every control of the control table until the end and
// hands each click to the handler it is given. What the rules do to it goes through Binding.
//
// A control is made when it is first asked for, or as the window shows if it is to be seen, and
// every other one right after the first frame: the title screen's first frame waits only for what
// it shows. Whenever a control is made, it lies in the table's stacking order, as if all had been
// made at once.
class Frmstrawlot : public QMainWindow {
    Q_OBJECT
public:
    explicit Frmstrawlot(QWidget *parent = nullptr);
    ~Frmstrawlot() override;

    // Every click of a stick or a button from now on goes to `handler`; `handled` follows it.
    void handClicksTo(std::function<void(Control, int)> handler) { onClick = std::move(handler); }

    // A control by name and array index, made now if it was not yet; null for an index the array
    // does not have.
    QWidget *control(Control c, int index = 0);
    // The same, only if it has been made.
    QWidget *madeControl(Control c, int index = 0) const;
    // Shows or hides a control; one not made yet takes that state when it is made.
    void setShown(Control c, int index, bool shown);
    // Makes every control not made yet.
    void makeEveryControl();
    QAction *action(Control c) const { return c == Control::mnusound ? mnusound : nullptr; }
    QAction *startAction() const { return mnustart; }
    QAction *soundAction() const { return mnusound; }
    QAction *quitAction() const { return mnuend; }
    QMenu *fileMenu() const { return mnufile; }
    Surface *surface() const { return board; }
    Beeper &beeper() { return sound; }

signals:
    // The window has painted its first frame.
    void firstFramePainted();
    // A click on a control has been through its handler (which may have refused it).
    void handled(strawlot::Control c, int index);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void make(const ControlRow &row);
    void makeWhatShows();
    bool shownWhenMade(const ControlRow &row, int index) const;
    void click(Control c, int index);
    void buildMenu();

    Beeper sound;
    Surface *board = nullptr;
    QMenu *mnufile = nullptr;
    QAction *mnustart = nullptr;
    QAction *mnusound = nullptr;
    QAction *mnuend = nullptr;
    std::array<std::vector<QWidget *>, controlKinds> widgets; // empty until made
    std::map<std::pair<Control, int>, bool> shownOnceMade;
    std::function<void(Control, int)> onClick;
};

} // namespace strawlot::ui
