// A new game, the menu's sound switch and quitting, on the fake window.
#include "Number.h"
#include "Phases.h"
#include "Table.h"

#include <gtest/gtest.h>

#include <functional>

using namespace strawlot;
using namespace strawlot::test;

namespace {

Screen freshBoard()
{
    Table t;
    t.start();
    return t.screen().seen();
}

} // namespace

TEST(NewGame, LaysOutTheSameFreshBoardFromEveryPhase)
{
    const Screen want = freshBoard();
    for (const Phase &phase : phases) {
        SCOPED_TRACE(phase.name);
        Table t;
        phase.reach(t);
        EXPECT_EQ(invariants::Checker().check(view(t.screen()), t.s()), std::vector<std::string>{});
        t.start();
        EXPECT_TRUE(t.screen().seen() == want);
        EXPECT_EQ(t.s().roundPoints, 0);
        EXPECT_EQ(t.s().earlierPoints, 0);
        EXPECT_EQ(t.s().roundNo, 1);
        EXPECT_EQ(t.s().freeSticks, 0);
        EXPECT_EQ(t.s().drawsLeft, (std::array<int, 5>{10, 10, 10, 10, 10}));
        EXPECT_FALSE(t.w.scriptRanOut);
    }
}

TEST(NewGame, ShowsTheBoardTheScorePanelAndSixteenBlackHeads)
{
    Table t;
    t.start();
    const Screen &w = t.screen();
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(w.visible(Control::Pictikku, i) && w.enabled(Control::Pictikku, i)) << i;
        EXPECT_TRUE(w.visible(Control::Line2, i)) << i;
    }
    for (int g = 0; g < 5; ++g)
        EXPECT_EQ(w.caption(Control::Lblleft, g), " 10");
    EXPECT_EQ(w.caption(Control::Lblpoints), " 0");
    EXPECT_EQ(w.caption(Control::Lblearl), " 0");
    EXPECT_EQ(w.caption(Control::Lblround), " 1");
    EXPECT_EQ(w.caption(Control::Lblhi), " 100000");
    EXPECT_EQ(w.caption(Control::Lblfree), " 0");
    EXPECT_EQ(w.caption(Control::Lblohje), "DRAW ANY MATCHSTICK YOU WANT!");
    EXPECT_TRUE(w.visible(Control::Lblohje));
    EXPECT_TRUE(w.visible(Control::Lblstrawlot));
    EXPECT_FALSE(w.visible(Control::Pictitle1) || w.visible(Control::Pictitle2) || w.visible(Control::Pictitle3)
                 || w.visible(Control::Picviiva));
    EXPECT_EQ(w.back, BoardGrey);
    EXPECT_EQ(w(Control::Lblquellum).backColour, BoardGrey);
    EXPECT_EQ(w.mainHeads.count(), 16u);
    EXPECT_EQ(w.bonusHeads.count(), 0u);
    EXPECT_FALSE(w.resultHead);
    // The heads come last: the new background would wipe anything drawn before it.
    EXPECT_EQ(t.w.log.back(), "paintMainHeads(black)");
}

TEST(NewGame, LeavesWhatNothingReadsBeforeItIsSetAgain)
{
    Table t;
    t.start();
    t.playRound(StickClass::Xl);
    t.settle(5, BonusKind::DoubleBonus);
    t.game.mnusound_Click();
    const GameState before = t.s();
    const Screen screenBefore = t.screen();

    t.start();

    GameState want = before;
    want.roundPoints = 0;
    want.earlierPoints = 0;
    want.roundNo = 1;
    want.freeSticks = 0;
    want.drawsLeft = {10, 10, 10, 10, 10};
    EXPECT_TRUE(t.s() == want);
    EXPECT_EQ(t.screen().caption(Control::mnusound), "Sounds off");
    EXPECT_EQ(t.screen().caption(Control::Lbltb), screenBefore.caption(Control::Lbltb));
    EXPECT_EQ(t.screen().caption(Control::Cmdjatko), "You get to the next round!");
    EXPECT_EQ(t.screen().prizeMarked(6), true);   // 16 000 was drawn
    EXPECT_EQ(t.screen().prizeMarked(12), true);  // and doubled
    for (int i = 0; i < 14; ++i)
        EXPECT_FALSE(t.screen().enabled(Control::Picbtikku, i)) << i;
}

TEST(NewGame, SwitchesTheStirringTimerOffForTheRestOfTheRun)
{
    Table t;
    EXPECT_TRUE(t.w.timerOn);
    t.start();
    EXPECT_FALSE(t.w.timerOn);
    t.playRound(StickClass::Short);
    t.settle(0, BonusKind::NormalBonus);
    t.clickVerdict();
    t.clickContinue();
    EXPECT_FALSE(t.w.timerOn);
}

TEST(Menu, SoundSwitchNamesTheStateItLeaves)
{
    Table t;
    struct Step { int soundOff; const char *caption; int silences; };
    const Step steps[] = {{1, "Sounds off", 1}, {0, "Sounds on", 1}, {1, "Sounds off", 2}};
    for (const Step &step : steps) {
        t.game.mnusound_Click();
        EXPECT_EQ(t.s().soundOff, step.soundOff);
        EXPECT_EQ(t.screen().caption(Control::mnusound), step.caption);
        EXPECT_EQ(t.w.silences, step.silences);
    }
}

TEST(Menu, QuitEndsTheProgramInEveryPhase)
{
    for (const Phase &phase : phases) {
        SCOPED_TRACE(phase.name);
        Table t;
        phase.reach(t);
        t.game.mnuend_Click();
        EXPECT_EQ(t.w.quits, 1);
    }
}

TEST(Number, ShowsABlankOrAMinusBeforeTheDigits)
{
    struct Case { std::int64_t value; const char *want; };
    const Case cases[] = {
        {0, " 0"}, {100000, " 100000"}, {-3, "-3"}, {5500, " 5500"},
        {4294967296LL, " 4294967296"}, {-9223372036854775807LL - 1, "-9223372036854775808"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(number(c.value), c.want);
}
