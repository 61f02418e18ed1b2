// The odds simulator: rounds with chosen chance give hand-worked points, bonus and verdict; figures do not depend on threads.
#include "Odds.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace strawlot;
using namespace strawlot::odds;

namespace {

// The game's chance, value by value; running out is a fault of the test's script.
struct ScriptedChance final : Chance {
    std::deque<double> values;
    double next() override
    {
        if (values.empty())
            throw std::logic_error("the game asked for more chance than the script holds");
        const double v = values.front();
        values.pop_front();
        return v;
    }
};

// A player whose every whim is the same value: with 0.7 the stick at 0.7 of each group's width
// (sticks 3, 7, 11, 13, 15) and BONUSSTICK 2 first; with 0.2 sticks 1, 5, 9, 12, 14 and
// BONUSSTICK 1 first.
struct SteadyChoices final : Chance {
    double value;
    explicit SteadyChoices(double v) : value(v) {}
    double next() override { return value; }
};

// Which group a strategy draws from at each of the fifty draws, as the strategies are defined.
int groupAt(Strategy s, int draw)
{
    switch (s) {
    case Strategy::InOrder: return draw / 10;
    case Strategy::LastGroupFirst: return draw < 10 ? 4 : draw / 10 - 1;
    case Strategy::Interleaved: return draw % 5;
    case Strategy::Random: break;
    }
    throw std::logic_error("the random strategy has no fixed order");
}

// One hand-worked round: the class of every draw in the order drawn (S, M, L, X), the bonus value
// as 11000 + 1000 × valueStep and the kind, and what the settlement must say.
struct Case {
    const char *name;
    Strategy strategy;
    double whim;
    std::string_view classes; // fifty letters, blanks ignored
    int valueStep;
    BonusKind kind;
    std::int64_t wantPoints, wantBonus;
    bool wantNext;
};

// Writes the chance that gives each draw its class, for the stick the steady player clicks.
void script(ScriptedChance &chance, const Case &c)
{
    int draw = 0;
    for (char letter : c.classes) {
        if (letter == ' ')
            continue;
        const int g = groupAt(c.strategy, draw++);
        const int clicked = static_cast<int>(c.whim * groupSize[g]);
        const bool hit = letter == 'L' || letter == 'X';
        const bool rolled = letter == 'S' || letter == 'X';
        const int winner = hit ? clicked : (clicked + 1) % groupSize[g];
        chance.values.insert(chance.values.end(), {0.99, (winner + 0.5) / groupSize[g], rolled ? 0.1 : 0.6});
    }
    if (draw != 50)
        throw std::logic_error(std::string(c.name) + ": a round is fifty draws");
    const double value = (c.valueStep + 0.5) / 10, kind = (static_cast<int>(c.kind) + 0.5) / 4;
    if (c.whim < 0.5)
        chance.values.insert(chance.values.end(), {value, kind});
    else
        chance.values.insert(chance.values.end(), {kind, value});
}

const Case rounds[] = {
    {"nothing but middle sticks scores nothing", Strategy::InOrder, 0.7,
     "MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM", 0, BonusKind::NormalBonus, 0, 11000, false},
    // (500 + 480 + 460 + 440) doubled ten times
    {"extra-long sticks doubled by the last group", Strategy::InOrder, 0.2,
     "XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX LLLLLLLLLL", 9, BonusKind::DoubleBonus, 1925120, 40000, true},
    // x -> (x + 40) × 2 ten times from 0 is 80 × 1023; then ten short sticks in each group
    {"the last group first doubles only its own extra-long sticks", Strategy::LastGroupFirst, 0.7,
     "XXXXXXXXXX SSSSSSSSSS SSSSSSSSSS SSSSSSSSSS SSSSSSSSSS", 9, BonusKind::DoubleBonus, 81740, 40000, true},
    // -10 - 20 - 30 - 40 - 100, saved by the free game stick just won
    {"short of the bonus but for the free game stick won", Strategy::InOrder, 0.2,
     "SSSSSSSSSS SSSSSSSSSS SSSSSSSSSS SSSSSSSSSS SSSSSSSSSS", 0, BonusKind::FreeGameStick, -200, 11000, true},
    // (350 + 20 - 1) + 6 = 375, doubled four times: exactly the halved 12000
    {"points equal to the bonus are enough", Strategy::InOrder, 0.7,
     "XXXXXXXLLS MMMMMMMMMM LMMMMMMMMM MMMMMMMMMM LLLLMMMMMM", 1, BonusKind::HalfBonus, 6000, 6000, true},
    // the same 375 doubled three times
    {"three doublings fall far short of a doubled bonus", Strategy::InOrder, 0.2,
     "XXXXXXXLLS MMMMMMMMMM LMMMMMMMMM MMMMMMMMMM LLLMMMMMMM", 2, BonusKind::DoubleBonus, 3000, 26000, false},
    // each turn: +50 in group 0, then doubled in group 4: x -> (x + 50) × 2, 100 × 1023 after ten
    {"interleaved doubles every extra-long stick of group 0", Strategy::Interleaved, 0.7,
     "XMMML XMMML XMMML XMMML XMMML XMMML XMMML XMMML XMMML XMMML", 5, BonusKind::NormalBonus, 102300, 16000, true},
    {"interleaved with one extra-long stick at the very end", Strategy::Interleaved, 0.2,
     "MMMMM MMMMM MMMMM MMMMM MMMMM MMMMM MMMMM MMMMM MMMMM MMMMX", 4, BonusKind::HalfBonus, 80, 7500, false},
};

} // namespace

