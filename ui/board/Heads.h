// Where the match heads sit on the window surface, read from the sticks of the control table, and the rectangles that paint them over.
#pragma once

#include "StickClass.h"

namespace strawlot::ui {

struct Point { int x, y; };
struct Rect { int x1, y1, x2, y2; }; // both corners inside

inline constexpr int headRadius = 5;

// A head sits 4 pixels in from its stick's end: above the left edge of an upright stick (the
// board's and the bonus round's), left of the top edge of a lying one (the drawn sticks).
Point mainHead(int stick);
Point bonusHead(int stick);
Point resultHead(StickClass c);

// Each reaches at least one pixel beyond its discs on every side and touches no other head.
Rect mainHeadCover(int stick);
Rect bonusHeadCover(int stick);
// The bands that clear every result head and every bonus head at once, as the game has always
// painted them: wider than the heads they cover, which a test checks they do.
inline constexpr Rect resultHeadsCover = {32, 110, 400, 122};
inline constexpr Rect bonusHeadsCover = {206, 246, 548, 266};

} // namespace strawlot::ui
