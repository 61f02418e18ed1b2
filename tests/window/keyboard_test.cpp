// Keyboard play on the real window: keys press as clicks do, the focus follows the game, the marker
// shows only to a keyboard player, and the names a screen reader hears say what the window shows.
#include "WindowFixture.h"

#include "access/Keyboard.h"
#include "window/Style.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace strawlot;
using namespace strawlot::test;

namespace {

struct ControlRef {
    Control id;
    int index;
    bool operator==(const ControlRef &) const = default;
};

// The control the window's focus is on, or {mnusound, -1} for none of the game's.
ControlRef focus(const RealWindow &w)
{
    for (const ControlRow &row : controlTable())
        if (takesClicks(row.kind))
            for (int i = 0; i < controlCount(row.id); ++i)
                if (w->focusWidget() == w.control(row.id, i))
                    return {row.id, i};
    return {Control::mnusound, -1};
}

ControlRef shownDrawnStick(const RealWindow &w)
{
    for (Control c : drawnSticks)
        if (w.control(c)->isVisible())
            return {c, 0};
    return {Control::mnusound, -1};
}

// A key as the player presses it: to the focused control, or to the window when none has focus.
void key(RealWindow &w, Qt::Key k, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *to = w->focusWidget() ? w->focusWidget() : w.w;
    QTest::keyClick(to, k, modifiers);
}

// A click where nothing of the game lies: between the credits, below the score panel.
void clickNowhere(RealWindow &w) { QTest::mouseClick(w->surface(), Qt::LeftButton, {}, QPoint(400, 430)); }

// Every control's visibility, enabled state and caption, and the menu's sound item.
QStringList controls(const RealWindow &w)
{
    QStringList out;
    for (QWidget *c : w->surface()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QFocusFrame *>(c))
            continue; // the focus marker
        QString caption;
        if (auto *label = qobject_cast<QLabel *>(c))
            caption = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(c))
            caption = button->text();
        out << QStringLiteral("%1 %2 %3").arg(c->isVisible()).arg(c->isEnabled()).arg(caption);
    }
    out << w->action(Control::mnusound)->text();
    return out;
}

QString name(const RealWindow &w, Control c, int i = 0)
{
    return QAccessible::queryAccessibleInterface(w.control(c, i))->text(QAccessible::Name);
}

QString description(const RealWindow &w, Control c, int i = 0)
{
    return QAccessible::queryAccessibleInterface(w.control(c, i))->text(QAccessible::Description);
}

