// The odds of Strawlot, found by playing many rounds through the game's own handlers on a window that shows nothing.
#pragma once

#include "Game.h"
#include "Screen.h"
#include "Window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace strawlot::odds {

// Where uniform values in [0, 1) come from: the game's chance and the player's choices each have one.
class Chance {
public:
    virtual ~Chance() = default;
    virtual double next() = 0;
};

// A seeded stream. Made the way the game's Random makes its values, but seeded, so that every block
// of rounds has a stream of its own that no other block and no thread count can disturb.
class SeededChance final : public Chance {
public:
    SeededChance(std::uint64_t seed, std::uint64_t block, std::uint64_t stream);
    double next() override { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine;
};

// The window the simulator plays on. It draws nothing and sounds nothing; it only hands the game
// its chance. What a player looks at before a click is the rules' own record of the screen.
class HeadlessWindow final : public UnseenWindow {
public:
    explicit HeadlessWindow(Chance &chance) : chance(chance) {}

    void setFormBackColour(Colour) override {}
    void paintMainHeads(Colour) override {}
    void eraseMainHead(int) override {}
    void paintBonusHeads() override {}
    void eraseBonusHead(int) override {}
    void paintResultHead(StickClass) override {}
    void clearResultHeads() override {}
    void clearBonusHeads() override {}
    void clearSurface() override {}
    void beep(int) override {}
    void silence() override {}
    double nextRandom() override { return chance.next(); }
    void setTimer(bool) override {}
    void quit() override {}

private:
    Chance &chance;
};

// The order in which a player spends a round's fifty draws.
enum class Strategy {
    InOrder,        // group 1's ten draws, then group 2's, ..., group 5's last (groups counted from 1)
    LastGroupFirst, // group 5's ten first, then groups 1 to 4
    Interleaved,    // one draw from each group in turn, 1 to 5, ten times
    Random,         // each draw from a random group that has draws left
};

inline constexpr std::array<Strategy, 4> strategies = {Strategy::InOrder, Strategy::LastGroupFirst,
                                                       Strategy::Interleaved, Strategy::Random};
std::string_view nameOf(Strategy s);
std::optional<Strategy> strategyNamed(std::string_view name);

// One round as it was settled.
struct Round {
    std::int64_t points = 0;     // the round's points when the bonus was settled
    std::int64_t bonus = 0;      // the bonus value after the second pick doubled, halved or kept it
    BonusKind kind = BonusKind::NormalBonus;
    int freeSticksBefore = 0;    // free game sticks held when the round began
    bool nextRound = false;      // the verdict: the game goes on
    bool reachedBonus() const { return points >= bonus; }
};

// Thrown when a click the player means to make would not reach the game: the rules went wrong.
struct PlayFailed {
    const char *what;
};

// A player at the table: clicks only what is shown and enabled, draws in the order of a strategy,
// and picks the bonus sticks at random, in a random order, as a person does.
class Player {
public:
    // Starts the program: the title screen, as at start-up.
    Player(Strategy strategy, Chance &gameChance, Chance &choices);

    // "Start" from the menu: a new game.
    void startGame();
    // Plays the round now on the board up to its settlement, without clicking the verdict.
    Round playRound();
    // Clicks the verdict; at game over clicks "CONTINUE!" too. Returns whether the game goes on.
    bool closeRound();

    const GameState &state() const { return game.state(); }

private:
    int nextGroup(int drawIndex);
    void click(Control c, int index);
    void pull(int group);

    Strategy strategy;
    HeadlessWindow window;
    Game game{window};
    Chance &choices;
};

// What a block of rounds found, in plain counts.
struct Tally {
    std::vector<std::int32_t> points; // every counted round's points, in the order played
    std::int64_t reachedBonus = 0;
    std::int64_t withoutFreeStick = 0;     // counted rounds begun with no free game stick
    std::int64_t nextWithoutFreeStick = 0; // ...of which led to the next round
    std::int64_t games = 0;
    std::int64_t gameRounds = 0;           // every round of those games, counted or not
};

// Plays `rounds` rounds as whole games, back to back from "Start", and counts them. The game under
// way when the count is reached is played to its end for the length of games only, so that a game
// cut short never shortens the mean.
Tally playRounds(Player &player, std::int64_t rounds);

// The same for one block of rounds, with the block's own chance for the game and for the player.
Tally playBlock(Strategy strategy, std::uint64_t seed, std::uint64_t block, std::int64_t rounds);

// The figures of one strategy.
struct Figures {
    Strategy strategy = Strategy::InOrder;
    std::int64_t rounds = 0;
    std::int64_t pointsQ1 = 0, pointsMedian = 0, pointsQ3 = 0;
    std::int64_t pointsP10 = 0, pointsP90 = 0; // the whiskers of the chart
    double reachBonus = 0;
    double nextRoundWithoutFreeStick = 0;
    double roundsPerGame = 0;
};

Figures summarise(Strategy strategy, const std::vector<Tally> &blocks);

// 1234567 as "1 234 567", the way the game's prize list groups the digits of points.
std::string grouped(std::int64_t n);

// "1 round", "100 000 rounds": a count of rounds in words, its noun agreeing with it.
std::string roundsText(std::int64_t n);

struct Settings {
    std::int64_t rounds = 100000; // a strategy
    std::uint64_t seed = 1;
    int threads = 1;
    std::vector<Strategy> strategies{odds::strategies.begin(), odds::strategies.end()};
};

inline constexpr std::int64_t blockRounds = 1000;

// Every strategy's blocks, spread over the threads; the figures do not depend on their number.
// `progress`, if given, is called from the worker threads, one at a time, with the share done.
std::vector<Figures> simulate(const Settings &settings, const std::function<void(double)> &progress = {});

} // namespace strawlot::odds
