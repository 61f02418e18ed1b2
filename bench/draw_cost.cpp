// Runs the game window offscreen and marks, for callgrind, one draw's whole handler chain and a whole round of play.
#include "Session.h"
#include "window/Style.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

using strawlot::Control;
using strawlot::ui::Frmstrawlot;

namespace {

// Counts the paints of the window, so that a measured step is known to include its repaint.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

PaintCounter painted;

// A click and everything it sets off: the handler, the sound request and the repaint.
void clickAndSettle(QWidget *target)
{
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QWidget *shownDrawnStick(Frmstrawlot &w)
{
    for (Control c : strawlot::drawnSticks)
        if (w.control(c)->isVisible())
            return w.control(c);
    return nullptr;
}

// One draw from `stick` and its acknowledgement; false if the game did not react as a player sees it.
bool drawOnce(Frmstrawlot &w, int stick, const char *drawDump, const char *ackDump)
{
    const int before = painted.paints;
    if (drawDump) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
    }
    clickAndSettle(w.control(Control::Pictikku, stick));
    if (drawDump) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(drawDump);
    }
    QWidget *bar = shownDrawnStick(w);
    if (!bar || painted.paints == before)
        return false;
    if (ackDump) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
    }
    clickAndSettle(bar);
    if (ackDump) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(ackDump);
    }
    return !bar->isVisible();
}

bool playRound(Frmstrawlot &w)
{
    const int groups[5][2] = {{0, 5}, {5, 4}, {9, 3}, {12, 2}, {14, 2}};
    for (const auto &[first, size] : groups)
        for (int n = 0; n < 10; ++n)
            if (!drawOnce(w, first + n % size, nullptr, nullptr))
                return false;
    return w.control(Control::Picbtikku, 0)->isVisible();
}

} // namespace

int main(int argc, char **argv)
{
    const bool soundOff = argc > 1 && std::strcmp(argv[1], "--sound-off") == 0;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle(new strawlot::ui::GameStyle);

    strawlot::ui::Session session;
    session.load();
    Frmstrawlot &w = session.form();
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fputs("the window was never exposed\n", stderr);
        return 1;
    }
    w.installEventFilter(&painted);
    w.surface()->installEventFilter(&painted);
    if (soundOff)
        w.action(Control::mnusound)->trigger();

    // The first game: the first draw is the cold one, the second shows the cost of every later one.
    w.startAction()->trigger();
    QCoreApplication::processEvents();
    if (!drawOnce(w, 0, "first draw", "first acknowledgement") || !drawOnce(w, 5, "second draw", "second acknowledgement")) {
        std::fputs("a draw did not show its drawn stick and repaint\n", stderr);
        return 1;
    }

    // A second game, measured from Start to the bonus round on the screen.
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    w.startAction()->trigger();
    QCoreApplication::processEvents();
    const bool bonus = playRound(w);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("whole round");
    if (!bonus) {
        std::fputs("fifty draws did not lead to the bonus round\n", stderr);
        return 1;
    }
    return 0;
}