void pressForScreenReader(const RealWindow &w, Control c, int i = 0)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w.control(c, i));
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Pixels of the client area that differ between two grabs, as a bounding rectangle.
QRect difference(const QImage &a, const QImage &b)
{
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(new ui::GameStyle); } // the menu keys are the style's

    // One window is played with keys alone, the other with clicks on the control the first has
    // focused; after every step the two must be the same game, the same sounds and, once a click
    // on nothing hides the marker, the same pixels.
    void spaceAndReturnOnTheFocusedControlDoWhatAClickDoes()
    {
        RealWindow keys, mouse;
        const std::deque<double> script = {0.5, 0.1, 0.1, 0.5, 0.9, 0.1, 0.3, 0.6, 0.5};
        keys.script = mouse.script = script;
        keys->startAction()->trigger();
        mouse->startAction()->trigger();
        int beepsByKey = 0, beepsByClick = 0;
        connect(&keys->beeper(), &ui::Beeper::started, this, [&](int n) { beepsByKey += n; });
        connect(&mouse->beeper(), &ui::Beeper::started, this, [&](int n) { beepsByClick += n; });
        int steps = 0;
        for (; steps < 400 && focus(keys).index >= 0; ++steps) {
            const ControlRef target = focus(keys);
            key(keys, steps % 2 ? Qt::Key_Return : Qt::Key_Space);
            mouse.click(target.id, target.index);
            QCOMPARE(keys.rules.state(), mouse.rules.state());
            QCOMPARE(keys.randomsTaken, mouse.randomsTaken);
            QCOMPARE(beepsByKey, beepsByClick);
            QCOMPARE(controls(keys), controls(mouse));
            QCOMPARE(keys.keyboard()->marker() != nullptr, focus(keys).index >= 0);
            clickNowhere(keys);
            QVERIFY(!keys.keyboard()->marker());
            QCOMPARE(keys.grab(), mouse.grab());
        }
        // A whole game: fifty draws and their acknowledgements, two picks, the verdict and CONTINUE!.
        QCOMPARE(steps, 104);
        QVERIFY(keys.control(Control::Pictitle1)->isVisible());
        QVERIFY(beepsByKey > 0);
    }

    // A key sent to a hidden or disabled control, or a screen reader's press on one, does what a
    // click on it does: nothing.
    void aKeyOnAHiddenOrDisabledControlChangesNothing()
    {
        RealWindow w;
        w->startAction()->trigger();
        w.click(Control::Pictikku, 6); // a result shows: the board is disabled, stick 6 hidden
        const GameState state = w.rules.state();
        const QStringList before = controls(w);
        const int taken = w.randomsTaken;
        const ControlRef focused = focus(w);
        const std::pair<Control, int> aimed[] = {
            {Control::Pictikku, 0}, {Control::Pictikku, 6}, {Control::Picbtikku, 3}, {Control::Cmdjatko, 0},
            {Control::Cmdfinal, 0}, {Control::Picvedettyxl, 0}};
        QVERIFY(w.control(Control::Picvedettykeski)->isVisible() && !w.control(Control::Pictikku, 0)->isEnabled());
        for (auto [c, i] : aimed) {
            for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return})
                QTest::keyClick(w.control(c, i), k);
            pressForScreenReader(w, c, i);
            QCOMPARE(w.rules.state(), state);
            QCOMPARE(w.randomsTaken, taken);
            QCOMPARE(controls(w), before);
            QCOMPARE(focus(w), focused);
        }
    }

    // Where the focus lands after each kind of step, whether the step was a click or a key.
    void theFocusFollowsTheGame()
    {
        RealWindow w;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.w)); // for F1 and F3
        QCOMPARE(focus(w).index, -1); // the title screen has nothing to press
        w->startAction()->trigger();
        QCOMPARE(focus(w), (ControlRef{Control::Pictikku, 0}));

        struct Step {
            const char *what;
            Control click;
            int index;
            ControlRef want; // index -1: the drawn stick that shows
        };
        const Step steps[] = {
            {"a draw: the drawn stick", Control::Pictikku, 3, {Control::Picvedettyxl, -1}},
            {"acknowledged: back on the stick drawn", Control::Picvedettyxl, -1, {Control::Pictikku, 3}},
        };
        for (const Step &s : steps) {
            const ControlRef at = s.index < 0 ? shownDrawnStick(w) : ControlRef{s.click, s.index};
            w.click(at.id, at.index);
            const ControlRef want = s.want.index < 0 ? shownDrawnStick(w) : s.want;
            QVERIFY2(focus(w) == want, s.what);
        }

        // Group 0 spent on stick 4: the nearest stick still drawable is the first of group 1.
        for (int n = 0; n < 9; ++n) {
            w.click(Control::Pictikku, 4);
            w.click(shownDrawnStick(w).id);
        }
        QCOMPARE(focus(w), (ControlRef{Control::Pictikku, 5}));
        w.click(Control::Pictikku, 1); // refused: a spent group
        QCOMPARE(focus(w), (ControlRef{Control::Pictikku, 5}));
        QTest::keyClick(w.w, Qt::Key_F3);
        QCOMPARE(focus(w), (ControlRef{Control::Pictikku, 5}));
        // The spent group's sticks still take a click, but the keys pass them by.
        const std::pair<QKeyCombination, int> skipping[] = {
            {Qt::Key_Right, 6}, {Qt::Key_Home, 5}, {Qt::Key_Left, 5}, {Qt::SHIFT | Qt::Key_Backtab, 15}, {Qt::Key_Tab, 5}};
        for (auto [k, want] : skipping) {
            key(w, k.key(), k.keyboardModifiers());
            QCOMPARE(focus(w), (ControlRef{Control::Pictikku, want}));
        }

        // The rest of the round by keys; the fiftieth acknowledgement opens the bonus round.
        while (!w.control(Control::Picbtikku, 0)->isVisible())
            key(w, Qt::Key_Space);
        QCOMPARE(focus(w), (ControlRef{Control::Picbtikku, 0}));
        w.click(Control::Picbtikku, 11); // the second choice first: back to the first stick of the first
        QCOMPARE(focus(w), (ControlRef{Control::Picbtikku, 0}));
        w.click(Control::Picbtikku, 4);
        QCOMPARE(focus(w), (ControlRef{Control::Cmdjatko, 0}));

        // "Start" from the verdict, a whole round again; the first choice first this time.
        QTest::keyClick(w.w, Qt::Key_F1);
        QCOMPARE(focus(w), (ControlRef{Control::Pictikku, 0}));
        while (!w.control(Control::Picbtikku, 0)->isVisible())
            key(w, Qt::Key_Space);
        key(w, Qt::Key_Space);
        QCOMPARE(focus(w), (ControlRef{Control::Picbtikku, 10}));
        key(w, Qt::Key_Space);
        QCOMPARE(focus(w), (ControlRef{Control::Cmdjatko, 0}));
        QCOMPARE(qobject_cast<QPushButton *>(w.control(Control::Cmdjatko))->text(), QStringLiteral("Game over!"));
        key(w, Qt::Key_Space);
        QCOMPARE(focus(w), (ControlRef{Control::Cmdfinal, 0}));
        key(w, Qt::Key_Space);
        QCOMPARE(focus(w).index, -1);
        QVERIFY(w.control(Control::Pictitle1)->isVisible());
    }

    void theFocusGoesToTheNextRoundsBoardAfterTheVerdict()
    {
        RealWindow w;
        w->startAction()->trigger();
        w.click(Control::Pictikku, 2);
        w.rules.stateForTest().roundPoints = 20000; // enough for any bonus but a double one
        while (!w.control(Control::Picbtikku, 0)->isVisible())
            key(w, Qt::Key_Space);
        key(w, Qt::Key_Space);
        key(w, Qt::Key_Space);
        QCOMPARE(qobject_cast<QPushButton *>(w.control(Control::Cmdjatko))->text(),
                 QStringLiteral("You get to the next round!"));
        key(w, Qt::Key_Return);
        QCOMPARE(focus(w), (ControlRef{Control::Pictikku, 0}));
        QCOMPARE(w.rules.state().roundNo, 2);
    }

    void tabTheArrowsHomeAndEndMoveAmongTheControlsAClickCouldReach()
    {
        RealWindow w;
        w->startAction()->trigger();
        struct Move {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int want;
        };
        const Move moves[] = {{Qt::Key_Right, {}, 1},  {Qt::Key_Down, {}, 2},   {Qt::Key_End, {}, 15},
                              {Qt::Key_Tab, {}, 0},    {Qt::Key_Backtab, Qt::ShiftModifier, 15},
                              {Qt::Key_Right, {}, 15}, {Qt::Key_Home, {}, 0},   {Qt::Key_Left, {}, 0},
                              {Qt::Key_Up, {}, 0},     {Qt::Key_Tab, {}, 1}};
        for (const Move &m : moves) {
            key(w, m.key, m.modifiers);
            QCOMPARE(focus(w), (ControlRef{Control::Pictikku, m.want}));
        }
        // While a result shows, the drawn stick is all a click could reach.
        key(w, Qt::Key_Space);
        const ControlRef drawn = shownDrawnStick(w);
        for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Home, Qt::Key_End}) {
            key(w, k);
            QCOMPARE(focus(w), drawn);
        }
    }

    // A mouse player's window stays as it was: no marker after a click, "Start", F1, F3 or F10,
    // nor on a focused button; the keys that move or press show it, the next click hides it.
    void theMarkerShowsOnlyToAKeyboardPlayer()
    {
        RealWindow w;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.w));
        w->startAction()->trigger();
        const QImage board = w.grab();
        for (Qt::Key k : {Qt::Key_F3, Qt::Key_F1, Qt::Key_F3}) {
            QTest::keyClick(w.w, k);
            QCOMPARE(w.grab(), board);
        }
        QTest::keyClick(w.w, Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(focus(w), (ControlRef{Control::Pictikku, 0}));
        QCOMPARE(w.grab(), board);

        key(w, Qt::Key_Right);
        const QRect marked = difference(board, w.grab());
        const QRect stick = w.control(Control::Pictikku, 1)->geometry();
        // The stick's foot is on the grid line, which closes the ring below; the legend right under
        // it keeps every pixel.
        QVERIFY2(marked.contains(stick.adjusted(-1, 0, 1, -1))
                     && marked.contains(QPoint(stick.left() + 4, stick.top() - 9)),
                 "the marker goes around the stick and its head");
        QVERIFY(marked.width() < 24 && marked.height() < 70);
        QVERIFY(!marked.intersects(w.control(Control::Lbllong, 0)->geometry()));
        clickNowhere(w);
        QCOMPARE(w.grab(), board);

        // A draw by mouse, then the focus on the drawn stick and the verdict button: no marker.
        w.click(Control::Pictikku, 0);
        const QImage result = w.grab();
        w->focusWidget()->clearFocus();
        QCOMPARE(w.grab(), result);
    }

    // One Escape closes the File menu and the keys are the board's again, whichever key opened it:
    // the next Space presses the drawn stick. A late Alt, as a screen reader that sees every key
    // first passes on the Alt of Alt+F once F has opened the menu, leaves the menu open.
    void oneEscapeClosesTheMenuAndTheNextKeyActsOnTheBoard()
    {
        const std::pair<const char *, QKeyCombination> openers[] = {{"F10", Qt::Key_F10},
                                                                    {"Alt+F", Qt::ALT | Qt::Key_F}};
        for (auto [what, opener] : openers) {
            RealWindow w;
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.w));
            w->startAction()->trigger();
            key(w, Qt::Key_Space);
            const ControlRef drawn = shownDrawnStick(w);
            QCOMPARE(focus(w), drawn);

            key(w, opener.key(), opener.keyboardModifiers());
            QTRY_VERIFY2(QApplication::activePopupWidget(), what);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QTest::keyPress(menu, Qt::Key_Alt);
            QTest::keyRelease(menu, Qt::Key_Alt, Qt::AltModifier);
            QVERIFY2(menu->isVisible(), what);
            QTest::keyClick(menu, Qt::Key_Down);
            QCOMPARE(menu->activeAction(), w->action(Control::mnusound));
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QVERIFY2(focus(w) == drawn, what);

            key(w, Qt::Key_Space);
            QVERIFY2(!QApplication::activePopupWidget(), what);
            QVERIFY2(focus(w) == (ControlRef{Control::Pictikku, 0}), what);
            QCOMPARE(w.rules.state().drawsLeft[0], 9);
        }
    }

    void theNamesSayWhatTheWindowShows()
    {
        RealWindow w;
        QCOMPARE(name(w, Control::Pictitle1), QStringLiteral("STRAWLOT"));
        QVERIFY(QAccessible::queryAccessibleInterface(w.control(Control::Pictitle2))->state().invisible);
        w->startAction()->trigger();
        QCOMPARE(name(w, Control::Pictikku, 9),
                 QStringLiteral("Group 3 of 5, stick 1 of 3: long +6, short -3, 10 draws left"));
        QCOMPARE(name(w, Control::Pictikku, 15),
                 QStringLiteral("Group 5 of 5, stick 2 of 2: long DOUBLE, short -10, 10 draws left"));
        QAccessibleInterface *stick = QAccessible::queryAccessibleInterface(w.control(Control::Pictikku, 9));
        QCOMPARE(stick->role(), QAccessible::Button);
        QVERIFY(stick->state().focusable && stick->state().focused == w.control(Control::Pictikku, 9)->hasFocus());

        w.script = {0.5, 0.1, 0.1}; // stick 12 wins and rolls 0: XL in group 3
        w.click(Control::Pictikku, 12);
        QCOMPARE(name(w, Control::Picvedettyxl), QStringLiteral("XL STICK (+44 POINTS), press to continue"));
        QCOMPARE(description(w, Control::Picvedettyxl), QStringLiteral("Points from this round: 44"));
        QCOMPARE(name(w, Control::Lblpoints), QStringLiteral("Points from this round: 44"));
        QCOMPARE(name(w, Control::Lblleft, 3), QStringLiteral("Draws left in group 4: 9"));
        w.click(Control::Picvedettyxl);
        QCOMPARE(name(w, Control::Pictikku, 13),
                 QStringLiteral("Group 4 of 5, stick 2 of 2: long +4, short -4, 9 draws left"));

        while (!w.control(Control::Picbtikku, 0)->isVisible())
            key(w, Qt::Key_Space);
        QCOMPARE(name(w, Control::Picbtikku, 3), QStringLiteral("Bonus stick 4 of 10"));
        QCOMPARE(name(w, Control::Picbtikku, 13), QStringLiteral("Bonus stick 4 of 4"));
        w.script = {0.95, 0.3}; // 20 000 points, halved
        pressForScreenReader(w, Control::Picbtikku, 3);
        QCOMPARE(name(w, Control::Picbtikku, 10), QStringLiteral("20 000 pts drawn, bonus stick 1 of 4"));
        pressForScreenReader(w, Control::Picbtikku, 10);
        QCOMPARE(name(w, Control::Cmdjatko), QStringLiteral("Game over!"));
        QCOMPARE(description(w, Control::Cmdjatko), QStringLiteral("20 000 pts, Half bonus. Total bonus: 10000"));
        pressForScreenReader(w, Control::Cmdjatko);
        const qint64 final = w.rules.state().earlierPoints;
        QCOMPARE(name(w, Control::Lblohje), QStringLiteral("FINAL POINTS : %1").arg(final));
        QCOMPARE(description(w, Control::Cmdfinal), QStringLiteral("FINAL POINTS : %1").arg(final));
        QCOMPARE(name(w, Control::Cmdfinal), QStringLiteral("CONTINUE!"));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
