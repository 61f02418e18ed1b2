// The end of a round: points carried over, the next round, game over and the hi-score.
#include "Random.h"
#include "Table.h"

#include <gtest/gtest.h>

using namespace strawlot;
using namespace strawlot::test;

namespace {

// Every control that shows, by name and index.
std::vector<std::pair<Control, int>> shown(const Screen &w)
{
    std::vector<std::pair<Control, int>> out;
    for (int k = 0; k < controlKinds; ++k) {
        const auto c = static_cast<Control>(k);
        for (int i = 0; i < controlCount(c); ++i)
            if (w.visible(c, i))
                out.emplace_back(c, i);
    }
    return out;
}

} // namespace

TEST(Rounds, EveryRoundsPointsAndSettledBonusEndUpInTheFinalPoints)
{
    Table t;
    t.start();
    t.playRoundScoring(30000, 4, BonusKind::DoubleBonus);   // 30000 + 30000
    EXPECT_EQ(t.screen().caption(Control::Cmdjatko), "You get to the next round!");
    t.clickVerdict();
    EXPECT_EQ(t.s().earlierPoints, 60000);
    EXPECT_EQ(t.screen().caption(Control::Lblearl), " 60000");
    EXPECT_EQ(t.screen().caption(Control::Lblround), " 2");
    EXPECT_EQ(t.screen().caption(Control::Lblpoints), " 0");
    for (int g = 0; g < 5; ++g)
        EXPECT_EQ(t.screen().caption(Control::Lblleft, g), " 10");

    t.playRoundScoring(6000, 1, BonusKind::HalfBonus);      // 6000 + 6000
    t.clickVerdict();
    EXPECT_EQ(t.s().earlierPoints, 72000);
    EXPECT_EQ(t.screen().caption(Control::Lblround), " 3");

    t.playRoundScoring(-96, 9, BonusKind::NormalBonus);     // -96 + 20000, game over
    EXPECT_EQ(t.screen().caption(Control::Cmdjatko), "Game over!");
    t.clickVerdict();
    EXPECT_EQ(t.s().earlierPoints, 72000 - 96 + 20000);
    EXPECT_EQ(t.screen().caption(Control::Lblohje), "FINAL POINTS :  91904");
}

TEST(Rounds, ANewRoundShowsTheFreeSticksAsTheSettlementLeftThem)
{
    Table t;
    t.start();
    t.playRoundScoring(20000, 0, BonusKind::FreeGameStick);
    EXPECT_EQ(t.s().freeSticks, 1);
    EXPECT_EQ(t.screen().caption(Control::Lblfree), " 0");
    t.clickVerdict();
    EXPECT_EQ(t.screen().caption(Control::Lblfree), " 1");

    // Spent in the next settlement: the round goes on and counts like any other.
    t.playRoundScoring(100, 0, BonusKind::NormalBonus);
    EXPECT_EQ(t.s().freeSticks, 0);
    EXPECT_EQ(t.screen().caption(Control::Lblfree), " 1");
    EXPECT_EQ(t.s().nextRound, 1);
    t.clickVerdict();
    EXPECT_EQ(t.screen().caption(Control::Lblfree), " 0");
    EXPECT_EQ(t.s().earlierPoints, 20000 + 11000 + 100 + 11000);
}

