// The window's controls as one table: a row per control or control array, as they are when created.
#pragma once

#include "Colour.h"
#include "Control.h"

#include <QLine>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace strawlot::ui {

enum class Kind { Label, Stick, Image, Button, Line };

// The game's own faces, by size; Default is the small interface font the game names, in place of the toolkit's.
enum class Face { Default, Small, Credits, Title };

struct ControlRow {
    Control id;
    Kind kind;
    std::vector<QRect> rects;     // one per index; for a line, the rectangle it covers
    std::vector<QString> texts;   // one per index, or one for all, or none
    Colour colour = Black;        // a label's text; the fill of a stick, a line, or a picture without its image
    std::optional<Colour> back;   // a label's background, a button's face; none for the toolkit's own
    Face face = Face::Small;
    Qt::Alignment align = Qt::AlignLeft;
    bool visible = false;
    QString image;                // resource path of a picture's image
};

// Every control, in stacking order from the bottom: labels, then lines, then pictures and buttons.
const std::vector<ControlRow> &controlTable();

// The row of a control in that table; every control but the menu item has one.
const ControlRow &rowOf(Control c);

// The resource paths of every picture's image in that table.
QStringList pictureFiles();

// The rectangle a one-pixel line from (x1, y1) to (x2, y2) covers, both ends included.
QRect lineRect(int x1, int y1, int x2, int y2);

inline constexpr int clientWidth = 800;
inline constexpr int clientHeight = 450;

} // namespace strawlot::ui
