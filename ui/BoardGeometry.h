// Where the match heads sit on the window surface and the rectangles that paint them over.
#pragma once

#include "StickClass.h"

namespace strawlot {

struct Point { int x, y; };
struct Rect { int x1, y1, x2, y2; }; // both corners inside

inline constexpr int headRadius = 5;

// Each head centre is its stick's left edge plus 4 (upright sticks) or minus 4 (lying ones).
inline constexpr int mainHeadY = 220;
inline constexpr int mainHeadX[16] = {64, 88, 112, 136, 160, 220, 244, 268, 292, 376, 400, 424, 532, 556, 676, 700};
inline constexpr int bonusHeadY = 252;
inline constexpr int bonusHeadX[14] = {220, 236, 252, 268, 284, 300, 316, 332, 348, 364, 484, 500, 516, 532};
inline constexpr int resultHeadY = 116;

constexpr int resultHeadX(StickClass c)
{
    switch (c) {
    case StickClass::Short: return 332;
    case StickClass::Middle: return 260;
    case StickClass::Long: return 188;
    case StickClass::Xl: return 44;
    }
    return 0;
}

constexpr Rect mainHeadCover(int i) { return {mainHeadX[i] - 6, 214, mainHeadX[i] + 6, 227}; }
constexpr Rect bonusHeadCover(int i) { return {bonusHeadX[i] - 6, 246, bonusHeadX[i] + 6, 258}; }
inline constexpr Rect resultHeadsCover = {32, 110, 400, 122};
inline constexpr Rect bonusHeadsCover = {206, 246, 548, 266};

} // namespace strawlot
