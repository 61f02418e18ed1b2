// The menu through its keyboard shortcuts, as a player presses them on the real window.
#include "WindowFixture.h"

#include <QAction>

using namespace strawlot;
using namespace strawlot::test;

class MenuTest : public QObject {
    Q_OBJECT
private slots:
    void f1StartsAGameAndF3SwitchesTheSoundsFromAnyScreen()
    {
        RealWindow w;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.w.get()));
        QAction *sound = w->action(Control::mnusound);

        QTest::keyClick(w.w.get(), Qt::Key_F3); // on the title screen: nothing starts
        QCOMPARE(sound->text(), QStringLiteral("Sounds off"));
        QVERIFY(!w.control(Control::Pictikku, 0)->isVisible());
        QVERIFY(w.control(Control::Pictitle1)->isVisible());

        QTest::keyClick(w.w.get(), Qt::Key_F1);
        QVERIFY(w.control(Control::Pictikku, 0)->isVisible());
        QVERIFY(!w.control(Control::Pictitle1)->isVisible());
        QCOMPARE(w->game().state().soundOff, 1);

        QTest::keyClick(w.w.get(), Qt::Key_F3);
        QCOMPARE(sound->text(), QStringLiteral("Sounds on"));
        QCOMPARE(w->game().state().soundOff, 0);

        // F1 in the middle of a draw lays out a fresh board.
        w.click(Control::Pictikku, 3);
        QVERIFY(!w.control(Control::Pictikku, 3)->isVisible());
        QTest::keyClick(w.w.get(), Qt::Key_F1);
        QVERIFY(w.control(Control::Pictikku, 3)->isVisible());
        QCOMPARE(w->game().state().drawsLeft[0], 10);
    }
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
