// The game's look: Fusion on every desktop, with the menu bar as the game has always shown it.
#pragma once

#include <QPalette>
#include <QProxyStyle>

namespace strawlot::ui {

// Fusion, whatever style the desktop asks for, so that every screen is the same everywhere. The
// menu bar's titles show no mnemonic underline ("File", though Alt+F opens it), and the icon of the
// menu bar's overflow button is made only if that button is ever drawn: with one menu on a fixed
// 800-pixel window it never is, and Fusion decodes that icon from image files when the bar is made,
// a thirtieth of all the work before a bare window's first frame.
class GameStyle : public QProxyStyle {
public:
    GameStyle();

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// The colours every control of the board starts from, where the layout names none: Qt's own light
// palette, as the game shows without a desktop theme, every role named so that no desktop palette,
// dark or light, reaches a button's face or a text.
QPalette gamePalette();

} // namespace strawlot::ui
