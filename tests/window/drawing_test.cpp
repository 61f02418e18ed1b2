// The match heads on the real window's surface, pixel by pixel.
#include "WindowFixture.h"

#include <QAction>

using namespace strawlot;
using namespace strawlot::test;

namespace {

constexpr int stickTop = 224; // the sticks cover the lowest rows of their heads

// Black pixels above the sticks, in the band of the board heads.
int blackOnHeadRow(const QImage &img) { return blackIn(img, QRect(0, 205, 800, stickTop - 205)); }

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT
private slots:
    void eachHeadSitsFourPixelsInFromItsSticksEnd()
    {
        // Written out from the layout, not read from the control table the drawing reads.
        const int mainX[] = {64, 88, 112, 136, 160, 220, 244, 268, 292, 376, 400, 424, 532, 556, 676, 700};
        for (int i = 0; i < 16; ++i)
            QCOMPARE(QPoint(ui::mainHead(i).x, ui::mainHead(i).y), QPoint(mainX[i], 220));
        const int bonusX[] = {220, 236, 252, 268, 284, 300, 316, 332, 348, 364, 484, 500, 516, 532};
        for (int i = 0; i < 14; ++i)
            QCOMPARE(QPoint(ui::bonusHead(i).x, ui::bonusHead(i).y), QPoint(bonusX[i], 252));
        const int resultX[] = {332, 260, 188, 44}; // SHORT, MIDDLE, LONG, XL
        for (int c = 0; c < 4; ++c)
            QCOMPARE(QPoint(ui::resultHead(StickClass(c)).x, ui::resultHead(StickClass(c)).y), QPoint(resultX[c], 116));
        const ui::Rect main = ui::mainHeadCover(5), bonus = ui::bonusHeadCover(13);
        QCOMPARE(QRect(QPoint(main.x1, main.y1), QPoint(main.x2, main.y2)), QRect(QPoint(214, 214), QPoint(226, 227)));
        QCOMPARE(QRect(QPoint(bonus.x1, bonus.y1), QPoint(bonus.x2, bonus.y2)), QRect(QPoint(526, 246), QPoint(538, 258)));
        // The bands that clear them all reach past every disc they clear.
        const auto band = [](ui::Rect r) { return QRect(QPoint(r.x1, r.y1), QPoint(r.x2, r.y2)); };
        const auto disc = [](ui::Point p) {
            return QRect(p.x - ui::headRadius - 1, p.y - ui::headRadius - 1, 2 * ui::headRadius + 3, 2 * ui::headRadius + 3);
        };
        for (int c = 0; c < 4; ++c)
            QVERIFY(band(ui::resultHeadsCover).contains(disc(ui::resultHead(StickClass(c)))));
        for (int i = 0; i < 14; ++i)
            QVERIFY(band(ui::bonusHeadsCover).contains(disc(ui::bonusHead(i))));
    }

    void startPaintsSixteenBlackDiscsAndNothingElseOnTheHeadRow()
    {
        RealWindow w;
        w->startAction()->trigger();
        const QImage img = w.grab();
        for (int i = 0; i < stickCount; ++i)
            QVERIFY(discAt(img, ui::mainHead(i), above(stickTop)).whole());
        QCOMPARE(blackOnHeadRow(img), 16 * discAt(img, ui::mainHead(0), above(stickTop)).area);
        // The stick stands right under its head.
        for (int i = 0; i < stickCount; ++i)
            QCOMPARE(QColor(img.pixel(ui::mainHead(i).x, stickTop)), QColor(255, 255, 0));
    }

    void erasingOneHeadLeavesItsNeighboursWhole_data()
    {
        QTest::addColumn<int>("stick");
        for (int i : {0, 4, 5, 8, 11, 12, 15})
            QTest::addRow("stick %d", i) << i;
    }
    void erasingOneHeadLeavesItsNeighboursWhole()
    {
        QFETCH(int, stick);
        RealWindow w;
        w->startAction()->trigger();
        w.window.eraseMainHead(stick);
        const QImage img = w.grab();
        QCOMPARE(blackIn(img, QRect(ui::mainHead(stick).x - 6, 210, 13, 20)), 0);
        for (int i = 0; i < 16; ++i)
            if (i != stick)
                QVERIFY(discAt(img, ui::mainHead(i), above(stickTop)).whole());
    }

    void paintingTheHeadsGreyRemovesEveryBlackPixel()
    {
        RealWindow w;
        w->startAction()->trigger();
        w.window.eraseMainHead(3);
        w.window.paintMainHeads(BoardGrey);
        QCOMPARE(blackIn(w.grab(), QRect(0, 200, 800, 40)), 0);
    }

    void theResultAndBonusHeadRowsAreClearedWhole()
    {
        RealWindow w;
        w->startAction()->trigger();
        for (StickClass c : {StickClass::Short, StickClass::Middle, StickClass::Long, StickClass::Xl})
            w.window.paintResultHead(c);
        w.window.paintBonusHeads();
        for (int i = 0; i < 16; ++i) { // the board stands where the bonus heads go
            w.window.setVisible(Control::Pictikku, i, false);
            w.window.setVisible(Control::Line2, i, false);
        }
        QImage img = w.grab();
        QVERIFY(discAt(img, ui::resultHead(StickClass::Xl)).whole());
        for (int i = 0; i < bonusStickCount; ++i)
            QVERIFY(discAt(img, ui::bonusHead(i), above(256)).whole());
        w.window.clearResultHeads();
        w.window.clearBonusHeads();
        img = w.grab();
        QCOMPARE(blackIn(img, QRect(0, 100, 800, 30)), 0);
        QCOMPARE(blackIn(img, QRect(200, 240, 360, 30)), 0);
        QCOMPARE(blackOnHeadRow(img), 16 * discAt(img, ui::mainHead(0), above(stickTop)).area);
    }

    void aNewBackgroundColourErasesEveryDrawing()
    {
        RealWindow w;
        w->startAction()->trigger();
        w.window.setFormBackColour(TitleBrown);
        const QImage img = w.grab();
        QCOMPARE(blackIn(img, QRect(0, 200, 800, 30)), 0);
        QCOMPARE(QColor(img.pixel(5, 300)), QColor(0x45, 0x38, 0x37));
    }

    void headsSurviveTheWindowBeingCoveredAndUncovered()
    {
        RealWindow w;
        w->startAction()->trigger();
        const QImage before = w.grab();
        w->hide();
        QCoreApplication::processEvents();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.w));
        QCOMPARE(w.grab(), before);
    }
};

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
