// The length of a pulled stick, the stick groups of the board and the two halves of the bonus round.
#pragma once

namespace strawlot {

enum class StickClass { Short, Middle, Long, Xl };

enum class BonusKind { DoubleBonus = 0, HalfBonus = 1, NormalBonus = 2, FreeGameStick = 3 };

// The board: sixteen sticks in five groups of 5, 4, 3, 2 and 2, one group to a column, each
// column with a LONG and a SHORT legend.
inline constexpr int stickCount = 16;
inline constexpr int groupCount = 5;
inline constexpr int groupFirst[groupCount] = {0, 5, 9, 12, 14};
inline constexpr int groupSize[groupCount] = {5, 4, 3, 2, 2};
inline constexpr int legendsPerGroup = 2;

// The stick group (board column) of a board stick 0..15.
constexpr int groupOf(int stick)
{
    int g = 0;
    while (g + 1 < groupCount && stick >= groupFirst[g + 1])
        ++g;
    return g;
}

// The bonus round: BONUSSTICK 1 is bonus sticks 0 to 9 and draws the value, 11 000 to 20 000 in
// steps of 1 000; BONUSSTICK 2 is sticks 10 to 13 and draws the BonusKind. The prize lists
// (Lblchance) hold a heading, the ten values, a heading and the four kinds, in that order.
inline constexpr int valueSticks = 10;
inline constexpr int kindSticks = 4;
inline constexpr int bonusStickCount = valueSticks + kindSticks;
inline constexpr int lowestBonus = 11000;
inline constexpr int bonusStep = 1000;
inline constexpr int valueListFirst = 1;                  // the prize line of 11 000
inline constexpr int kindListFirst = valueListFirst + valueSticks + 1; // the prize line of "Double bonus"
inline constexpr int prizeLines = kindListFirst + kindSticks;

} // namespace strawlot
