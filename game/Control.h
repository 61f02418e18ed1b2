// The names of the window's controls, as the rules address them: a control and, for arrays, an index.
#pragma once

#include "StickClass.h"

#include <cstdint>

namespace strawlot {

// Every control of the game window. Arrays are listed once; their size is in controlCount().
// The names keep the game's design: a prefix for the kind (Lbl label, Cmd button, Pic picture,
// Line line shape, Tmr timer, mnu menu item) and a Finnish or shortened word for the role, glossed
// beside each name below.
enum class Control : std::uint8_t {
    Lblstrawlot,    // the game's name over the board
    Lblohje,        // ohje "instruction": the message line
    Lblbonus1,      // heading of the first bonus pick
    Lblbonus2,      // heading of the second bonus pick
    Lbltotal,       // "Total bonus:"
    Lbltb,          // tb "total bonus": the settled bonus value
    Lblpointsots,   // ots, from otsikko "heading": the score panel's captions, this one the round's points
    Lblearlots,     // caption of the earlier rounds' points
    Lblrnroots,     // rnro, "round number": caption of the round number
    Lblhiots,       // caption of the hi-score
    Lblfreeots,     // caption of the free game sticks
    Lblpoints,      // the points of the round
    Lblearl,        // earl "earlier": the points of earlier rounds
    Lblround,       // the round number
    Lblhi,          // the hi-score
    Lblfree,        // the free game sticks
    Lblquellum,     // quellum, the maker's name in the design: the credit line with the game's name and version
    Lblwritten,     // the credit line naming what the game is written with
    Cmdfinal,       // "CONTINUE!" after game over
    Cmdjatko,       // jatko "continuation": the verdict button after the bonus round
    Picvedettyxl,   // vedetty "drawn, pulled": the drawn stick, XL
    Picvedettypitka, // pitka (pitkä) "long": the drawn stick, LONG
    Picvedettykeski, // keski "middle": the drawn stick, MIDDLE
    Picvedettylyhyt, // lyhyt "short": the drawn stick, SHORT
    Pictitle1,      // the title pictures, top to bottom
    Pictitle2,
    Pictitle3,
    Picviiva,       // viiva "line, stroke": the single lying match on the title screen
    Pictikku,       // tikku "stick": the sixteen board sticks
    Picbtikku,      // btikku, "bonus stick": the fourteen bonus sticks
    Lblleft,        // draws left in each stick group
    Lbllong,        // the legends LONG and SHORT under each group
    Lblplus,        // what LONG and SHORT are worth in each group
    Lblchance,      // the two prize lists of the bonus round
    Line1,          // the score panel's lines
    Line2,          // the board's lines
    Line3,          // the bonus panel's lines
    mnusound,       // the menu item "Sounds on"/"Sounds off", the one whose caption changes
};

inline constexpr int controlKinds = static_cast<int>(Control::mnusound) + 1;

// How many controls a name stands for: 1 for a single control, the array size otherwise.
constexpr int controlCount(Control c)
{
    switch (c) {
    case Control::Pictikku: return stickCount;
    case Control::Picbtikku: return bonusStickCount;
    case Control::Lblleft: return groupCount;
    case Control::Lbllong: return groupCount * legendsPerGroup;
    case Control::Lblplus: return groupCount * legendsPerGroup;
    case Control::Lblchance: return prizeLines;
    case Control::Line1: return 9;
    case Control::Line2: return 16;
    case Control::Line3: return 6;
    default: return 1;
    }
}

// The four pictures of a drawn stick, one per class in the order of StickClass; one at a time
// shows, after a draw.
inline constexpr Control drawnSticks[] = {Control::Picvedettylyhyt, Control::Picvedettykeski, Control::Picvedettypitka,
                                          Control::Picvedettyxl};

// The drawn-stick picture that shows a pulled stick of each class.
constexpr Control drawnStick(StickClass c) { return drawnSticks[static_cast<int>(c)]; }

constexpr bool isDrawnStick(Control c)
{
    for (Control d : drawnSticks)
        if (c == d)
            return true;
    return false;
}

} // namespace strawlot
