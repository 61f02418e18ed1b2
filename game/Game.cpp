// The rules of Strawlot, each handler and procedure as one ordered list of steps.
#include "Game.h"

#include "Number.h"
#include "Scoring.h"

#include <algorithm>
#include <string>

namespace strawlot {

namespace {

constexpr const char *drawMessage = "DRAW ANY MATCHSTICK YOU WANT!";
constexpr const char *bonusMessage = "DRAW ANY BONUSSTICK YOU WANT!";
constexpr const char *nextRoundVerdict = "You get to the next round!";
constexpr const char *gameOverVerdict = "Game over!";
constexpr const char *finalPointsText = "FINAL POINTS : ";

// A draw whose value is thrown away, only to move the generator on, takes one of five.
constexpr int stirOutcomes = 5;
// The roll that makes a MIDDLE stick SHORT and a LONG one XL comes up 1 in 5.
constexpr int rollOutcomes = 5;

// The beeps that tell a pulled stick's class, by class.
constexpr int classBeeps[] = {4, 9, 14, 19};

// The score panel's captions and values, in the order they are shown and hidden.
constexpr Control scorePanel[] = {Control::Lblpointsots, Control::Lblearlots, Control::Lblrnroots, Control::Lblhiots,
                                  Control::Lblfreeots,   Control::Lblpoints,  Control::Lblearl,    Control::Lblround,
                                  Control::Lblhi,        Control::Lblfree};

// The board's grid is shown stick by stick, one line beside each stick.
static_assert(controlCount(Control::Line2) == stickCount);
static_assert(controlCount(Control::Lblplus) == controlCount(Control::Lbllong));

} // namespace

// ---- helpers -------------------------------------------------------------------------------

// floor(r × n) for the next value r; a value outside [0, 1) is held to the nearest end.
int Game::draw(int n)
{
    const double r = window.nextRandom();
    if (!(r >= 0.0))
        return 0;
    if (r >= 1.0)
        return n - 1;
    return std::min(static_cast<int>(r * n), n - 1);
}

void Game::showAll(Control c)
{
    for (int i = 0; i < controlCount(c); ++i)
        show(c, i);
}

void Game::hideAll(Control c)
{
    for (int i = 0; i < controlCount(c); ++i)
        hide(c, i);
}

void Game::enableAll(Control c, int first, int count, bool enabled)
{
    for (int i = first; i < first + count; ++i)
        window.setEnabled(c, i, enabled);
}

void Game::hideDrawnSticks()
{
    for (Control c : drawnSticks)
        hide(c);
}

void Game::hideBonusPanel()
{
    hideAll(Control::Line3);
    hideAll(Control::Picbtikku);
    hideAll(Control::Lblchance);
}

// Everything of the bonus round that the board stands in place of, in the order both ways out
// of the round (Start and the next round) take it away.
void Game::closeBonusRound()
{
    hideBonusPanel();
    hide(Control::Lblbonus1);
    hide(Control::Lblbonus2);
    hide(Control::Lbltotal);
    hide(Control::Lbltb);
    hide(Control::Cmdjatko);
    window.clearBonusHeads();
}

void Game::setLegends(bool visible)
{
    for (int i = 0; i < controlCount(Control::Lbllong); ++i) {
        window.setVisible(Control::Lbllong, i, visible);
        window.setVisible(Control::Lblplus, i, visible);
    }
}

void Game::showDrawsLeft()
{
    for (int g = 0; g < groupCount; ++g)
        window.setCaption(Control::Lblleft, g, number(s.drawsLeft[g]));
}

// ---- the clicks -----------------------------------------------------------------------------

bool Game::click(Control c, int index)
{
    if (refused(c, index))
        return false;
    switch (c) {
    case Control::Pictikku: Pictikku_Click(index); break;
    case Control::Picbtikku: Picbtikku_Click(index); break;
    case Control::Picvedettylyhyt: Picvedettylyhyt_Click(); break;
    case Control::Picvedettykeski: Picvedettykeski_Click(); break;
    case Control::Picvedettypitka: Picvedettypitka_Click(); break;
    case Control::Picvedettyxl: Picvedettyxl_Click(); break;
    case Control::Cmdjatko: Cmdjatko_Click(); break;
    case Control::Cmdfinal: Cmdfinal_Click(); break;
    default: return false;
    }
    return true;
}

// ---- start-up and the title screen ---------------------------------------------------------

void Game::Form_Load()
{
    s.hiScore = startHiScore;
    window.setTimer(true);
    // The surface keeps its drawings and works in pixels by construction.
    otsikko();
}

void Game::otsikko()
{
    hideAll(Control::Line1);
    hideAll(Control::Line2);
    window.clearSurface();
    window.setTop(Control::Pictitle1, 0, 8);
    window.setTop(Control::Pictitle2, 0, 104);
    window.setTop(Control::Pictitle3, 0, 200);
    window.setFormBackColour(TitleBrown);
    window.setBackColour(Control::Lblquellum, 0, TitleBrown);
    window.setBackColour(Control::Lblwritten, 0, TitleBrown);
    hide(Control::Lblohje);
    hide(Control::Cmdfinal);
    hide(Control::Lblstrawlot);
    show(Control::Pictitle1);
    show(Control::Pictitle2);
    show(Control::Picviiva);
    show(Control::Pictitle3);
}

void Game::Tmr1_Timer()
{
    // Stirs the generator, so that the first game depends on how long the title was shown.
    s.lot = draw(stirOutcomes);
}

// ---- the menu ------------------------------------------------------------------------------

void Game::mnustart_Click()
{
    window.setTimer(false);
    hide(Control::Cmdfinal);
    s.roundPoints = 0;
    s.earlierPoints = 0;
    s.roundNo = 1;
    s.freeSticks = 0;
    s.drawsLeft.fill(drawsPerGroup);
    closeBonusRound();
    showDrawsLeft();
    window.setCaption(Control::Lblpoints, 0, number(s.roundPoints));
    window.setCaption(Control::Lblearl, 0, number(s.earlierPoints));
    window.setCaption(Control::Lblround, 0, number(s.roundNo));
    window.setCaption(Control::Lblfree, 0, number(s.freeSticks));
    hideDrawnSticks();
    window.clearResultHeads();
    window.setCaption(Control::Lblohje, 0, drawMessage);
    hide(Control::Pictitle1);
    hide(Control::Pictitle2);
    hide(Control::Pictitle3);
    hide(Control::Picviiva);
    window.setFormBackColour(BoardGrey);
    window.setBackColour(Control::Lblquellum, 0, BoardGrey);
    window.setBackColour(Control::Lblwritten, 0, BoardGrey);
    showAll(Control::Line1);
    for (int i = 0; i < stickCount; ++i) {
        show(Control::Pictikku, i);
        window.setEnabled(Control::Pictikku, i, true);
        show(Control::Line2, i);
    }
    show(Control::Lblstrawlot);
    showAll(Control::Lblleft);
    setLegends(true);
    for (Control c : scorePanel)
        show(c);
    show(Control::Lblohje);
    window.paintMainHeads(Black);
}

void Game::mnusound_Click()
{
    if (s.soundOff == 1) {
        s.soundOff = 0;
        window.setCaption(Control::mnusound, 0, "Sounds on");
    } else {
        s.soundOff = 1;
        window.setCaption(Control::mnusound, 0, "Sounds off");
        window.silence();
    }
}

void Game::mnuend_Click()
{
    window.quit();
}

// ---- the main draw -------------------------------------------------------------------------

void Game::Pictikku_Click(int index)
{
    if (refused(Control::Pictikku, index))
        return;
    s.lot = draw(stirOutcomes); // never read; it only moves the generator on
    enableAll(Control::Pictikku, 0, stickCount, false);
    s.picked = index;
    s.drawAllowed = 1;
    for (int g = 0; g < groupCount; ++g) {
        if (s.drawsLeft[g] == 0 && groupOf(index) == g) {
            enableAll(Control::Pictikku, 0, stickCount, true);
            s.drawAllowed = 0;
        }
    }
    if (s.drawAllowed == 1)
        arvonta();
}

void Game::arvonta()
{
    const int g = groupOf(s.picked);
    s.lot = groupFirst[g] + draw(groupSize[g]);
    s.drawsLeft[g] -= 1;
    window.setCaption(Control::Lblleft, g, number(s.drawsLeft[g]));
    tarkistus();
}

void Game::tarkistus()
{
    hide(Control::Pictikku, s.picked);
    window.eraseMainHead(s.picked);
    s.isShort = s.isMiddle = s.isLong = s.isXl = 0;
    if (s.lot == s.picked) {
        s.hit = 1;
        s.isLong = 1;
    } else {
        s.hit = 0;
        s.isMiddle = 1;
    }
    s.roll = draw(rollOutcomes);
    if (s.roll == 0) {
        if (s.hit == 0) {
            s.isShort = 1;
            s.isMiddle = 0;
        } else {
            s.isXl = 1;
            s.isLong = 0;
        }
    }
    if (s.isShort == 1) lyhyt();
    if (s.isMiddle == 1) keski();
    if (s.isLong == 1) pitka();
    if (s.isXl == 1) xl();
}

// ---- stick results -------------------------------------------------------------------------

void Game::lyhyt() { showResult(StickClass::Short); }
void Game::keski() { showResult(StickClass::Middle); }
void Game::pitka() { showResult(StickClass::Long); }
void Game::xl() { showResult(StickClass::Xl); }

void Game::showResult(StickClass c)
{
    show(drawnStick(c));
    window.paintResultHead(c);
    const Award &award = awards[static_cast<int>(c)][groupOf(s.picked)];
    s.roundPoints = award.apply(s.roundPoints);
    window.setCaption(Control::Lblohje, 0, award.caption);
    window.setCaption(Control::Lblpoints, 0, number(s.roundPoints));
    // The beeps are asked for last, within the same handler: they sound on their own time, so
    // asking first would change nothing heard, but whatever asking costs would delay the picture.
    if (s.soundOff == 0)
        window.beep(classBeeps[static_cast<int>(c)]);
}

// ---- acknowledging a result ----------------------------------------------------------------

void Game::Picvedettylyhyt_Click()
{
    if (!refused(Control::Picvedettylyhyt))
        jatko();
}

void Game::Picvedettykeski_Click()
{
    if (!refused(Control::Picvedettykeski))
        jatko();
}

void Game::Picvedettypitka_Click()
{
    if (!refused(Control::Picvedettypitka))
        jatko();
}

void Game::Picvedettyxl_Click()
{
    if (!refused(Control::Picvedettyxl))
        jatko();
}


void Game::jatko()
{
    const bool spent = std::all_of(s.drawsLeft.begin(), s.drawsLeft.end(), [](int n) { return n == 0; });
    if (spent)
        bonus();
    else
        jatko2();
}

void Game::jatko2()
{
    hideDrawnSticks();
    window.clearResultHeads();
    window.setCaption(Control::Lblohje, 0, drawMessage);
    for (int i = 0; i < stickCount; ++i) {
        show(Control::Pictikku, i);
        window.setEnabled(Control::Pictikku, i, true);
    }
    window.paintMainHeads(Black);
}

// ---- the bonus round -----------------------------------------------------------------------

void Game::bonus()
{
    s.bonus1Done = 0;
    s.bonus2Done = 0;
    hideDrawnSticks();
    window.clearResultHeads();
    hideAll(Control::Lblleft);
    setLegends(false);
    for (int i = 0; i < stickCount; ++i) {
        hide(Control::Pictikku, i);
        hide(Control::Line2, i);
    }
    window.paintMainHeads(BoardGrey);
    show(Control::Lblbonus1);
    show(Control::Lblbonus2);
    showAll(Control::Line3);
    window.setCaption(Control::Lblohje, 0, bonusMessage);
    for (int i = 0; i < bonusStickCount; ++i) {
        show(Control::Picbtikku, i);
        window.setEnabled(Control::Picbtikku, i, true);
    }
    window.paintBonusHeads();
    for (int i = 0; i < prizeLines; ++i) {
        window.setTextColour(Control::Lblchance, i, White);
        show(Control::Lblchance, i);
    }
}

void Game::Picbtikku_Click(int index)
{
    if (refused(Control::Picbtikku, index))
        return;
    s.picked = index;
    if (index < valueSticks)
        bonusstick1();
    if (index >= valueSticks)
        bonusstick2();
}

// The first steps of both picks: the picked stick leaves with its head, its half closes, and the
// result is drawn from as many outcomes as the half has sticks.
int Game::openBonusPick(int &done, int first, int count)
{
    done = 1;
    hide(Control::Picbtikku, s.picked);
    window.eraseBonusHead(s.picked);
    enableAll(Control::Picbtikku, first, count, false);
    return draw(count);
}

// The last steps of both picks: the result is marked in its prize list, and the second pick settles.
void Game::closeBonusPick(int prizeLine)
{
    window.setTextColour(Control::Lblchance, prizeLine, Red);
    if (s.bonus1Done == 1 && s.bonus2Done == 1)
        bonusloppu();
}

void Game::bonusstick1()
{
    const int step = openBonusPick(s.bonus1Done, 0, valueSticks);
    s.lot = lowestBonus + bonusStep * step;
    s.bonusTotal = s.lot;
    closeBonusPick(valueListFirst + step);
}

void Game::bonusstick2()
{
    s.lot = openBonusPick(s.bonus2Done, valueSticks, kindSticks);
    s.bonusKind = s.lot;
    closeBonusPick(kindListFirst + s.bonusKind);
}

void Game::bonusloppu()
{
    s.nextRound = 0;
    s.advance = 0;
    hide(Control::Lblohje);
    show(Control::Lbltotal);
    switch (static_cast<BonusKind>(s.bonusKind)) {
    case BonusKind::DoubleBonus: s.bonusTotal *= 2; break;
    case BonusKind::HalfBonus: s.bonusTotal /= 2; break;
    case BonusKind::NormalBonus: break;
    case BonusKind::FreeGameStick: s.freeSticks += 1; break;
    }
    window.setCaption(Control::Lbltb, 0, number(s.bonusTotal));
    show(Control::Lbltb);
    if (s.bonusTotal <= s.roundPoints)
        s.advance = 1;
    if (s.bonusTotal > s.roundPoints && s.freeSticks > 0) {
        s.freeSticks -= 1;
        s.advance = 1;
    }
    window.setCaption(Control::Cmdjatko, 0, s.advance == 1 ? nextRoundVerdict : gameOverVerdict);
    show(Control::Cmdjatko);
    s.nextRound = s.advance == 1 ? 1 : 0;
}

// ---- the end of a round --------------------------------------------------------------------

void Game::Cmdjatko_Click()
{
    if (refused(Control::Cmdjatko))
        return;
    if (s.nextRound == 1)
        pelijatkuu();
    else
        peliloppu();
}

void Game::pelijatkuu()
{
    closeBonusRound();
    s.earlierPoints = s.earlierPoints + s.roundPoints + s.bonusTotal;
    s.roundPoints = 0;
    window.setCaption(Control::Lblpoints, 0, number(s.roundPoints));
    window.setCaption(Control::Lblearl, 0, number(s.earlierPoints));
    s.roundNo += 1;
    window.setCaption(Control::Lblround, 0, number(s.roundNo));
    window.setCaption(Control::Lblfree, 0, number(s.freeSticks));
    s.drawsLeft.fill(drawsPerGroup);
    showDrawsLeft();
    showAll(Control::Lblleft);
    for (int i = 0; i < stickCount; ++i) {
        show(Control::Line2, i);
        show(Control::Pictikku, i);
        window.setEnabled(Control::Pictikku, i, true);
    }
    window.paintMainHeads(Black);
    setLegends(true);
    window.setCaption(Control::Lblohje, 0, drawMessage);
    show(Control::Lblohje);
}

void Game::peliloppu()
{
    hide(Control::Cmdjatko);
    hideBonusPanel();
    hide(Control::Lbltotal);
    hide(Control::Lbltb);
    for (Control c : scorePanel)
        hide(c);
    hideAll(Control::Line1);
    hide(Control::Lblbonus1);
    hide(Control::Lblbonus2);
    window.clearBonusHeads();
    s.earlierPoints = s.earlierPoints + s.roundPoints + s.bonusTotal;
    window.setCaption(Control::Lblohje, 0, finalPointsText + number(s.earlierPoints));
    show(Control::Lblohje);
    show(Control::Cmdfinal);
}

void Game::Cmdfinal_Click()
{
    if (refused(Control::Cmdfinal))
        return;
    if (s.earlierPoints > s.hiScore) {
        s.hiScore = s.earlierPoints;
        window.setCaption(Control::Lblhi, 0, number(s.hiScore));
    }
    otsikko();
}

} // namespace strawlot
