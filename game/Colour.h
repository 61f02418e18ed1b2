// Colours of the game, as 24-bit values with blue in the high byte (0xBBGGRR).
#pragma once

#include <cstdint>

namespace strawlot {

using Colour = std::uint32_t;

inline constexpr Colour BoardGrey = 0x808080;
inline constexpr Colour TitleBrown = 0x373845;
inline constexpr Colour FormGrey = 0x404040; // the window before the title screen paints it
inline constexpr Colour Yellow = 0x00FFFF;
inline constexpr Colour Black = 0x000000;
inline constexpr Colour Red = 0x0000FF;
inline constexpr Colour White = 0xFFFFFF;
inline constexpr Colour Green = 0x00FF00;
inline constexpr Colour LightGrey = 0xC0C0C0;

constexpr int redOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

} // namespace strawlot
