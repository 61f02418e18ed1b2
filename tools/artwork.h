// Draws Strawlot's title pictures, the lying match and the burning-match icon from code, so the committed assets can be remade exactly.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

namespace strawlot::artwork {

// The ground the title pictures are laid on: the title screen's own brown, so no picture's edge shows.
inline constexpr QRgb kGround = qRgb(69, 56, 55);

// One line of the title, 1 to 3 ("STR", "AW", "LOT"), as a 24-bit picture, at 1x or, with
// scale 2, at twice the pixels per side for high-density screens: the same matches in the same places.
QImage titleLine(int line, int scale = 1);

// The single match that lies beside the first title line, head to the left, at 1x or 2x.
QImage lyingMatch(int scale = 1);

// The sixteen colours of the classic 4-bit VGA palette, in the order Windows uses in icons.
const QList<QRgb> &vgaPalette();

// The icon's pixel art, 16 or 32 pixels square: an indexed picture whose indices 0-15 are
// vgaPalette() and whose index 16 marks a transparent pixel.
QImage iconPixels(int size);

// strawlot.ico: the 16 and 32 pixel art as 4-bit BMP entries with AND masks.
QByteArray icoFile();

// The icon as a full-colour picture with alpha for the desktop's icon theme:
// 16 and 32 are the pixel art, larger sizes are painted smoothly in the same design.
QImage iconImage(int size);

// The same icon as a scalable SVG, drawn from the same shapes and colours as the painted sizes.
QByteArray iconSvg();

// Writes every generated file below outputDir (the project's assets/ folder).
// Returns an empty string on success, otherwise what went wrong.
QString writeAll(const QString &outputDir);

// The files writeAll() produces, relative to its output folder.
QList<QString> generatedFiles();

} // namespace strawlot::artwork
