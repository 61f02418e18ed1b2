// The rules of Strawlot: the game state and every handler and procedure of the game window.
#pragma once

#include "GameState.h"
#include "StickClass.h"
#include "Window.h"

namespace strawlot {

// The game is callee, never caller: the window calls a handler for each event, and the handler
// runs its steps in order, changing the state and the window as it goes. The phase of play is
// kept nowhere but in which controls are visible and enabled.
class Game {
public:
    explicit Game(Window &window) : window(window) {}
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    const GameState &state() const { return s; }

    // Start-up and the title screen.
    void Form_Load();
    void otsikko();
    void Tmr1_Timer();

    // The menu.
    void mnustart_Click();
    void mnusound_Click();
    void mnuend_Click();

    // The main draw and its result.
    void Pictikku_Click(int index);
    void arvonta();
    void tarkistus();
    void lyhyt();
    void keski();
    void pitka();
    void xl();

    // Acknowledging a result.
    void Picvedettylyhyt_Click();
    void Picvedettykeski_Click();
    void Picvedettypitka_Click();
    void Picvedettyxl_Click();
    void jatko();
    void jatko2();

    // The bonus round.
    void bonus();
    void Picbtikku_Click(int index);
    void bonusstick1();
    void bonusstick2();
    void bonusloppu();

    // The end of a round.
    void Cmdjatko_Click();
    void pelijatkuu();
    void peliloppu();
    void Cmdfinal_Click();

    // Lets a test start from a chosen state, as if earlier play had led there.
    GameState &stateForTest() { return s; }

private:
    void showResult(StickClass c);
    void show(Control c, int index = 0) { window.setVisible(c, index, true); }
    void hide(Control c, int index = 0) { window.setVisible(c, index, false); }
    void showAll(Control c);
    void hideAll(Control c);
    void enableAll(Control c, int first, int last, bool enabled);
    void hideDrawnSticks();
    void hideBonusPanel();
    void showDrawsLeft();
    int draw(int n);

    Window &window;
    GameState s;
};

} // namespace strawlot
