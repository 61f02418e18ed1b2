// The game's typefaces.
#include "Fonts.h"

#include <QFontDatabase>

namespace strawlot::ui {

namespace {

// A font of the families with every other property at Qt's own default, each marked as set, so
// that nothing of the application's font, which a desktop theme sets, reaches the control; sizes
// in pixels, so that texts keep to their controls whatever the screen's DPI says.
QFont named(const QStringList &families, int pixels, QFont::Weight weight, bool italic)
{
    QFont font(families);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setItalic(italic);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

} // namespace

QFont fontFor(Face face)
{
    // The small interface font the game has always shown: Qt's "Sans Serif" at 9 points on a 96 DPI
    // screen, which is DejaVu Sans wherever fontconfig has it.
    if (face == Face::Default)
        return named({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")}, 12, QFont::Normal, false);
    int pixels = 0;
    switch (face) {
    case Face::Default: break;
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
    return named(families, pixels, QFont::Black, true);
}

} // namespace strawlot::ui
