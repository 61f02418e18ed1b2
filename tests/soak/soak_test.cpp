// Random play on the real window: a long seeded stream of what a player could do, every rule checked after each step.
#include "ControlTable.h"
#include "WindowFixture.h"
#include "WindowView.h"

#include "window/Looks.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QWindow>
#include <QtTest>

#include <deque>
#include <functional>
#include <random>

using namespace strawlot;
using namespace strawlot::test;
using namespace strawlot::invariants;

namespace {

// Counts the double clicks Qt makes of the player's clicks, to show the stream really has them.
class DoubleClickCounter : public QObject {
public:
    long long seen = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Each reaches the widget and then its parents; count it once, at the window.
        if (e->type() == QEvent::MouseButtonDblClick && o->isWindowType())
            ++seen;
        return QObject::eventFilter(o, e);
    }
};

// Resident memory in KiB, now and at its peak: flat figures over a long run mean nothing piles up.
std::pair<long, long> residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    long now = -1, peak = -1;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n')) {
            const long kib = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLong();
            if (line.startsWith("VmRSS:"))
                now = kib;
            else if (line.startsWith("VmHWM:"))
                peak = kib;
        }
    return {now, peak};
}

long long fromEnvironment(const char *name, long long fallback)
{
    bool ok = false;
    const long long v = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? v : fallback;
}

double unit(std::mt19937_64 &g) { return static_cast<double>(g() >> 11) * 0x1.0p-53; }

struct Move {
    enum Kind { Click, Start, Sound, StrayKey, HideShow, Wait } kind;
    QString text;
};

// One player at the window. Two streams come from the seed: the player's moves and the game's
// chance. The title screen's stirring timer draws from a third stream, so that how often it
// happens to fire cannot shift the other two and a seed always replays the same play.
class Player {
public:
    explicit Player(std::uint64_t seed) : moves(seed), chance(seed ^ 0x5DEECE66Dull), stirring(seed + 1) {}

    ui::Frmstrawlot &window() { return *w.w; }
    const Game &game() const { return w.rules; }

    bool activate()
    {
        // A headless Wayland compositor has no keyboard to give the window its focus, and Qt's
        // Wayland platform cannot take it: the player's click on the window is played here by
        // making it Qt's active window, once the compositor shows it.
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            if (!QTest::qWaitForWindowExposed(w.w, 5000))
                return false;
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(w.w);
            QT_WARNING_POP
            return w->isActiveWindow();
        }
        w->activateWindow();
        return QTest::qWaitForWindowActive(w.w, 5000);
    }

    // Does one thing a player could do.
    Move act()
    {
        const std::vector<std::pair<Control, int>> targets = clickable();
        const int r = static_cast<int>(moves() % 1000);
        if (targets.empty()) {
            // Nothing to click: mostly start a game, as a player at the title screen would.
            if (r < 450)
                return key(Qt::Key_F1);
            if (r < 900)
                return menu(w->startAction(), Move::Start);
            return anything();
        }
        if (r < 780)
            return clickTarget(targets, false);
        if (r < 820)
            return clickTarget(targets, true);
        if (r < 860)
            return keyboard();
        return anything();
    }

    long long edgeDraws = 0;
    ScreenView beforeStrayKey; // the screen just before the last stray key
    // Checks the rules between the two clicks of a double click; a false return sticks in ok.
    std::function<bool()> midway = [] { return true; };
    bool ok = true;

