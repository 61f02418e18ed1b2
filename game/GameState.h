// Every variable of the game, in one record owned by the window for the whole run.
#pragma once

#include <array>
#include <cstdint>

namespace strawlot {

// Flags hold 0 or 1. Points are 64-bit: group 4 doubles them, and the earlier points grow
// without bound over a long game. Everything starts at 0; start-up sets only hiScore.
struct GameState {
    int lot = 0;            // last value taken from the generator: stir, winning stick, bonus, kind
    int roll = 0;           // the 1-in-5 roll that makes MIDDLE short or LONG extra long
    int drawAllowed = 0;
    int hit = 0;
    std::int64_t roundPoints = 0;
    std::int64_t hiScore = 0;
    int bonus1Done = 0;
    int bonus2Done = 0;
    int advance = 0;
    int soundOff = 0;
    int picked = 0;         // the stick clicked last: a board stick or a bonus stick
    std::int64_t bonusTotal = 0;
    int bonusKind = 0;
    std::array<int, 5> drawsLeft{};
    int isShort = 0;
    int isMiddle = 0;
    int isLong = 0;
    int isXl = 0;
    int freeSticks = 0;
    int nextRound = 0;
    std::int64_t earlierPoints = 0;
    int roundNo = 0;

    bool operator==(const GameState &) const = default;
};

inline constexpr std::int64_t startHiScore = 100000;
inline constexpr int drawsPerGroup = 10;

} // namespace strawlot