TEST(Simulator, ARoundWithKnownChanceGivesTheHandWorkedPointsBonusAndVerdict)
{
    for (const Case &c : rounds) {
        SCOPED_TRACE(c.name);
        ScriptedChance chance;
        SteadyChoices choices(c.whim);
        script(chance, c);
        Player player(c.strategy, chance, choices);
        player.startGame();
        const Round have = player.playRound();
        EXPECT_EQ(have.points, c.wantPoints);
        EXPECT_EQ(have.bonus, c.wantBonus);
        EXPECT_EQ(have.kind, c.kind);
        EXPECT_EQ(have.freeSticksBefore, 0);
        EXPECT_EQ(have.nextRound, c.wantNext);
        EXPECT_EQ(have.reachedBonus(), c.wantPoints >= c.wantBonus);
        EXPECT_TRUE(chance.values.empty()) << chance.values.size() << " values of chance left unused";
        EXPECT_EQ(player.closeRound(), c.wantNext);
    }
}

TEST(Simulator, EveryStrategyDrawsTenTimesFromEachGroupAndTheRandomOneOnlyWhereDrawsAreLeft)
{
    for (Strategy s : strategies) {
        SCOPED_TRACE(std::string(nameOf(s)));
        SeededChance chance(5, 0, 0), choices(5, 0, 1);
        Player player(s, chance, choices);
        player.startGame();
        // The player refuses to click what is not there, so a draw from a spent group would throw.
        for (int round = 0; round < 20; ++round) {
            EXPECT_NO_THROW(player.playRound());
            for (int g = 0; g < 5; ++g)
                EXPECT_EQ(player.state().drawsLeft[g], 0);
            if (!player.closeRound())
                player.startGame();
        }
    }
}

// Three rounds of one game: the first reaches its bonus and wins a free game stick, the second
// falls short and spends it, the third falls short and ends the game.
TEST(Simulator, TheTallyCountsTheNextRoundOnlyForRoundsBegunWithoutAFreeStick)
{
    const Case game[] = {
        {"reach and win a stick", Strategy::InOrder, 0.7,
         "XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX LLLLLLLLLL", 0, BonusKind::FreeGameStick, 1925120, 11000, true},
        {"short, the stick is spent", Strategy::InOrder, 0.7,
         "MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMML", 0, BonusKind::NormalBonus, 0, 11000, true},
        {"short, game over", Strategy::InOrder, 0.7,
         "SMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM", 0, BonusKind::HalfBonus, -1, 5500, false},
    };
    for (std::int64_t counted : {3, 2}) {
        SCOPED_TRACE(counted);
        ScriptedChance chance;
        SteadyChoices choices(0.7);
        for (const Case &c : game)
            script(chance, c);
        Player player(Strategy::InOrder, chance, choices);
        const Tally t = playRounds(player, counted);

        // Counting stops at the count; the game is still played to its end for its length.
        EXPECT_EQ(t.games, 1);
        EXPECT_EQ(t.gameRounds, 3);
        EXPECT_TRUE(chance.values.empty());
        const std::vector<std::int32_t> want = counted == 3 ? std::vector<std::int32_t>{1925120, 0, -1}
                                                            : std::vector<std::int32_t>{1925120, 0};
        EXPECT_EQ(t.points, want);
        EXPECT_EQ(t.reachedBonus, 1);
        EXPECT_EQ(t.withoutFreeStick, counted == 3 ? 2 : 1);
        EXPECT_EQ(t.nextWithoutFreeStick, 1);
    }
}