TEST(GameOver, ShowsOnlyTheTitleTheFinalPointsAndContinue)
{
    struct Case { std::int64_t earlier, points; int valueStep; const char *want; };
    const Case cases[] = {
        {0, -102400, 5, "FINAL POINTS : -86400"},
        {0, -107900, 0, "FINAL POINTS : -96900"},
        {1950000, 11, 9, "FINAL POINTS :  1970011"},
        {0, 0, 0, "FINAL POINTS :  11000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want);
        Table t;
        t.start();
        t.playRound();
        t.game.stateForTest().earlierPoints = c.earlier;
        t.game.stateForTest().roundPoints = c.points;
        t.settle(c.valueStep, BonusKind::NormalBonus);
        ASSERT_EQ(t.s().nextRound, 0);
        ASSERT_TRUE(t.clickVerdict());
        EXPECT_EQ(t.screen().caption(Control::Lblohje), c.want);
        EXPECT_EQ(shown(t.screen()), (std::vector<std::pair<Control, int>>{
                                  {Control::Lblstrawlot, 0}, {Control::Lblohje, 0}, {Control::Lblquellum, 0},
                                  {Control::Lblwritten, 0}, {Control::Cmdfinal, 0}}));
        EXPECT_EQ(t.screen().mainHeads.count() + t.screen().bonusHeads.count(), 0u);
        EXPECT_FALSE(t.screen().resultHead);
        EXPECT_EQ(t.screen().back, BoardGrey);
    }
}

TEST(HiScore, RisesOnlyThroughContinueAndOnlyWhenStrictlyBeaten)
{
    struct Case { std::int64_t finalPoints; std::int64_t hiAfter; const char *label; };
    const Case cases[] = {{100000, 100000, " 100000"}, {100001, 100001, " 100001"}, {-5, 100000, " 100000"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.finalPoints);
        Table t;
        t.start();
        t.playRound();
        // The round's points are short of the bonus, so the game ends with earlier + points + 11000.
        t.game.stateForTest().earlierPoints = c.finalPoints - 11000 - 5;
        t.game.stateForTest().roundPoints = 5;
        t.settle(0, BonusKind::NormalBonus);
        ASSERT_TRUE(t.clickVerdict());
        ASSERT_EQ(t.s().earlierPoints, c.finalPoints);
        EXPECT_EQ(t.s().hiScore, 100000);
        ASSERT_TRUE(t.clickContinue());
        EXPECT_EQ(t.s().hiScore, c.hiAfter);
        EXPECT_EQ(t.screen().caption(Control::Lblhi), c.label);
        t.start();
        EXPECT_TRUE(t.screen().visible(Control::Lblhi));
        EXPECT_EQ(t.screen().caption(Control::Lblhi), c.label);
    }
}

TEST(HiScore, StartAtGameOverSkipsTheUpdate)
{
    Table t;
    t.start();
    t.playRound();
    t.game.stateForTest().earlierPoints = 500000;
    t.settle(0, BonusKind::NormalBonus);
    ASSERT_TRUE(t.clickVerdict());
    t.start();
    EXPECT_EQ(t.s().hiScore, 100000);
    EXPECT_EQ(t.screen().caption(Control::Lblhi), " 100000");
}

TEST(Title, ContinueBringsBackTheSameTitleScreenAsStartUp)
{
    Table t;
    const Screen atStartUp = t.screen().seen();
    EXPECT_EQ(shown(t.screen()), (std::vector<std::pair<Control, int>>{
                              {Control::Lblquellum, 0}, {Control::Lblwritten, 0}, {Control::Pictitle1, 0},
                              {Control::Pictitle2, 0}, {Control::Pictitle3, 0}, {Control::Picviiva, 0}}));
    EXPECT_EQ(t.screen().back, TitleBrown);
    EXPECT_EQ(t.screen()(Control::Lblquellum).backColour, TitleBrown);
    EXPECT_EQ(t.screen()(Control::Pictitle2).top, 104);
    EXPECT_EQ(t.screen()(Control::Pictitle3).top, 200);
    EXPECT_EQ(t.s().hiScore, 100000);

    t.start();
    t.pull(3, StickClass::Xl);
    t.clickDrawnStick();
    t.playRound(StickClass::Short);
    t.settle(2, BonusKind::NormalBonus);
    t.clickVerdict();
    t.clickContinue();
    EXPECT_TRUE(t.screen().seen() == atStartUp);
    EXPECT_EQ(t.screen().mainHeads.count() + t.screen().bonusHeads.count(), 0u);
}

TEST(Title, TheTimerStirsOneValueATickUntilTheFirstStart)
{
    Table t;
    t.w.willDraw({0.1, 0.2, 0.3});
    for (int i = 0; i < 3; ++i)
        t.game.Tmr1_Timer();
    EXPECT_EQ(t.w.randomsTaken, 3);
    EXPECT_EQ(t.s().lot, 1); // floor(0.3 × 5)
}

TEST(Title, TheFirstGameStartsFromTheGeneratorAdvancedByTheTicks)
{
    for (int ticks : {0, 1, 2, 7}) {
        SCOPED_TRACE(ticks);
        Random generator;
        std::vector<double> values;
        Table t;
        for (int i = 0; i < 20; ++i) {
            values.push_back(generator.next());
            t.w.script.push_back(values.back());
        }
        for (int i = 0; i < ticks; ++i)
            t.game.Tmr1_Timer();
        t.start();
        t.clickStick(0);
        // The click's own stir value comes first, then the winning stick and the roll.
        EXPECT_EQ(t.s().lot, static_cast<int>(values[static_cast<size_t>(ticks) + 1] * 5));
        EXPECT_EQ(t.s().roll, static_cast<int>(values[static_cast<size_t>(ticks) + 2] * 5));
        EXPECT_EQ(t.w.randomsTaken, ticks + 3);
    }
}
