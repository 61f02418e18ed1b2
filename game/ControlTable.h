// The window's controls as one table: a row per control or control array, as the window makes them.
#pragma once

#include "Colour.h"
#include "Control.h"

#include <optional>
#include <string>
#include <vector>

namespace strawlot {

enum class Kind { Label, Stick, Image, Button, Line, MenuItem };

// A control's place in client pixels; a line's is the one-pixel-wide strip it covers.
struct Area {
    int left, top, width, height;

    int right() const { return left + width - 1; }
    int bottom() const { return top + height - 1; }
    bool operator==(const Area &) const = default;
};

// The area a one-pixel line from (x1, y1) to (x2, y2) covers, both ends included.
Area lineArea(int x1, int y1, int x2, int y2);

struct ControlRow {
    Control id;
    Kind kind;
    std::vector<Area> areas;        // one per index; none for the menu item, which has no place
    std::vector<std::string> texts; // one per index, or one for all, or none
    Colour colour = Black;          // a label's text; the fill of a stick, a line, or a picture without its image
    std::optional<Colour> back;     // a label's background, a button's face; none for the toolkit's own
    bool visible = false;

    // The text the control is made with at `index`.
    const std::string &text(int index) const;
};

// Every control, in stacking order from the bottom: labels, then lines, then pictures and
// buttons; the menu item last.
const std::vector<ControlRow> &controlTable();

// The row of a control in that table: every control has one.
const ControlRow &rowOf(Control c);

// Whether a click on the control goes to a handler of the rules: the sticks and the buttons.
constexpr bool takesClicks(Kind k) { return k == Kind::Stick || k == Kind::Button; }

inline constexpr int clientWidth = 800;
inline constexpr int clientHeight = 450;

} // namespace strawlot
