// The odds of Strawlot: a player on a headless window, blocks of rounds, and the figures they add up to.
#include "Odds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <iterator>
#include <mutex>
#include <thread>

namespace strawlot::odds {

namespace {

inline constexpr int groups = static_cast<int>(std::size(groupSize));
inline constexpr int drawsPerRound = groups * drawsPerGroup;

// splitmix64's finaliser: spreads a seed and a block number over every bit of the generator's seed.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

// floor(u × n) for a value u in [0, 1) from the player's choices.
int choose(Chance &choices, int n)
{
    return std::min(static_cast<int>(choices.next() * n), n - 1);
}

// The value at rank ceil(p × n) of the sorted values: always one of the rounds' own points.
std::int64_t rank(const std::vector<std::int32_t> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    const auto n = static_cast<double>(sorted.size());
    const auto at = static_cast<std::size_t>(std::max(1.0, std::ceil(p * n))) - 1;
    return sorted[std::min(at, sorted.size() - 1)];
}

} // namespace

SeededChance::SeededChance(std::uint64_t seed, std::uint64_t block, std::uint64_t stream)
    : engine(mix(mix(mix(seed) ^ block) ^ stream))
{
}

// ---- strategies ----------------------------------------------------------------------------

std::string_view nameOf(Strategy s)
{
    switch (s) {
    case Strategy::InOrder: return "in-order";
    case Strategy::LastGroupFirst: return "last-group-first";
    case Strategy::Interleaved: return "interleaved";
    case Strategy::Random: return "random";
    }
    return "";
}

std::optional<Strategy> strategyNamed(std::string_view name)
{
    for (Strategy s : strategies)
        if (nameOf(s) == name)
            return s;
    return std::nullopt;
}

// ---- the player ----------------------------------------------------------------------------

Player::Player(Strategy strategy, Chance &gameChance, Chance &choices)
    : strategy(strategy), window(gameChance), choices(choices)
{
    game.Form_Load();
}

void Player::click(Control c, int index)
{
    if (!game.click(c, index))
        throw PlayFailed{"a control the player needs is not there to click"};
}

void Player::startGame()
{
    game.mnustart_Click();
}

int Player::nextGroup(int drawIndex)
{
    switch (strategy) {
    case Strategy::InOrder: return drawIndex / drawsPerGroup;
    case Strategy::LastGroupFirst:
        return drawIndex < drawsPerGroup ? groups - 1 : drawIndex / drawsPerGroup - 1;
    case Strategy::Interleaved: return drawIndex % groups;
    case Strategy::Random: break;
    }
    const auto &left = game.state().drawsLeft;
    int open = 0;
    for (int n : left)
        open += n > 0;
    int pick = choose(choices, open);
    for (int g = 0; g < groups; ++g)
        if (left[g] > 0 && pick-- == 0)
            return g;
    throw PlayFailed{"no group has draws left"};
}

void Player::pull(int group)
{
    const int before = game.state().drawsLeft[group];
    click(Control::Pictikku, groupFirst[group] + choose(choices, groupSize[group]));
    if (game.state().drawsLeft[group] != before - 1)
        throw PlayFailed{"a pull was refused"};
    // The player acknowledges the stick by clicking whichever drawn stick lies above the board.
    for (Control picture : drawnSticks)
        if (game.click(picture))
            return;
    throw PlayFailed{"no drawn stick to acknowledge"};
}

Round Player::playRound()
{
    Round round;
    round.freeSticksBefore = game.state().freeSticks;
    for (int d = 0; d < drawsPerRound; ++d)
        pull(nextGroup(d));

    // Either half may be picked first; the stick within a half is the player's whim.
    const bool valueFirst = choices.next() < 0.5;
    const int valueStick = choose(choices, valueSticks);
    const int kindStick = valueSticks + choose(choices, kindSticks);
    click(Control::Picbtikku, valueFirst ? valueStick : kindStick);
    click(Control::Picbtikku, valueFirst ? kindStick : valueStick);
    if (!game.screen().clickable(Control::Cmdjatko))
        throw PlayFailed{"the bonus round was not settled"};

    const GameState &s = game.state();
    round.points = s.roundPoints;
    round.bonus = s.bonusTotal;
    round.kind = static_cast<BonusKind>(s.bonusKind);
    round.nextRound = s.nextRound == 1;
    return round;
}

bool Player::closeRound()
{
    click(Control::Cmdjatko, 0);
    if (game.screen().clickable(Control::Cmdfinal)) {
        click(Control::Cmdfinal, 0);
        return false;
    }
    return true;
}

// ---- blocks and figures --------------------------------------------------------------------

Tally playBlock(Strategy strategy, std::uint64_t seed, std::uint64_t block, std::int64_t rounds)
{
    SeededChance gameChance(seed, block, 0);
    SeededChance choices(seed, block, 1);
    Player player(strategy, gameChance, choices);
    return playRounds(player, rounds);
}

Tally playRounds(Player &player, std::int64_t rounds)
{
    Tally t;
    t.points.reserve(static_cast<std::size_t>(std::max<std::int64_t>(rounds, 0)));
    std::int64_t counted = 0;
    while (counted < rounds) {
        player.startGame();
        ++t.games;
        bool goesOn = true;
        while (goesOn) {
            const Round r = player.playRound();
            ++t.gameRounds;
            if (counted < rounds) {
                ++counted;
                t.points.push_back(static_cast<std::int32_t>(r.points));
                t.reachedBonus += r.reachedBonus();
                if (r.freeSticksBefore == 0) {
                    ++t.withoutFreeStick;
                    t.nextWithoutFreeStick += r.nextRound;
                }
            }
            goesOn = player.closeRound();
        }
    }
    return t;
}

std::string grouped(std::int64_t n)
{
    const std::string digits = std::to_string(n);
    const std::size_t sign = n < 0 ? 1 : 0;
    std::string out(digits, 0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        if (i > sign && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

std::string roundsText(std::int64_t n)
{
    return grouped(n) + (n == 1 ? " round" : " rounds");
}

Figures summarise(Strategy strategy, const std::vector<Tally> &blocks)
{
    Figures f;
    f.strategy = strategy;
    std::vector<std::int32_t> points;
    std::int64_t withoutFree = 0, nextWithoutFree = 0, reached = 0, games = 0, gameRounds = 0;
    for (const Tally &t : blocks) {
        points.insert(points.end(), t.points.begin(), t.points.end());
        reached += t.reachedBonus;
        withoutFree += t.withoutFreeStick;
        nextWithoutFree += t.nextWithoutFreeStick;
        games += t.games;
        gameRounds += t.gameRounds;
    }
    std::sort(points.begin(), points.end());
    f.rounds = static_cast<std::int64_t>(points.size());
    f.pointsP10 = rank(points, 0.10);
    f.pointsQ1 = rank(points, 0.25);
    f.pointsMedian = rank(points, 0.50);
    f.pointsQ3 = rank(points, 0.75);
    f.pointsP90 = rank(points, 0.90);
    auto share = [](std::int64_t part, std::int64_t whole) {
        return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    f.reachBonus = share(reached, f.rounds);
    f.nextRoundWithoutFreeStick = share(nextWithoutFree, withoutFree);
    f.roundsPerGame = share(gameRounds, games);
    return f;
}

std::vector<Figures> simulate(const Settings &settings, const std::function<void(double)> &progress)
{
    const std::int64_t blocksEach = (settings.rounds + blockRounds - 1) / blockRounds;
    const std::size_t strategyCount = settings.strategies.size();
    const std::size_t jobs = strategyCount * static_cast<std::size_t>(blocksEach);
    std::vector<std::vector<Tally>> tallies(strategyCount, std::vector<Tally>(static_cast<std::size_t>(blocksEach)));

    std::atomic<std::size_t> nextJob{0};
    std::atomic<bool> failed{false};
    std::mutex reporting;
    std::size_t done = 0;
    std::exception_ptr failure;

    auto work = [&] {
        for (std::size_t job; !failed && (job = nextJob++) < jobs;) {
            const std::size_t s = job / static_cast<std::size_t>(blocksEach);
            const auto block = static_cast<std::int64_t>(job % static_cast<std::size_t>(blocksEach));
            const std::int64_t rounds = std::min(blockRounds, settings.rounds - block * blockRounds);
            try {
                tallies[s][static_cast<std::size_t>(block)] =
                    playBlock(settings.strategies[s], settings.seed, static_cast<std::uint64_t>(block), rounds);
            } catch (...) {
                const std::lock_guard lock(reporting);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
                return;
            }
            const std::lock_guard lock(reporting);
            ++done;
            if (progress)
                progress(static_cast<double>(done) / static_cast<double>(jobs));
        }
    };

    const int threads = std::max(1, std::min<int>(settings.threads, static_cast<int>(std::max<std::size_t>(jobs, 1))));
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread &t : helpers)
        t.join();
    if (failure)
        std::rethrow_exception(failure);

    std::vector<Figures> figures;
    for (std::size_t s = 0; s < strategyCount; ++s)
        figures.push_back(summarise(settings.strategies[s], tallies[s]));
    return figures;
}

} // namespace strawlot::odds
