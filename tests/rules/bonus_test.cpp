// The bonus round: the two picks, in either order, and the settlement that decides the game.
#include "Table.h"

#include <gtest/gtest.h>

using namespace strawlot;
using namespace strawlot::test;

namespace {

int redLabels(const Screen &w, int first, int last)
{
    int n = 0;
    for (int i = first; i <= last; ++i)
        n += w(Control::Lblchance, i).textColour == Red;
    return n;
}

} // namespace

TEST(Settlement, PointsAgainstTheFinalValueAndFreeSticksDecideTheVerdict)
{
    struct Case {
        const char *name;
        std::int64_t points;
        int valueStep;
        BonusKind kind;
        int freeHeld;
        const char *total;
        const char *verdict;
        int nextRound;
        int freeAfter;
    };
    const Case cases[] = {
        {"points equal to the value", 15000, 4, BonusKind::NormalBonus, 0, " 15000", "You get to the next round!", 1, 0},
        {"one point short", 14999, 4, BonusKind::NormalBonus, 0, " 15000", "Game over!", 0, 0},
        {"one short, doubled", 29999, 4, BonusKind::DoubleBonus, 0, " 30000", "Game over!", 0, 0},
        {"one short with two sticks held", 14999, 4, BonusKind::NormalBonus, 2, " 15000", "You get to the next round!", 1, 1},
        {"a stick won and spent at once", 0, 0, BonusKind::FreeGameStick, 0, " 11000", "You get to the next round!", 1, 0},
        {"a stick won while the points reach", 20000, 9, BonusKind::FreeGameStick, 1, " 20000", "You get to the next round!", 1, 2},
        {"11000 halved is enough at 5500", 5500, 0, BonusKind::HalfBonus, 0, " 5500", "You get to the next round!", 1, 0},
        {"11000 halved, one short", 5499, 0, BonusKind::HalfBonus, 0, " 5500", "Game over!", 0, 0},
        {"20000 doubled", 40000, 9, BonusKind::DoubleBonus, 0, " 40000", "You get to the next round!", 1, 0},
        {"negative points, no stick", -5, 0, BonusKind::HalfBonus, 0, " 5500", "Game over!", 0, 0},
        {"negative points, one stick", -5, 0, BonusKind::HalfBonus, 1, " 5500", "You get to the next round!", 1, 0},
        {"points far above", 2006960, 9, BonusKind::DoubleBonus, 0, " 40000", "You get to the next round!", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.start();
        t.playRound();
        t.game.stateForTest().roundPoints = c.points;
        t.game.stateForTest().freeSticks = c.freeHeld;
        t.settle(c.valueStep, c.kind);
        EXPECT_EQ(t.screen().caption(Control::Lbltb), c.total);
        EXPECT_EQ(t.screen().caption(Control::Cmdjatko), c.verdict);
        EXPECT_EQ(t.s().nextRound, c.nextRound);
        EXPECT_EQ(t.s().freeSticks, c.freeAfter);
        EXPECT_TRUE(t.screen().visible(Control::Lbltotal) && t.screen().visible(Control::Lbltb));
        EXPECT_TRUE(t.clickable(Control::Cmdjatko));
        EXPECT_FALSE(t.screen().visible(Control::Lblohje));
        // The settlement does not touch the free-stick label.
        EXPECT_EQ(t.screen().caption(Control::Lblfree), " 0");
    }
}

TEST(BonusRound, EitherPickMayComeFirstAndTheSecondSettles)
{
    struct Case { bool valueFirst; int valueStick, kindStick; };
    for (const Case c : {Case{true, 0, 13}, Case{false, 9, 10}, Case{false, 5, 12}}) {
        SCOPED_TRACE(c.valueStick);
        Table t;
        t.start();
        t.playRound(StickClass::Xl);
        auto pickValue = [&] {
            t.w.willDraw({0.25}); // 13 000
            ASSERT_TRUE(t.clickBonusStick(c.valueStick));
        };
        auto pickKind = [&] {
            t.w.willDraw({0.6}); // normal bonus
            ASSERT_TRUE(t.clickBonusStick(c.kindStick));
        };
        if (c.valueFirst)
            pickValue();
        else
            pickKind();
        EXPECT_FALSE(t.screen().visible(Control::Cmdjatko));
        EXPECT_TRUE(t.screen().visible(Control::Lblohje));
        EXPECT_EQ(redLabels(t.screen(), 1, 10) + redLabels(t.screen(), 12, 15), 1);
        if (c.valueFirst)
            pickKind();
        else
            pickValue();

        EXPECT_TRUE(t.screen().visible(Control::Cmdjatko));
        EXPECT_EQ(t.s().bonusTotal, 13000);
        EXPECT_EQ(t.screen()(Control::Lblchance, 3).textColour, Red);
        EXPECT_EQ(t.screen()(Control::Lblchance, 14).textColour, Red);
        EXPECT_EQ(redLabels(t.screen(), 0, 15), 2);
        EXPECT_EQ(t.w.randomsTaken - 150, 2);
        EXPECT_FALSE(t.screen().visible(Control::Picbtikku, c.valueStick));
        EXPECT_FALSE(t.screen().visible(Control::Picbtikku, c.kindStick));
        EXPECT_FALSE(t.screen().bonusHeads.test(static_cast<size_t>(c.valueStick)));
        EXPECT_FALSE(t.screen().bonusHeads.test(static_cast<size_t>(c.kindStick)));
        EXPECT_EQ(t.screen().bonusHeads.count(), 12u);
    }
}

TEST(BonusRound, APickClosesItsHalfAndTheSettlementClosesBoth)
{
    Table t;
    t.start();
    t.playRound();
    t.w.willDraw({0.0});
    ASSERT_TRUE(t.clickBonusStick(2));
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(t.clickBonusStick(i)) << i;
    for (int i = 0; i < 10; ++i) {
        if (i != 2) {
            EXPECT_TRUE(t.screen().visible(Control::Picbtikku, i) && t.screen().bonusHeads.test(static_cast<size_t>(i))) << i;
        }
    }
    EXPECT_EQ(t.s().bonusTotal, 11000);
    EXPECT_EQ(redLabels(t.screen(), 0, 15), 1);
    EXPECT_EQ(t.screen()(Control::Lblchance, 1).textColour, Red);

    t.w.willDraw({0.99});
    ASSERT_TRUE(t.clickBonusStick(11));
    EXPECT_EQ(t.screen()(Control::Lblchance, 15).textColour, Red);
    for (int i = 0; i < 14; ++i)
        EXPECT_FALSE(t.clickBonusStick(i)) << i;
    EXPECT_FALSE(t.w.scriptRanOut);
}

TEST(BonusRound, TheValueDoesNotDependOnTheStickPicked)
{
    for (int stick : {0, 9}) {
        Table t;
        t.start();
        t.playRound();
        t.w.willDraw({0.73});
        t.clickBonusStick(stick);
        EXPECT_EQ(t.s().bonusTotal, 18000) << stick;
    }
}

TEST(BonusRound, TheNextOpeningWhitensTheLabelsMarkedLastTime)
{
    Table t;
    t.start();
    t.playRound(StickClass::Xl);
    t.settle(6, BonusKind::DoubleBonus);
    t.clickVerdict();
    t.playRound();
    EXPECT_EQ(redLabels(t.screen(), 0, 15), 0);
    EXPECT_EQ(t.s().bonus1Done + t.s().bonus2Done, 0);
}
