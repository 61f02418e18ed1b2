// How the game meets the desktop session it runs in.
#include "Desktop.h"

#include "Style.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace strawlot::ui {

void prepareProcess()
{
    // Where the session names a GTK desktop (XDG_CURRENT_DESKTOP=GNOME, XFCE, ...), Qt loads its
    // GTK 3 platform theme, and gtk_init() starts GTK's own accessibility bridge in this process.
    // That bridge registers a second application of the same name, with no window, on the
    // accessibility bus, before Qt's: a screen reader, and the test that reads the bus as one
    // does, find that empty one and hear nothing of the game. Seen with Qt 6.4 and 6.8; the
    // smallest case is any Qt widget program with qt6-gtk-platformtheme installed:
    //   XDG_CURRENT_DESKTOP=GNOME ./program  ->  the bus lists "program" twice, the first empty.
    // The game draws no GTK widget, so the bridge has nothing to say; GTK's own switch stops it,
    // and it stays right if Qt one day stops it itself. A session that sets the variable keeps it.
    if (!qEnvironmentVariableIsSet("NO_AT_BRIDGE"))
        qputenv("NO_AT_BRIDGE", "1");
}

void presentApplication()
{
    QApplication::setApplicationName(QStringLiteral("strawlot"));
    QApplication::setApplicationVersion(QStringLiteral(STRAWLOT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.strawlot.Strawlot"));
    QApplication::setStyle(new GameStyle);
}

void placeOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QPoint centred = area.center() - window.rect().center();
    window.move(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
}

} // namespace strawlot::ui
