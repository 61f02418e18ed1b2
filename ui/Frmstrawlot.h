// The game window's widgets: the controls of the control table on the drawing surface, the menu and the sound.
#pragma once

#include "Beeper.h"
#include "Control.h"
#include "Surface.h"

#include <QMainWindow>

#include <array>
#include <vector>

class QAction;

namespace strawlot {
class Game;
}

namespace strawlot::ui {

class Keyboard;

// The form of the game's design: it holds every control from start-up to the end and hands each
// event to its handler in the rules. What the rules do to it goes through GameWindow.
class Frmstrawlot : public QMainWindow {
    Q_OBJECT
public:
    explicit Frmstrawlot(QWidget *parent = nullptr);
    ~Frmstrawlot() override;

    // Every click and menu command from now on goes to its handler in `rules`.
    void handEventsTo(Game &rules);

    // A control by name and array index; null for an index the array does not have.
    QWidget *control(Control c, int index = 0) const;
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

private:
    void buildControls();
    void buildMenu();

    Beeper sound;
    Surface *board = nullptr;
    QAction *mnustart = nullptr;
    QAction *mnusound = nullptr;
    QAction *mnuend = nullptr;
    std::array<std::vector<QWidget *>, controlKinds> widgets;
    Game *rules = nullptr;
    Keyboard *keys = nullptr;
};

} // namespace strawlot::ui
