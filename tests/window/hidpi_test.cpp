// At a scale factor of 2 the window doubles in device pixels and its heads and lines stay crisp.
#include "WindowFixture.h"


#include <QAction>
#include <QScreen>

using namespace strawlot;
using namespace strawlot::test;

class HiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void headsAndLinesStayCrispAtTwiceTheScale()
    {
        RealWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.w.get()));
        QCOMPARE(w->devicePixelRatio(), 2.0);
        w->startAction()->trigger();
        const QImage img = w->surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(img.size(), QSize(1600, 900));

        // Every pixel around the heads and along the grid is one of the board's own colours.
        const QList<QRgb> board = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 0)};
        for (int y = 2 * 205; y < 2 * 230; ++y)
            for (int x = 0; x < 1600; ++x)
                QVERIFY2(board.contains(img.pixel(x, y)),
                         qPrintable(QStringLiteral("blended pixel %3 at %1,%2").arg(x).arg(y).arg(img.pixel(x, y), 0, 16)));
        // Each head is a solid black disc, each device pixel of a logical one black.
        for (int i = 0; i < stickCount; ++i)
            for (int dy = -5; dy <= 3; ++dy)
                for (int dx = -5; dx <= 5; ++dx)
                    if (dx * dx + dy * dy <= 25)
                        for (int sub : {0, 1})
                            QVERIFY(isBlack(img.pixel(2 * (ui::mainHead(i).x + dx) + sub, 2 * (ui::mainHead(i).y + dy) + sub)));
        // A one-pixel line is two device pixels wide, and no wider.
        QCOMPARE(QColor(img.pixel(100, 2 * 176)), QColor(255, 255, 0));
        QCOMPARE(QColor(img.pixel(100, 2 * 176 + 1)), QColor(255, 255, 0));
        QCOMPARE(QColor(img.pixel(100, 2 * 176 + 2)), QColor(128, 128, 128));
    }
};

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
