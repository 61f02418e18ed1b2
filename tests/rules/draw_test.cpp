// Pulling a board stick: the winning stick, the class, the award, the refusal of a spent group.
#include "Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace strawlot;
using namespace strawlot::test;

namespace {

std::optional<StickClass> shownClass(const Screen &w)
{
    std::optional<StickClass> shown;
    for (StickClass c : {StickClass::Short, StickClass::Middle, StickClass::Long, StickClass::Xl})
        if (w.visible(drawnStick(c))) {
            if (shown)
                return std::nullopt; // two at once is never right
            shown = c;
        }
    return shown;
}

} // namespace

TEST(Draw, WorkedExamplesPickTheWinnerAndTheClassFromThreeValues)
{
    struct Case { int stick; double r1, r2, r3; int winner; StickClass want; int group; };
    const Case cases[] = {
        {2, 0.1, 0.5, 0.7, 2, StickClass::Long, 0},
        {2, 0.1, 0.5, 0.1, 2, StickClass::Xl, 0},
        {6, 0.9, 0.9, 0.05, 8, StickClass::Short, 1},
        {15, 0.3, 0.6, 0.5, 15, StickClass::Long, 4},
        {10, 0.0, 0.0, 0.99, 9, StickClass::Middle, 2},
        {12, 0.5, 0.999, 0.0, 13, StickClass::Short, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stick);
        Table t;
        t.start();
        t.w.willDraw({c.r1, c.r2, c.r3});
        ASSERT_TRUE(t.clickStick(c.stick));
        EXPECT_EQ(t.s().lot, c.winner);
        EXPECT_EQ(shownClass(t.screen()), c.want);
        EXPECT_EQ(t.screen().resultHead, c.want);
        EXPECT_EQ(t.s().drawsLeft[c.group], 9);
        EXPECT_EQ(t.screen().caption(Control::Lblleft, c.group), " 9");
        EXPECT_EQ(t.w.randomsTaken, 3);
        EXPECT_TRUE(t.w.script.empty());
        EXPECT_EQ(t.s().isShort + t.s().isMiddle + t.s().isLong + t.s().isXl, 1);
    }
}

TEST(Draw, PulledStickLeavesTheBoardAndEveryStickWaitsForTheAcknowledgement)
{
    Table t;
    t.start();
    t.pull(5, StickClass::Middle);
    EXPECT_FALSE(t.screen().visible(Control::Pictikku, 5));
    EXPECT_FALSE(t.screen().mainHeads.test(5));
    EXPECT_EQ(t.screen().mainHeads.count(), 15u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(t.screen().enabled(Control::Pictikku, i)) << i;
        EXPECT_EQ(t.clickStick(i), false) << i;
    }
    EXPECT_EQ(t.screen().caption(Control::Lblohje), "MIDDLE STICK (NO POINTS)");

    ASSERT_TRUE(t.clickDrawnStick());
    EXPECT_EQ(shownClass(t.screen()), std::nullopt);
    EXPECT_FALSE(t.screen().resultHead);
    EXPECT_EQ(t.screen().mainHeads.count(), 16u);
    EXPECT_EQ(t.screen().caption(Control::Lblohje), "DRAW ANY MATCHSTICK YOU WANT!");
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(t.clickable(Control::Pictikku, i)) << i;
}

