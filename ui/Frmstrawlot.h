// The game window's widgets: the controls of the control table on the drawing surface, the menu and the sound.
#pragma once

#include "Beeper.h"
#include "Control.h"
#include "Surface.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <utility>
#include <vector>

class QAction;

namespace strawlot {
class Game;
}

namespace strawlot::ui {

class Keyboard;
struct ControlRow;

// The form of the game's design: it holds every control of the control table until the end and
// hands each event to its handler in the rules. What the rules do to it goes through GameWindow.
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

    // Every click and menu command from now on goes to its handler in `rules`.
    void handEventsTo(Game &rules);

    // A control by name and array index, made now if it was not yet; null for an index the array
    // does not have.
    QWidget *control(Control c, int index = 0) const;
    // The same, only if it has been made.
    QWidget *madeControl(Control c, int index = 0) const;
    // Shows or hides a control; one not made yet takes that state when it is made.
    void setShown(Control c, int index, bool shown);
    // Makes every control not made yet.
    void makeEveryControl();
    QAction *action(Control c) const { return c == Control::mnusound ? mnusound : nullptr; }
    QAction *startAction() const { return mnustart; }
    QAction *quitAction() const { return mnuend; }
    Surface *surface() const { return board; }
    Beeper &beeper() { return sound; }
    // Keyboard play, from the first "Start" on; nullptr before it.
    Keyboard *keyboard() const { return keys; }

    // The rules the events go to.
    const Game &game() const { return *rules; }
    Game &gameForTest() { return *rules; }

signals:
    // The window has painted its first frame.
    void firstFramePainted();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void make(const ControlRow &row) const;
    void makeWhatShows() const;
    bool shownWhenMade(const ControlRow &row, int index) const;
    void click(Control c, int index) const;
    void buildMenu();

    Beeper sound;
    Surface *board = nullptr;
    QAction *mnustart = nullptr;
    QAction *mnusound = nullptr;
    QAction *mnuend = nullptr;
    mutable std::array<std::vector<QWidget *>, controlKinds> widgets; // empty until made
    std::map<std::pair<Control, int>, bool> shownOnceMade;
    Game *rules = nullptr;
    Keyboard *keys = nullptr;
};

} // namespace strawlot::ui
