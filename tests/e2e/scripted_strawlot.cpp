// The game window as the game runs it, started as the game starts it (its name, desktop id, style
// and place), with its chance read from the command line: the values given, one per draw from the
// generator after the first "Start", then 0.5 for ever.
#include "CloseOnSignal.h"
#include "Session.h"
#include "window/Desktop.h"

#include <QApplication>

#include <deque>

int main(int argc, char **argv)
{
    strawlot::app::catchSignals();
    std::deque<double> script;
    for (int i = 1; i < argc; ++i)
        script.push_back(std::stod(argv[i]));
    int qtArgc = 1;
    strawlot::ui::prepareProcess();
    QApplication app(qtArgc, argv);
    strawlot::ui::presentApplication();
    strawlot::ui::Session session;
    strawlot::ui::Binding &window = session.window();
    // The title screen's stirring takes values for as long as it is on; the script begins with
    // the first game.
    window.setRandomSource([&] {
        if (window.timerOn() || script.empty())
            return 0.5;
        const double r = script.front();
        script.pop_front();
        return r;
    });
    session.load();
    strawlot::ui::Frmstrawlot &form = session.form();
    strawlot::ui::placeOnScreen(form);
    form.show();
    // Ended by SIGTERM as the game is, so that a sanitizer build checks it for leaks at the end.
    const strawlot::app::CloseOnSignal closeOnSignal(&form);
    return QApplication::exec();
}