TEST(Award, EachClassAndGroupChangesThePointsAndNamesTheResult)
{
    struct Case { StickClass c; int stick; std::int64_t before, after; const char *caption; };
    const Case cases[] = {
        {StickClass::Short, 0, 0, -1, "SHORT STICK (-1 POINT)"},
        {StickClass::Short, 5, 0, -2, "SHORT STICK (-2 POINTS)"},
        {StickClass::Short, 9, 0, -3, "SHORT STICK (-3 POINTS)"},
        {StickClass::Short, 12, 0, -4, "SHORT STICK (-4 POINTS)"},
        {StickClass::Short, 15, 0, -10, "SHORT STICK (-10 POINTS)"},
        {StickClass::Middle, 0, 7, 7, "MIDDLE STICK (NO POINTS)"},
        {StickClass::Middle, 8, -7, -7, "MIDDLE STICK (NO POINTS)"},
        {StickClass::Middle, 11, 7, 7, "MIDDLE STICK (NO POINTS)"},
        {StickClass::Middle, 13, 7, 7, "MIDDLE STICK (NO POINTS)"},
        {StickClass::Middle, 14, 7, 7, "MIDDLE STICK (NO POINTS)"},
        {StickClass::Long, 4, 0, 10, "LONG STICK (+10 POINTS)"},
        {StickClass::Long, 6, 0, 8, "LONG STICK (+8 POINTS)"},
        {StickClass::Long, 10, 0, 6, "LONG STICK (+6 POINTS)"},
        {StickClass::Long, 13, 0, 4, "LONG STICK (+4 POINTS)"},
        {StickClass::Long, 14, 0, 0, "LONG STICK (DOUBLE POINTS)"},
        {StickClass::Long, 15, -7, -14, "LONG STICK (DOUBLE POINTS)"},
        {StickClass::Long, 14, 25600, 51200, "LONG STICK (DOUBLE POINTS)"},
        {StickClass::Xl, 1, 0, 50, "XL STICK (+50 POINTS)"},
        {StickClass::Xl, 7, 0, 48, "XL STICK (+48 POINTS)"},
        {StickClass::Xl, 11, 0, 46, "XL STICK (+46 POINTS)"},
        {StickClass::Xl, 12, 0, 44, "XL STICK (+44 POINTS)"},
        {StickClass::Xl, 14, 0, 80, "XL STICK (+40 POINTS AND DOUBLE POINTS)"},
        {StickClass::Xl, 15, 15, 110, "XL STICK (+40 POINTS AND DOUBLE POINTS)"},
        {StickClass::Xl, 15, -50, -20, "XL STICK (+40 POINTS AND DOUBLE POINTS)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " from " + std::to_string(c.before));
        Table t;
        t.start();
        t.game.stateForTest().roundPoints = c.before;
        t.pull(c.stick, c.c);
        EXPECT_EQ(t.s().roundPoints, c.after);
        EXPECT_EQ(t.screen().caption(Control::Lblohje), c.caption);
        EXPECT_EQ(t.screen().caption(Control::Lblpoints), (c.after < 0 ? "" : " ") + std::to_string(c.after));
        EXPECT_EQ(shownClass(t.screen()), c.c);
    }
}

TEST(Sound, EachClassBeepsItsRunOnlyWhileSoundsAreOn)
{
    Table t;
    t.start();
    const StickClass classes[] = {StickClass::Short, StickClass::Middle, StickClass::Long, StickClass::Xl};
    auto pullAll = [&](int stick) {
        for (StickClass c : classes) {
            t.pull(stick, c);
            t.clickDrawnStick();
        }
    };
    pullAll(0);
    EXPECT_EQ(t.w.beeps, (std::vector<int>{4, 9, 14, 19}));
    t.game.mnusound_Click();
    pullAll(5);
    EXPECT_EQ(t.w.beeps.size(), 4u);
    t.game.mnusound_Click();
    pullAll(9);
    EXPECT_EQ(t.w.beeps, (std::vector<int>{4, 9, 14, 19, 4, 9, 14, 19}));
}

TEST(Sound, TheRunIsAskedForOnlyOnceTheResultIsOnTheWindow)
{
    // Whatever the class and group, the window holds the whole result when the beeps are asked
    // for, so drawing it never waits on the sound.
    const StickClass classes[] = {StickClass::Short, StickClass::Middle, StickClass::Long, StickClass::Xl};
    for (StickClass c : classes) {
        for (int stick : {0, 15}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c)) + " at stick " + std::to_string(stick));
            Table t;
            t.start();
            t.pull(stick, c);
            ASSERT_TRUE(t.w.screenAtBeep.has_value());
            EXPECT_EQ(shownClass(t.screen()), c);
            EXPECT_TRUE(*t.w.screenAtBeep == t.screen());
        }
    }
}

