// The game's typefaces.
#include "Fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace strawlot::ui {

QFont fontFor(Face face)
{
    // Sizes in pixels, so that texts keep to their controls whatever the screen's DPI says.
    int pixels = 0;
    switch (face) {
    case Face::Default: return QApplication::font();
    case Face::Small: pixels = 13; break;    // 9.75 point
    case Face::Credits: pixels = 16; break;  // 12 point
    case Face::Title: pixels = 64; break;    // 48 point
    }
    // Arial Black where it is installed; elsewhere Lato's black italic, never a regular weight.
    // Arial Black is asked for only where the font database has it: a family it lacks sends the
    // first text into fontconfig's slow search for substitutes, only to land on Lato all the same.
    static const QStringList families = [] {
        const QString arialBlack = QStringLiteral("Arial Black"), lato = QStringLiteral("Lato");
        return QFontDatabase::families().contains(arialBlack, Qt::CaseInsensitive) ? QStringList{arialBlack, lato}
                                                                                  : QStringList{lato};
    }();
    QFont font;
    font.setFamilies(families);
    font.setItalic(true);
    font.setWeight(QFont::Black);
    font.setPixelSize(pixels);
    return font;
}

} // namespace strawlot::ui
