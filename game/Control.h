// The names of the window's controls, as the rules address them: a control and, for arrays, an index.
#pragma once

#include <cstdint>

namespace strawlot {

// Every control of the game window. Arrays are listed once; their size is in controlCount().
enum class Control : std::uint8_t {
    // single labels
    Lblstrawlot, Lblohje, Lblbonus1, Lblbonus2, Lbltotal, Lbltb,
    Lblpointsots, Lblearlots, Lblrnroots, Lblhiots, Lblfreeots,
    Lblpoints, Lblearl, Lblround, Lblhi, Lblfree,
    Lblquellum, Lblwritten,
    // buttons
    Cmdfinal, Cmdjatko,
    // drawn-stick pictures, shortest last
    Picvedettyxl, Picvedettypitka, Picvedettykeski, Picvedettylyhyt,
    // title pictures
    Pictitle1, Pictitle2, Pictitle3, Picviiva,
    // arrays
    Pictikku, Picbtikku, Lblleft, Lbllong, Lblplus, Lblchance, Line1, Line2, Line3,
    // the menu item whose caption changes
    mnusound,
};

inline constexpr int controlKinds = static_cast<int>(Control::mnusound) + 1;

// How many controls a name stands for: 1 for a single control, the array size otherwise.
constexpr int controlCount(Control c)
{
    switch (c) {
    case Control::Pictikku: return 16;
    case Control::Picbtikku: return 14;
    case Control::Lblleft: return 5;
    case Control::Lbllong: return 10;
    case Control::Lblplus: return 10;
    case Control::Lblchance: return 16;
    case Control::Line1: return 9;
    case Control::Line2: return 16;
    case Control::Line3: return 6;
    default: return 1;
    }
}

} // namespace strawlot