TEST(Simulator, FiguresAreQuartilesByRankAndSharesOfTheCountedRounds)
{
    Tally a, b;
    a.points = {40, -5, 10};
    a.reachedBonus = 1;
    a.withoutFreeStick = 3;
    a.nextWithoutFreeStick = 2;
    a.games = 2;
    a.gameRounds = 3;
    b.points = {20, 30, 1000, 7, 8};
    b.reachedBonus = 0;
    b.withoutFreeStick = 1;
    b.nextWithoutFreeStick = 0;
    b.games = 3;
    b.gameRounds = 6;
    const Figures f = summarise(Strategy::Interleaved, {a, b});
    // sorted: -5 7 8 10 20 30 40 1000; ranks ceil(8p): 1, 2, 4, 6, 8
    EXPECT_EQ(f.rounds, 8);
    EXPECT_EQ(f.pointsP10, -5);
    EXPECT_EQ(f.pointsQ1, 7);
    EXPECT_EQ(f.pointsMedian, 10);
    EXPECT_EQ(f.pointsQ3, 30);
    EXPECT_EQ(f.pointsP90, 1000);
    EXPECT_DOUBLE_EQ(f.reachBonus, 1.0 / 8);
    EXPECT_DOUBLE_EQ(f.nextRoundWithoutFreeStick, 2.0 / 4);
    EXPECT_DOUBLE_EQ(f.roundsPerGame, 9.0 / 5);
}

void expectSame(const std::vector<Figures> &have, const std::vector<Figures> &want)
{
    ASSERT_EQ(have.size(), want.size());
    for (std::size_t i = 0; i < have.size(); ++i) {
        EXPECT_EQ(have[i].strategy, want[i].strategy);
        EXPECT_EQ(have[i].rounds, want[i].rounds);
        EXPECT_EQ(have[i].pointsQ1, want[i].pointsQ1);
        EXPECT_EQ(have[i].pointsMedian, want[i].pointsMedian);
        EXPECT_EQ(have[i].pointsQ3, want[i].pointsQ3);
        // Sums of whole counts divided once: equal to the last bit.
        EXPECT_EQ(have[i].reachBonus, want[i].reachBonus);
        EXPECT_EQ(have[i].nextRoundWithoutFreeStick, want[i].nextRoundWithoutFreeStick);
        EXPECT_EQ(have[i].roundsPerGame, want[i].roundsPerGame);
    }
}

TEST(Simulator, TheSameSeedGivesTheSameFiguresOnOneThreadAndOnTwo)
{
    Settings settings;
    settings.rounds = 4500; // four whole blocks and a short one
    settings.seed = 20261213;
    settings.threads = 1;
    const std::vector<Figures> one = simulate(settings);
    settings.threads = 2;
    const std::vector<Figures> two = simulate(settings);
    expectSame(two, one);
    for (const Figures &f : one)
        EXPECT_EQ(f.rounds, 4500);

    // And the seed is what they depend on.
    settings.seed += 1;
    const std::vector<Figures> other = simulate(settings);
    EXPECT_NE(other[0].reachBonus, one[0].reachBonus);
}

TEST(Simulator, ABlockPlaysTheSameWhateverRanBeforeIt)
{
    const Tally first = playBlock(Strategy::Random, 3, 17, 200);
    playBlock(Strategy::Random, 3, 16, 200);
    const Tally again = playBlock(Strategy::Random, 3, 17, 200);
    EXPECT_EQ(again.points, first.points);
    EXPECT_EQ(again.games, first.games);
    EXPECT_NE(playBlock(Strategy::Random, 3, 18, 200).points, first.points);
}

TEST(Simulator, PointsAreWrittenInGroupsOfThreeDigits)
{
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {-303, "-303"}, {-1000, "-1 000"}, {100000, "100 000"},
        {-1925120, "-1 925 120"},
    };
    for (const auto &[n, want] : cases)
        EXPECT_EQ(grouped(n), want) << n;
}

TEST(Simulator, ACountOfRoundsAgreesWithItsNoun)
{
    const std::pair<std::int64_t, const char *> cases[] = {
        {1, "1 round"}, {2, "2 rounds"}, {1000, "1 000 rounds"}, {1001, "1 001 rounds"},
    };
    for (const auto &[n, want] : cases)
        EXPECT_EQ(roundsText(n), want) << n;
}
