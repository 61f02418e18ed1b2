// Whole games on the real window: real clicks on the sticks, the pictures and the buttons.
#include "WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace strawlot;
using namespace strawlot::test;

namespace {

QString text(const RealWindow &w, Control c, int i = 0)
{
    QWidget *ctl = w.control(c, i);
    if (auto *button = qobject_cast<QPushButton *>(ctl))
        return button->text();
    return static_cast<QLabel *>(ctl)->text();
}

bool shows(const RealWindow &w, Control c, int i = 0) { return w.control(c, i)->isVisible(); }

QList<QWidget *> visibleControls(const RealWindow &w)
{
    QList<QWidget *> out;
    for (QWidget *child : w->surface()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            out << child;
    return out;
}

} // namespace

class GameTest : public QObject {
    Q_OBJECT
private slots:
    void aDrawHidesTheStickErasesItsHeadAndShowsTheDrawnStickWithItsHead()
    {
        RealWindow w;
        w->startAction()->trigger();
        w.script = {0.5, 0.9, 0.7}; // stick 6 misses stick 8: MIDDLE
        w.click(Control::Pictikku, 6);
        QVERIFY(w.script.empty());
        const QImage img = w.grab();
        QCOMPARE(blackIn(img, QRect(ui::mainHead(6).x - 6, 210, 13, 14)), 0);
        for (int i : {5, 7})
            QVERIFY(discAt(img, ui::mainHead(i), above(224)).whole());
        QCOMPARE(w.drawnSticksShown(), 1);
        QVERIFY(shows(w, Control::Picvedettykeski));
        // The head sits at the left end of the drawn stick, touching it.
        const int left = w.control(Control::Picvedettykeski)->x();
        QVERIFY(discAt(img, ui::resultHead(StickClass::Middle), QRect(0, 0, left, 450)).whole());
        QCOMPARE(QColor(img.pixel(left, ui::resultHead(StickClass::Middle).y)), QColor(255, 255, 0));
        QCOMPARE(text(w, Control::Lblohje), QStringLiteral("MIDDLE STICK (NO POINTS)"));
        QCOMPARE(text(w, Control::Lblleft, 1), QStringLiteral(" 9"));

        // The disabled sticks look the same and take no click.
        for (int i = 0; i < 16; ++i) {
            if (i == 6)
                continue;
            const QRect r = w.control(Control::Pictikku, i)->geometry();
            QCOMPARE(QColor(img.pixel(r.center())), QColor(255, 255, 0));
        }
        const int taken = w.randomsTaken;
        w.click(Control::Pictikku, 0);
        QCOMPARE(w.randomsTaken, taken);
        QCOMPARE(w.grab(), img);

        // Acknowledging puts every stick back with its head.
        w.click(Control::Picvedettykeski);
        const QImage after = w.grab();
        QCOMPARE(w.drawnSticksShown(), 0);
        QCOMPARE(blackIn(after, QRect(0, 100, 800, 25)), 0);
        for (int i = 0; i < stickCount; ++i)
            QVERIFY(discAt(after, ui::mainHead(i), above(224)).whole());
        QCOMPARE(text(w, Control::Lblohje), QStringLiteral("DRAW ANY MATCHSTICK YOU WANT!"));
    }

    void everyClassShowsItsOwnStickWithItsHeadAtTheLeftEnd_data()
    {
        QTest::addColumn<double>("roll");
        QTest::addColumn<double>("winner");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("cls");
        QTest::addRow("short") << 0.1 << 0.9 << int(Control::Picvedettylyhyt) << int(StickClass::Short);
        QTest::addRow("middle") << 0.7 << 0.9 << int(Control::Picvedettykeski) << int(StickClass::Middle);
        QTest::addRow("long") << 0.7 << 0.1 << int(Control::Picvedettypitka) << int(StickClass::Long);
        QTest::addRow("xl") << 0.1 << 0.1 << int(Control::Picvedettyxl) << int(StickClass::Xl);
    }
    void everyClassShowsItsOwnStickWithItsHeadAtTheLeftEnd()
    {
        QFETCH(double, roll);
        QFETCH(double, winner);
        QFETCH(int, picture);
        QFETCH(int, cls);
        RealWindow w;
        w->startAction()->trigger();
        w.script = {0.5, winner, roll};
        w.click(Control::Pictikku, 0);
        QCOMPARE(w.drawnSticksShown(), 1);
        QVERIFY(shows(w, Control(picture)));
        const int left = w.control(Control(picture))->x();
        QVERIFY(discAt(w.grab(), ui::resultHead(StickClass(cls)), QRect(0, 0, left, 450)).whole());
    }

