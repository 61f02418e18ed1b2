// Strawlot's entry point: creates the game window, runs its load handler, then the event loop.
#include "CloseOnSignal.h"
#include "Frmstrawlot.h"
#include "Layout.h"
#include "Pictures.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>

int main(int, char **argv)
{
    // The game takes no command line: Qt sees the program's name alone, so no -style or
    // -geometry can change it.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    // The title pictures decode beside the building of the window, off the way to the first frame.
    const strawlot::ui::PictureDecoder pictures(strawlot::ui::pictureFiles());
    QApplication::setApplicationName(QStringLiteral("strawlot"));
    QApplication::setApplicationVersion(QStringLiteral(STRAWLOT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.strawlot.Strawlot"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/strawlot.ico")));

    strawlot::ui::Frmstrawlot window;
    window.load();
    if (QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    const strawlot::app::CloseOnSignal closeOnSignal(&window);
    return QApplication::exec();
}