private:
    double nextChance()
    {
        if (w->control(Control::Pictitle1)->isVisibleTo(w->surface()))
            return unit(stirring);
        // Now and then the ends of the range, where rounding would show.
        const std::uint64_t r = chance();
        if (r % 64 == 0) {
            ++edgeDraws;
            return (r >> 6) % 2 ? 0.0 : std::nextafter(1.0, 0.0);
        }
        return unit(chance);
    }

    // The moves a player makes besides clicking what is there to click.
    Move anything()
    {
        const QRect client(0, 0, clientWidth, clientHeight);
        const int r = static_cast<int>(moves() % 1000);
        if (r < 300)
            return clickAt(randomPoint(client), false, "anywhere");
        if (r < 400)
            return clickAt(randomPoint(client), true, "anywhere");
        if (r < 540) {
            // Where some control is or would be, shown or not.
            const auto c = static_cast<Control>(moves() % static_cast<unsigned>(Control::mnusound));
            const int i = static_cast<int>(moves() % static_cast<unsigned>(controlCount(c)));
            return clickAt(randomPoint(w->control(c, i)->geometry()), moves() % 4 == 0,
                           QStringLiteral("on control %1[%2]").arg(int(c)).arg(i));
        }
        if (r < 570)
            return drag(randomPoint(w->control(Control::Pictikku, int(moves() % 16))->geometry()), randomPoint(client));
        if (r < 600)
            return strayKey();
        // A new game now and then, but seldom enough that most games run to their end.
        if (r < 605)
            return key(Qt::Key_F1);
        if (r < 610)
            return menu(w->startAction(), Move::Start);
        if (r < 740)
            return key(Qt::Key_F3);
        if (r < 870)
            return menu(w->action(Control::mnusound), Move::Sound);
        if (r < 950)
            return {Move::HideShow, QStringLiteral("hide and show")};
        const int ms = static_cast<int>(moves() % 20);
        QTest::qWait(ms);
        return {Move::Wait, QStringLiteral("wait %1 ms").arg(ms)};
    }

    std::vector<std::pair<Control, int>> clickable() const
    {
        std::vector<std::pair<Control, int>> out;
        for (const ControlRow &row : controlTable()) {
            if (!takesClicks(row.kind))
                continue;
            for (int i = 0; i < controlCount(row.id); ++i) {
                const QWidget *widget = w->control(row.id, i);
                if (widget->isVisibleTo(w->surface()) && widget->isEnabled())
                    out.emplace_back(row.id, i);
            }
        }
        return out;
    }

    Move clickTarget(const std::vector<std::pair<Control, int>> &targets, bool twice)
    {
        // A player reads the draws left and mostly goes for a stick that can still be drawn.
        std::vector<std::pair<Control, int>> drawable;
        for (const auto &t : targets)
            if (t.first != Control::Pictikku || w.rules.state().drawsLeft[groupOf(t.second)] > 0)
                drawable.push_back(t);
        const auto &from = !drawable.empty() && moves() % 10 != 0 ? drawable : targets;
        const auto [c, i] = from[moves() % from.size()];
        return clickAt(randomPoint(w->control(c, i)->geometry()), twice,
                       QStringLiteral("on control %1[%2]").arg(int(c)).arg(i));
    }

    QPoint randomPoint(const QRect &r)
    {
        return {r.left() + static_cast<int>(moves() % static_cast<unsigned>(r.width())),
                r.top() + static_cast<int>(moves() % static_cast<unsigned>(r.height()))};
    }

    Move clickAt(QPoint onSurface, bool twice, const QString &what)
    {
        const QPoint at = w->surface()->mapTo(w.w, onSurface);
        if (twice)
            doubleClick(at);
        else
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
        return {Move::Click, QStringLiteral("%1 at (%2, %3) %4")
                                 .arg(twice ? "double click" : "click")
                                 .arg(onSurface.x())
                                 .arg(onSurface.y())
                                 .arg(what)};
    }

    // A double click is two clicks, and the first may change what lies under the second: the
    // rules are checked in between. The events go in as the window system hands them over, close
    // enough in time for Qt to make the second press a double click.
    void doubleClick(QPoint at)
    {
        QWindow *win = w->windowHandle();
        const QPointF global = win->mapToGlobal(QPointF(at));
        const int first = QTest::lastMouseTimestamp += 1000;
        auto send = [&](QEvent::Type type, Qt::MouseButtons held, int time) {
            qt_handleMouseEvent(win, QPointF(at), global, held, Qt::LeftButton, type, {}, time);
            QCoreApplication::processEvents();
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, first);
        send(QEvent::MouseButtonRelease, Qt::NoButton, first + 60);
        ok = ok && midway();
        send(QEvent::MouseButtonPress, Qt::LeftButton, first + 120);
        send(QEvent::MouseButtonRelease, Qt::NoButton, first + 180);
        // Well past the double-click interval, so the next click is a click of its own.
        QTest::lastMouseTimestamp = first + 180 + QTest::mouseDoubleClickInterval;
    }

    // Pressed on one spot and let go on another: only a release on the control pressed is a click.
    Move drag(QPoint from, QPoint to)
    {
        QWindow *win = w->windowHandle();
        const QPoint a = w->surface()->mapTo(w.w, from), b = w->surface()->mapTo(w.w, to);
        QTest::mousePress(win, Qt::LeftButton, {}, a);
        QTest::mouseMove(win, b);
        QTest::mouseRelease(win, Qt::LeftButton, {}, b);
        return {Move::Click, QStringLiteral("drag from (%1, %2) to (%3, %4)")
                                 .arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())};
    }

    // Keys the game gives no meaning to. Alt stays out: it works the menu bar, and through it Quit.
    Move strayKey()
    {
        static const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_A, Qt::Key_F2, Qt::Key_F4, Qt::Key_Delete};
        const Qt::Key k = keys[moves() % std::size(keys)];
        if (!w->isActiveWindow() && !activate())
            ok = false;
        beforeStrayKey = viewOf(*w.w);
        QTest::keyClick(w->windowHandle(), k);
        return {Move::StrayKey, QStringLiteral("key ") + QKeySequence(k).toString()};
    }

    // Playing by keys: moving the focus among the controls, or pressing the focused one as a click.
    Move keyboard()
    {
        static const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab,  Qt::Key_Backtab,
                                       Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Home, Qt::Key_End};
        const Qt::Key k = keys[moves() % std::size(keys)];
        QWidget *to = w->focusWidget() ? w->focusWidget() : w.w;
        QTest::keyClick(to, k, k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        return {Move::Click, QStringLiteral("key ") + QKeySequence(k).toString()};
    }

    // Shortcuts reach only the active window; a key pressed at an inactive one would test nothing.
    Move key(Qt::Key k)
    {
        if (!w->isActiveWindow() && !activate())
            ok = false;
        QTest::keyClick(w->windowHandle(), k);
        return k == Qt::Key_F1 ? Move{Move::Start, QStringLiteral("F1")} : Move{Move::Sound, QStringLiteral("F3")};
    }

    Move menu(QAction *a, Move::Kind kind)
    {
        const QString text = QStringLiteral("menu ") + a->text();
        a->trigger();
        return {kind, text};
    }

    std::mt19937_64 moves, chance, stirring;
    // The game's own clock, so the stirring catches up with real time as it does in play.
    RealWindow w{[this] { return nextChance(); }, {}};
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT
private slots:
    void randomPlayKeepsEveryRule()
    {
        const long long events = fromEnvironment("STRAWLOT_SOAK_EVENTS", 20000);
        const auto seed = static_cast<std::uint64_t>(fromEnvironment("STRAWLOT_SOAK_SEED", 20250613));
        const long long progressEvery = std::max(events / 10, 1LL);

        DoubleClickCounter doubleClicks;
        qApp->installEventFilter(&doubleClicks);
        Player player(seed);
        ui::Frmstrawlot &w = player.window();
        QVERIFY(player.activate());
        Checker checker;
        long long n = 0;
        std::deque<QString> recent; // the last moves, to replay a failure by hand
        auto report = [&](const QString &what, const std::vector<std::string> &faults = {}) {
            QString why = QStringLiteral("seed %1, move %2 of %3: %4\n").arg(seed).arg(n).arg(events).arg(what);
            for (const std::string &f : faults)
                why += QStringLiteral("  %1\n").arg(QString::fromStdString(f));
            why += QStringLiteral("after:\n");
            for (const QString &m : recent)
                why += QStringLiteral("  %1\n").arg(m);
            qWarning().noquote() << why;
            return false;
        };
        auto check = [&] {
            const std::vector<std::string> faults = checker.check(viewOf(w), player.game().state());
            return faults.empty() || report(QStringLiteral("a rule broke"), faults);
        };
        QVERIFY(check());
        player.midway = check;

        QElapsedTimer clock;
        clock.start();
        long long hides = 0, starts = 0, soundSwitches = 0, strayKeys = 0;
        for (n = 1; n <= events; ++n) {
            const int soundOff = player.game().state().soundOff;
            const Move move = player.act();
            recent.push_back(QString::number(n) + ": " + move.text);
            if (recent.size() > 40)
                recent.pop_front();
            QVERIFY2(player.ok, "a rule broke within a move; see the warning above");

            if (move.kind == Move::HideShow) {
                // Hidden or shown, the window keeps the same controls and the same drawing.
                ++hides;
                const ScreenView before = viewOf(w);
                const QImage drawing = w.surface()->image();
                w.hide();
                QCoreApplication::processEvents();
                QVERIFY2(viewOf(w) == before || report("hiding changed the screen"), "see the warning above");
                QVERIFY2(check(), "see the warning above");
                w.show();
                QVERIFY2(player.activate(), "the window did not come back active");
                QVERIFY2(viewOf(w) == before || report("showing changed the screen"), "see the warning above");
                QVERIFY2(w.surface()->image() == drawing || report("the drawing did not survive hiding"),
                         "see the warning above");
            }
            QCoreApplication::processEvents();
            QVERIFY2(check(), "see the warning above");

            // What the menu's two commands must have done, from whatever screen they came.
            if (move.kind == Move::Start) {
                ++starts;
                const GameState &s = player.game().state();
                const bool fresh = checker.phase() == Phase::Drawing && s.roundNo == 1 && s.roundPoints == 0 &&
                                   s.earlierPoints == 0 && s.drawsLeft == std::array<int, 5>{10, 10, 10, 10, 10};
                QVERIFY2(fresh || report("Start left no fresh game"), "see the warning above");
            }
            if (move.kind == Move::StrayKey) {
                ++strayKeys;
                QVERIFY2(viewOf(w) == player.beforeStrayKey || report("a key without a meaning changed the screen"),
                         "see the warning above");
            }
            if (move.kind == Move::Sound) {
                ++soundSwitches;
                QVERIFY2(player.game().state().soundOff != soundOff || report("the sound switch did not switch"),
                         "see the warning above");
            }
            if (n % progressEvery == 0) {
                const auto [rss, peak] = residentKiB();
                qInfo("%lld moves, %lld games, %.0f s, resident %ld KiB (peak %ld KiB)", n, checker.tally().games,
                      clock.elapsed() / 1000.0, rss, peak);
            }
        }

        const Tally &t = checker.tally();
        qInfo("seed %llu: %lld moves in %.1f s, %lld invariant checks; %lld games, %lld rounds, %lld draws, "
              "%lld bonus rounds, %lld settled, %lld game overs, %lld back to the title; %lld starts, "
              "%lld sound switches, %lld stray keys, %lld double clicks, %lld hides, %lld edge draws",
              static_cast<unsigned long long>(seed), events, clock.elapsed() / 1000.0, t.checks, t.games, t.rounds,
              t.results, t.bonusRounds, t.settlements, t.gameOvers, t.titles, starts, soundSwitches, strayKeys,
              doubleClicks.seen, hides, player.edgeDraws);
        for (int p = 0; p < phaseCount; ++p)
            QVERIFY2(t.sawPhase[p] > 0, phaseName(static_cast<Phase>(p)));
        QVERIFY(t.games > 0);
        QVERIFY2(t.rounds > t.games, "no game went on to a second round");
        QVERIFY(t.bonusRounds > 0);
        QVERIFY(t.settlements > 0);
        QVERIFY(t.gameOvers > 0);
        QVERIFY(t.titles > 0);
        QVERIFY(doubleClicks.seen > 0);
        QVERIFY(hides > 0);
        QVERIFY(soundSwitches > 0);
        QVERIFY(strayKeys > 0);
    }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
