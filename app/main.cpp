// Strawlot's entry point: creates the game window, wires it to the rules, runs its load handler, then the event loop.
#include "CloseOnSignal.h"
#include "DisplayOpening.h"
#include "Session.h"
#include "board/TitlePictures.h"
#include "window/Desktop.h"
#include "window/Looks.h"

#include <QApplication>
#include <QIcon>

int main(int, char **argv)
{
    // Before anything else, so that a signal at any moment ends the game with status 0.
    strawlot::app::catchSignals();
    // The game takes no command line: Qt sees the program's name alone, so no -style or
    // -geometry can change it.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    strawlot::ui::prepareProcess();
    strawlot::app::DisplayOpening opening;
    QApplication app(argc, args);
    opening.done();
    // The title pictures are ready to paint (at 2x they decode beside the building of the window).
    const strawlot::ui::PictureDecoder pictures(strawlot::ui::pictureFiles());
    strawlot::ui::presentApplication();

    // The form's widgets, the rules' window on them and the rules, from the title screen on.
    strawlot::ui::Session session;
    session.load();
    strawlot::ui::Frmstrawlot &form = session.form();
    strawlot::ui::placeOnScreen(form);
    // The icon is decoded through an image plugin, and nothing in the first frame shows it.
    QObject::connect(&form, &strawlot::ui::Frmstrawlot::firstFramePainted, &form,
                     [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/strawlot.ico"))); });
    form.show();
    const strawlot::app::CloseOnSignal closeOnSignal(&form);
    return QApplication::exec();
}