TEST(Refusal, ASpentGroupTakesOneValueAndChangesNothingThatCanBeSeen)
{
    Table t;
    t.start();
    for (int n = 0; n < 10; ++n) {
        t.pull(n % 5, StickClass::Long);
        t.clickDrawnStick();
    }
    ASSERT_EQ(t.s().drawsLeft[0], 0);
    EXPECT_EQ(t.screen().caption(Control::Lblleft, 0), " 0");
    for (int stick = 0; stick < 5; ++stick) {
        SCOPED_TRACE(stick);
        const Screen before = t.screen();
        const int taken = t.w.randomsTaken;
        t.w.willDraw({0.3});
        ASSERT_TRUE(t.clickStick(stick));
        EXPECT_TRUE(t.screen() == before);
        EXPECT_EQ(t.w.randomsTaken, taken + 1);
        EXPECT_EQ(t.s().picked, stick);
        EXPECT_TRUE(t.w.beeps.size() == 10u);
    }
    // The other groups can still be drawn.
    t.pull(5, StickClass::Short);
    EXPECT_EQ(t.s().drawsLeft[1], 9);
}

TEST(Round, EveryGroupTakesTenDrawsInAnyOrderAndTheFiftiethOpensTheBonus)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::vector<int> order;
        for (int g = 0; g < 5; ++g)
            order.insert(order.end(), 10, g);
        std::shuffle(order.begin(), order.end(), std::mt19937(seed));

        Table t;
        t.start();
        std::array<int, 5> drawn{};
        for (size_t n = 0; n < order.size(); ++n) {
            const int g = order[n];
            t.pull(groupFirst[g] + static_cast<int>(n) % groupSize[g], StickClass::Middle);
            ++drawn[g];
            EXPECT_EQ(t.s().drawsLeft[g], 10 - drawn[g]);
            ASSERT_TRUE(t.clickDrawnStick());
            const bool last = n + 1 == order.size();
            EXPECT_EQ(t.screen().visible(Control::Picbtikku, 0), last) << n;
            EXPECT_EQ(t.screen().visible(Control::Pictikku, 0), !last) << n;
            // Before the end every spent group still refuses.
            if (!last && t.s().drawsLeft[g] == 0) {
                const Screen before = t.screen();
                t.w.willDraw({0.5});
                t.clickStick(groupFirst[g]);
                EXPECT_TRUE(t.screen() == before);
            }
        }
        EXPECT_EQ(t.s().drawsLeft, (std::array<int, 5>{0, 0, 0, 0, 0}));
        EXPECT_EQ(t.screen().caption(Control::Lblohje), "DRAW ANY BONUSSTICK YOU WANT!");
        EXPECT_FALSE(t.w.scriptRanOut);
    }
}

TEST(Round, TheFiftiethAcknowledgementOpensTheBonusWithoutReadyingTheBoard)
{
    Table t;
    t.start();
    t.playRound(StickClass::Long);
    const auto tail = std::vector<std::string>(t.w.log.end() - 3, t.w.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"clearResultHeads", "paintMainHeads(grey)", "paintBonusHeads"}));
    EXPECT_EQ(t.screen().mainHeads.count(), 0u);
    EXPECT_EQ(t.screen().bonusHeads.count(), 14u);
    EXPECT_FALSE(t.screen().resultHead);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(t.screen().visible(Control::Pictikku, i));
        EXPECT_FALSE(t.screen().visible(Control::Line2, i));
        EXPECT_EQ(t.screen()(Control::Lblchance, i).textColour, White);
        EXPECT_TRUE(t.screen().visible(Control::Lblchance, i));
    }
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(t.clickable(Control::Picbtikku, i));
    EXPECT_TRUE(t.screen().visible(Control::Lblbonus1) && t.screen().visible(Control::Lblbonus2));
    EXPECT_FALSE(t.screen().visible(Control::Lblleft, 0) || t.screen().visible(Control::Lbllong, 0));
    EXPECT_FALSE(t.screen().visible(Control::Lbltotal) || t.screen().visible(Control::Lbltb) || t.screen().visible(Control::Cmdjatko));
}

TEST(Draw, OutOfRangeIndicesAreIgnored)
{
    Table t;
    t.start();
    const Screen before = t.screen();
    for (int i : {-1, 16, 1000}) {
        t.game.Pictikku_Click(i);
        t.game.Picbtikku_Click(i);
    }
    EXPECT_TRUE(t.screen() == before);
    EXPECT_EQ(t.w.randomsTaken, 0);
}
