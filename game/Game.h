// The rules of Strawlot: the game state and every handler and procedure of the game window.
#pragma once

#include "GameState.h"
#include "Screen.h"
#include "StickClass.h"
#include "Window.h"

namespace strawlot {

// The game is callee, never caller: the window calls a handler for each event, and the handler
// runs its steps in order, changing the state and the window as it goes. The rules keep the record
// of what the window shows as they set it; the phase of play is kept nowhere but in which controls
// are visible and enabled there. A click on a control that is hidden or disabled changes nothing.
class Game {
public:
    explicit Game(Window &shown) : window(shown) {}
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    const GameState &state() const { return s; }
    const Screen &screen() const { return window.record(); }

    // A click on a control, handed to its handler; returns whether the handler took it (the
    // control takes clicks and is shown and enabled).
    bool click(Control c, int index = 0);

    // Handlers keep the names of the game's design: control, underscore, event for events, and a
    // Finnish word for each procedure of the rules, glossed beside it.

    // Start-up and the title screen.
    void Form_Load();
    void otsikko();       // "title": shows the title screen
    void Tmr1_Timer();    // a tick of the title screen's stirring timer

    // The menu.
    void mnustart_Click();
    void mnusound_Click();
    void mnuend_Click();

    // The main draw and its result.
    void Pictikku_Click(int index);
    void arvonta();       // "the draw": draws the winning stick of the picked stick's group
    void tarkistus();     // "the check": decides the class of the pulled stick
    void lyhyt();         // "short": the result SHORT
    void keski();         // "middle": the result MIDDLE
    void pitka();         // pitkä, "long": the result LONG
    void xl();            // the result XL

    // Acknowledging a result.
    void Picvedettylyhyt_Click();
    void Picvedettykeski_Click();
    void Picvedettypitka_Click();
    void Picvedettyxl_Click();
    void jatko();         // "continuation": the next draw, or the bonus round after the fiftieth
    void jatko2();        // "continuation 2": readies the board for the next draw

    // The bonus round.
    void bonus();         // opens the bonus round
    void Picbtikku_Click(int index);
    void bonusstick1();   // the first pick: the bonus value
    void bonusstick2();   // the second pick: the BonusKind
    void bonusloppu();    // "bonus end": settles the bonus and gives the verdict

    // The end of a round.
    void Cmdjatko_Click();
    void pelijatkuu();    // "the game goes on": the next round
    void peliloppu();     // "game end": the final points
    void Cmdfinal_Click();

    // Lets a test start from a chosen state, as if earlier play had led there.
    GameState &stateForTest() { return s; }

private:
    bool refused(Control c, int index = 0) const { return !screen().clickable(c, index); }
    void showResult(StickClass c);
    int openBonusPick(int &done, int first, int count);
    void closeBonusPick(int prizeLine);
    void show(Control c, int index = 0) { window.setVisible(c, index, true); }
    void hide(Control c, int index = 0) { window.setVisible(c, index, false); }
    void showAll(Control c);
    void hideAll(Control c);
    void enableAll(Control c, int first, int count, bool enabled);
    void hideDrawnSticks();
    void hideBonusPanel();
    void closeBonusRound();
    void setLegends(bool visible);
    void showDrawsLeft();
    int draw(int n);

    RecordedWindow window;
    GameState s;
};

} // namespace strawlot
