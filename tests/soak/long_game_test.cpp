// One game of thousands of rounds through the rules: the points pass 2^31 and 2^32 and every caption keeps every digit.
#include "Invariants.h"
#include "Table.h"

#include <gtest/gtest.h>

#include <random>

using namespace strawlot;
using namespace strawlot::test;
using namespace strawlot::invariants;

namespace {

// What a pulled stick does to the round's points, worked out here on its own terms.
std::int64_t afterDraw(std::int64_t points, StickClass c, int group)
{
    const bool lastGroup = group == 4;
    switch (c) {
    case StickClass::Short: return points - (lastGroup ? 10 : group + 1);
    case StickClass::Middle: return points;
    case StickClass::Long: return lastGroup ? points * 2 : points + 10 - 2 * group;
    case StickClass::Xl: return lastGroup ? (points + 40) * 2 : points + 50 - 2 * group;
    }
    return points;
}

std::int64_t settledBonus(int valueStep, BonusKind kind)
{
    const std::int64_t value = (11 + valueStep) * 1000;
    return kind == BonusKind::DoubleBonus ? value * 2 : kind == BonusKind::HalfBonus ? value / 2 : value;
}

// A table whose every step goes past the invariant checker.
struct CheckedTable : Table {
    Checker checker;

    void checked()
    {
        const std::vector<std::string> faults = checker.check(view(screen()), s());
        std::string all;
        for (const std::string &f : faults)
            all += f + "\n";
        ASSERT_TRUE(faults.empty()) << "round " << s().roundNo << ":\n" << all;
    }
};

} // namespace

TEST(LongGame, PointsPastTwoToTheThirtyTwoKeepEveryDigitInEveryCaption)
{
    CheckedTable t;
    std::mt19937_64 chance(31);
    ASSERT_NO_FATAL_FAILURE(t.checked());
    t.start();
    ASSERT_NO_FATAL_FAILURE(t.checked());

    // Every class turns up, but extra long sticks mostly, so the game keeps winning its rounds.
    const StickClass mix[] = {StickClass::Xl, StickClass::Xl, StickClass::Xl, StickClass::Xl, StickClass::Xl,
                              StickClass::Xl, StickClass::Xl, StickClass::Long, StickClass::Middle, StickClass::Short};
    const std::int64_t goal = (std::int64_t{1} << 32) + 1;
    std::int64_t earlier = 0;
    int freeSticks = 0;
    int round = 1;
    bool sawPast31 = false;
    while (earlier < goal) {
        std::int64_t points = 0;
        for (int g = 0; g < 5; ++g)
            for (int n = 0; n < drawsPerGroup; ++n) {
                // The last group doubles; there only long and extra long sticks, so the round beats any bonus.
                const StickClass c = g < 4 ? mix[chance() % std::size(mix)] : mix[chance() % 8];
                t.pull(groupFirst[g] + static_cast<int>(chance() % groupSize[g]), c);
                ASSERT_NO_FATAL_FAILURE(t.checked());
                points = afterDraw(points, c, g);
                ASSERT_EQ(t.s().roundPoints, points);
                ASSERT_TRUE(t.clickDrawnStick());
                ASSERT_NO_FATAL_FAILURE(t.checked());
            }

        const int valueStep = static_cast<int>(chance() % 10);
        auto kind = static_cast<BonusKind>(chance() % 4);
        if (kind == BonusKind::FreeGameStick && freeSticks == 3)
            kind = BonusKind::NormalBonus; // a few in hand are enough; each costs a lost round at the end
        t.settle(valueStep, kind, static_cast<int>(chance() % 10), 10 + static_cast<int>(chance() % 4));
        ASSERT_NO_FATAL_FAILURE(t.checked());
        const std::int64_t bonus = settledBonus(valueStep, kind);
        ASSERT_EQ(t.s().bonusTotal, bonus);
        ASSERT_LT(bonus, points) << "round " << round << " would end the game";
        freeSticks += kind == BonusKind::FreeGameStick;
        ASSERT_TRUE(t.clickVerdict());
        ASSERT_NO_FATAL_FAILURE(t.checked());

        const std::int64_t before = earlier;
        earlier += points + bonus;
        ++round;
        ASSERT_GT(earlier, before);
        ASSERT_EQ(t.screen().caption(Control::Lblearl), " " + std::to_string(earlier));
        ASSERT_EQ(t.screen().caption(Control::Lblround), " " + std::to_string(round));
        ASSERT_EQ(t.screen().caption(Control::Lblfree), " " + std::to_string(freeSticks));
        sawPast31 |= before < (std::int64_t{1} << 31) && earlier > (std::int64_t{1} << 31);
    }
    EXPECT_TRUE(sawPast31);
    EXPECT_GT(t.checker.tally().rounds, 2000);

    // Rounds of middle sticks score nothing and lose to any bonus: each spends a free stick, and
    // the one after the last free stick ends the game.
    do {
        for (int g = 0; g < 5; ++g)
            for (int n = 0; n < drawsPerGroup; ++n) {
                t.pull(groupFirst[g], StickClass::Middle);
                ASSERT_NO_FATAL_FAILURE(t.checked());
                ASSERT_TRUE(t.clickDrawnStick());
                ASSERT_NO_FATAL_FAILURE(t.checked());
            }
        t.settle(0, BonusKind::NormalBonus);
        ASSERT_NO_FATAL_FAILURE(t.checked());
        ASSERT_EQ(t.s().nextRound, freeSticks > 0 ? 1 : 0);
        ASSERT_TRUE(t.clickVerdict());
        ASSERT_NO_FATAL_FAILURE(t.checked());
        earlier += 11000;
    } while (freeSticks-- > 0);
    const std::string finalPoints = std::to_string(earlier);
    ASSERT_GT(earlier, goal);
    EXPECT_EQ(t.screen().caption(Control::Lblohje), "FINAL POINTS :  " + finalPoints);
    ASSERT_TRUE(t.clickContinue());
    ASSERT_NO_FATAL_FAILURE(t.checked());
    EXPECT_EQ(t.s().hiScore, earlier);
    EXPECT_EQ(t.screen().caption(Control::Lblhi), " " + finalPoints);
    t.start();
    ASSERT_NO_FATAL_FAILURE(t.checked());
    EXPECT_EQ(t.screen().caption(Control::Lblhi), " " + finalPoints);
    EXPECT_EQ(t.checker.tally().gameOvers, 1);
}