    void theBonusRoundOpensWithOnlyTheFourteenBonusHeads()
    {
        RealWindow w;
        w->startAction()->trigger();
        for (int stick : {0, 5, 9, 12, 14})
            QVERIFY(w.drawAndAcknowledge(stick, 10));
        QVERIFY(shows(w, Control::Picbtikku, 0));
        const QImage img = w.grab();
        for (int i = 0; i < bonusStickCount; ++i)
            QVERIFY(discAt(img, ui::bonusHead(i), above(256)).whole());
        // Between the prize lists, below the headers and above the sticks: the heads and nothing else.
        QCOMPARE(blackIn(img, QRect(110, 193, 580, 63)), 14 * discAt(img, ui::bonusHead(0), above(256)).area);
        QCOMPARE(blackIn(img, QRect(0, 100, 800, 25)), 0);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(w.control(Control::Lblchance, i)->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    void aWholeGameFromStartToTheTitleScreen()
    {
        RealWindow w;
        const QImage title = w.grab();
        w->startAction()->trigger();
        // With every value 0.5 the winners are sticks 2, 7, 10, 13 and 15 and no roll is 0.
        QVERIFY(w.script.empty());

        // Round 1: only winners, so every draw is LONG; group 4 doubles ten times.
        for (int stick : {2, 7, 10, 13})
            QVERIFY(w.drawAndAcknowledge(stick, 10));
        QCOMPARE(text(w, Control::Lblpoints), QStringLiteral(" 280"));
        QVERIFY(w.drawAndAcknowledge(15, 9));
        w.click(Control::Pictikku, 15);
        QCOMPARE(text(w, Control::Lblpoints), QStringLiteral(" 286720"));
        QCOMPARE(text(w, Control::Lblohje), QStringLiteral("LONG STICK (DOUBLE POINTS)"));
        for (int g = 0; g < 5; ++g)
            QCOMPARE(text(w, Control::Lblleft, g), QStringLiteral(" 0"));
        w.click(Control::Picvedettypitka);

        // Bonus round: 16 000, kept.
        QCOMPARE(text(w, Control::Lblohje), QStringLiteral("DRAW ANY BONUSSTICK YOU WANT!"));
        w.click(Control::Picbtikku, 12);
        QVERIFY(!shows(w, Control::Cmdjatko));
        w.click(Control::Picbtikku, 3);
        QCOMPARE(text(w, Control::Lbltb), QStringLiteral(" 16000"));
        QCOMPARE(text(w, Control::Cmdjatko), QStringLiteral("You get to the next round!"));
        QVERIFY(shows(w, Control::Cmdjatko) && shows(w, Control::Lbltotal) && !shows(w, Control::Lblohje));
        w.click(Control::Cmdjatko);

        // Round 2: no winner at all, every draw MIDDLE, and the bonus is out of reach.
        QCOMPARE(text(w, Control::Lblearl), QStringLiteral(" 302720"));
        QCOMPARE(text(w, Control::Lblround), QStringLiteral(" 2"));
        QCOMPARE(text(w, Control::Lblpoints), QStringLiteral(" 0"));
        QCOMPARE(blackIn(w.grab(), QRect(200, 240, 360, 20)), 0); // bonus heads gone
        for (int stick : {0, 5, 9, 12, 14})
            QVERIFY(w.drawAndAcknowledge(stick, 10));
        w.click(Control::Picbtikku, 0);
        w.click(Control::Picbtikku, 10);
        QCOMPARE(text(w, Control::Cmdjatko), QStringLiteral("Game over!"));
        w.click(Control::Cmdjatko);

        // Game over: the title, the final points and CONTINUE! on a plain grey board.
        QCOMPARE(text(w, Control::Lblohje), QStringLiteral("FINAL POINTS :  318720"));
        const QList<QWidget *> want = {w.control(Control::Lblstrawlot), w.control(Control::Lblohje),
                                       w.control(Control::Lblquellum), w.control(Control::Lblwritten),
                                       w.control(Control::Cmdfinal)};
        const QList<QWidget *> seen = visibleControls(w);
        QCOMPARE(seen.size(), want.size());
        for (QWidget *c : want)
            QVERIFY(seen.contains(c));
        QCOMPARE(blackIn(w.grab(), QRect(0, 180, 800, 100)), 0);

        w.click(Control::Cmdfinal);
        QCOMPARE(w.rules.state().hiScore, 318720);
        QCOMPARE(text(w, Control::Lblhi), QStringLiteral(" 318720"));
        QCOMPARE(w.grab(), title);
        QVERIFY(!w.window.timerOn());
    }
};

QTEST_MAIN(GameTest)
#include "game_test.moc"
