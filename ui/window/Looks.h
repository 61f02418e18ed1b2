// How each control of the control table looks on Qt's widgets: its face, its alignment, its image.
#pragma once

#include "ControlTable.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace strawlot::ui {

// The game's own faces, by size; Default is the small interface font the game names, in place of the toolkit's.
enum class Face { Default, Small, Credits, Title };

struct Look {
    Face face = Face::Default;
    Qt::Alignment align = Qt::AlignLeft;
    QString image; // resource path of a picture's image
};

const Look &lookOf(Control c);

// The resource paths of every picture's image.
QStringList pictureFiles();

inline QRect toQRect(const Area &a) { return QRect(a.left, a.top, a.width, a.height); }

// Where a control lies on the board, as the table makes it.
inline QRect tableRect(Control c, int index) { return toQRect(rowOf(c).areas.at(static_cast<size_t>(index))); }

} // namespace strawlot::ui
