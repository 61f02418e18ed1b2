// The length of a pulled stick, shortest first, and the result of the second bonus pick.
#pragma once

namespace strawlot {

enum class StickClass { Short, Middle, Long, Xl };

enum class BonusKind { DoubleBonus = 0, HalfBonus = 1, NormalBonus = 2, FreeGameStick = 3 };

// The stick group (board column) of a board stick 0..15: sizes 5, 4, 3, 2, 2.
constexpr int groupOf(int stick)
{
    if (stick < 5) return 0;
    if (stick < 9) return 1;
    if (stick < 12) return 2;
    if (stick < 14) return 3;
    return 4;
}

inline constexpr int groupFirst[5] = {0, 5, 9, 12, 14};
inline constexpr int groupSize[5] = {5, 4, 3, 2, 2};

} // namespace strawlot
