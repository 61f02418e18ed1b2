// At a scale factor of 2 the window doubles in device pixels and its heads, lines and title pictures stay crisp.
#include "WindowFixture.h"


#include <QAction>
#include <QScreen>

#include <algorithm>
#include <iterator>

using namespace strawlot;
using namespace strawlot::test;

namespace {

// The title pictures and where the title screen shows them, in logical pixels.
struct TitlePicture {
    const char *name;
    QPoint at;
};
const TitlePicture kTitlePictures[] = {
    {"title1", {112, 8}}, {"title2", {152, 104}}, {"title3", {208, 200}}, {"viiva", {656, 48}}};

QImage resource(const QString &name) { return QImage(":/images/" + name + ".png").convertToFormat(QImage::Format_RGB32); }

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void titlePicturesAreDrawnFromTwiceThePixels_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kTitlePictures)); ++i)
            QTest::newRow(kTitlePictures[i].name) << i;
    }

    void titlePicturesAreDrawnFromTwiceThePixels()
    {
        QFETCH(int, index);
        RealWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.w));
        QCOMPARE(w->devicePixelRatio(), 2.0);
        const QImage img = w.grab();
        QCOMPARE(img.size(), QSize(1600, 900));

        const TitlePicture &picture = kTitlePictures[index];
        const QImage once = resource(picture.name);
        const QImage twice = resource(QString(picture.name) + "@2x");
        QCOMPARE(twice.size(), 2 * once.size());
        // Where no other picture lies over it, every device pixel is the 2x picture's own ...
        const QRect place(2 * picture.at, twice.size());
        QList<QRect> others;
        for (const TitlePicture &other : kTitlePictures)
            if (&other != &picture)
                others.append(QRect(2 * other.at, 2 * resource(other.name).size()));
        int compared = 0, unlikeDoubled = 0;
        for (int y = 0; y < twice.height(); ++y)
            for (int x = 0; x < twice.width(); ++x) {
                const QPoint at = place.topLeft() + QPoint(x, y);
                if (std::any_of(others.begin(), others.end(), [&](const QRect &r) { return r.contains(at); }))
                    continue;
                QVERIFY2(img.pixel(at) == twice.pixel(x, y),
                         qPrintable(QStringLiteral("%1 at %2,%3 is %4, its 2x picture has %5")
                                        .arg(picture.name).arg(x).arg(y)
                                        .arg(img.pixel(at), 0, 16).arg(twice.pixel(x, y), 0, 16)));
                ++compared;
                unlikeDoubled += img.pixel(at) != once.pixel(x / 2, y / 2);
            }
        // ... which is not the 1x picture with its pixels doubled.
        QVERIFY(compared > twice.width() * twice.height() / 2);
        QVERIFY2(unlikeDoubled > compared / 10,
                 qPrintable(QStringLiteral("only %1 of %2 pixels differ from the doubled 1x picture").arg(unlikeDoubled).arg(compared)));
    }

    void headsAndLinesStayCrispAtTwiceTheScale()
    {
        RealWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.w));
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
