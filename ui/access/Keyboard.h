// Keyboard play: the controls a click reaches take the focus in reading order, keys move it and press.
#pragma once

#include "ControlTable.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QKeyEvent;
class QMenu;
class QMenuBar;

namespace strawlot {
class Game;
}

namespace strawlot::ui {

class FocusMarker;
class Frmstrawlot;

// Tab, Shift+Tab and the arrows move the focus among the controls a click could reach right now,
// Home and End go to the first and the last, Space and Return press the focused control as a click
// does. After every handler the focus moves to where the game goes on: the drawn stick after a
// draw, the board after acknowledging it, the bonus sticks, the verdict, "CONTINUE!". A marker
// shows the focus only to a player who has used those keys, until the next mouse click.
class Keyboard : public QObject {
public:
    // Follows every click `form` hands to the rules, through its `handled` signal; reads what a
    // click could act on from the rules' record of the screen.
    Keyboard(Frmstrawlot &form, const Game &game);
    ~Keyboard() override;

    // Puts the focus on the first stick of a new game; run after "Start".
    void afterStart();

    // The focus marker, while it shows.
    QWidget *marker() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Target {
        Control id;
        int index;
        Kind kind;
        QWidget *widget;
    };

    // Where a control lies, for the reading order: its place in the control table.
    static QRect placeOf(const Target &t);
    // What a click could reach now, visible and enabled, in reading order.
    std::vector<Target> clickable() const;
    // The focus chain: of those, what a click could act on; a spent group's sticks take the click
    // but change nothing.
    std::vector<Target> reachable() const;
    bool drawable(const Target &t) const;
    const Target *focused() const;
    QWidget *firstDrawable(const std::vector<Target> &order) const;
    QWidget *nearestDrawable(const std::vector<Target> &order, int stick) const;
    void afterPress(const Target &pressed);
    bool key(QKeyEvent *event, const Target *current);
    void focus(QWidget *widget);
    void setMarking(bool on);
    void placeMarker();

    QWidget *window;
    const Game &game;
    std::vector<Target> targets; // every control a click can ever reach
    int lastDrawn = -1;          // the board stick of the last draw
    QPointer<QWidget> given;     // where this last put the focus
    bool marking = false;
    QPointer<FocusMarker> frame; // the surface owns it and may go first
};

// Presses a control as a click does, through the same signal; a hidden or disabled control, like
// one under the mouse, takes no press.
void press(QWidget *control);

// Alt+F opens "File" through its mnemonic (GameStyle draws no underline, so the title reads as it
// always did), and F10 opens the menu bar as on the usual Linux desktops.
void giveMenuKeys(QMenuBar *bar, QMenu *file);

} // namespace strawlot::ui
