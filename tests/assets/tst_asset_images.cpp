// Checks the embedded title pictures and the lying match by measuring their pixels, not by comparing them to copies.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The colours the artwork is meant to have.
constexpr int kGround[3] = {69, 56, 55};  // the pictures' ground along their edges: the title screen's
constexpr int kWindow[3] = {69, 56, 55};  // the title screen they are laid on
constexpr int kWood[3] = {190, 157, 111}; // a lit matchstick
constexpr int kHead[3] = {28, 22, 20};    // a match head

int channelDistance(QRgb p, const int (&c)[3])
{
    return std::max({std::abs(qRed(p) - c[0]), std::abs(qGreen(p) - c[1]), std::abs(qBlue(p) - c[2])});
}

// Matchstick wood in light or shade: warm tan whose channels keep the wood's proportions.
bool isWood(QRgb p)
{
    const double r = qRed(p), g = qGreen(p), b = qBlue(p);
    return r >= 100 && g / r >= 0.7 && g / r <= 0.95 && b / r >= 0.4 && b / r <= 0.75;
}

// Darker than any shadow on the ground, warm like a match head.
bool isHead(QRgb p)
{
    return std::max({qRed(p), qGreen(p), qBlue(p)}) <= 32 && qRed(p) >= qBlue(p) && channelDistance(p, kHead) <= 14;
}

// Anything laid on the ground or shadowed by it.
bool isFigure(QRgb p)
{
    return channelDistance(p, kGround) > 12;
}

// The 2x picture beside a 1x one: title1.png -> title1@2x.png.
QString atTwice(const QString &path)
{
    return QString(path).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

QImage load(const QString &path)
{
    QImage img(path);
    return img.convertToFormat(QImage::Format_RGB32);
}

struct Picture {
    const char *path;
    int width;
    int height;
};

const Picture kPictures[] = {
    {":/images/title1.png", 545, 102},
    {":/images/title2.png", 537, 102},
    {":/images/title3.png", 420, 102},
    {":/images/viiva.png", 59, 19},
};

} // namespace

class AssetImagesTest : public QObject {
    Q_OBJECT

private slots:
    void resourcesAreExactlyTheGamesPictures();
    void picturesHaveTheirSizeAndAre24BitColour_data();
    void picturesHaveTheirSizeAndAre24BitColour();
    void twiceThePixelsShowTheSameMatches_data();
    void twiceThePixelsShowTheSameMatches();
    void edgesAreTheGround_data();
    void edgesAreTheGround();
    void titleLinesKeepTheirOverlappingRowsPlain_data();
    void titleLinesKeepTheirOverlappingRowsPlain();
    void matchesAreTanWoodWithDarkHeads_data();
    void matchesAreTanWoodWithDarkHeads();
    void titleLinesSpellSeparateLetters_data();
    void titleLinesSpellSeparateLetters();
    void lyingMatchHasItsHeadOnTheLeft();
};

void AssetImagesTest::resourcesAreExactlyTheGamesPictures()
{
    QStringList images = QDir(":/images").entryList(QDir::Files, QDir::Name);
    QCOMPARE(images, QStringList({"title1.png", "title1@2x.png", "title2.png", "title2@2x.png", "title3.png",
                                  "title3@2x.png", "viiva.png", "viiva@2x.png"}));
    QCOMPARE(QDir(":/icons").entryList(QDir::Files), QStringList({"strawlot.ico"}));
}

void AssetImagesTest::picturesHaveTheirSizeAndAre24BitColour_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const Picture &p : kPictures) {
        QTest::newRow(p.path) << QString(p.path) << QSize(p.width, p.height);
        const QString twice = atTwice(p.path);
        QTest::newRow(qPrintable(twice)) << twice << QSize(2 * p.width, 2 * p.height);
    }
}

void AssetImagesTest::twiceThePixelsShowTheSameMatches_data()
{
    QTest::addColumn<QString>("path");
    for (const Picture &p : kPictures)
        QTest::newRow(p.path) << QString(p.path);
}

void AssetImagesTest::twiceThePixelsShowTheSameMatches()
{
    QFETCH(QString, path);
    const QImage once = load(path), twice = load(atTwice(path));
    QCOMPARE(twice.size(), 2 * once.size());
    // Each 2x2 block of the 2x picture, averaged, is the 1x pixel at its place: the same matches
    // in the same places, to within the finer sampling of their edges.
    double total = 0;
    int finer = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x) {
            const QRgb block[4] = {twice.pixel(2 * x, 2 * y), twice.pixel(2 * x + 1, 2 * y),
                                   twice.pixel(2 * x, 2 * y + 1), twice.pixel(2 * x + 1, 2 * y + 1)};
            int mean[3] = {0, 0, 0}, spread = 0;
            for (QRgb p : block) {
                mean[0] += qRed(p), mean[1] += qGreen(p), mean[2] += qBlue(p);
                spread = std::max(spread, channelDistance(p, {qRed(block[0]), qGreen(block[0]), qBlue(block[0])}));
            }
            for (int &m : mean)
                m = (m + 2) / 4;
            total += channelDistance(once.pixel(x, y), mean);
            finer += spread > 8;
        }
    const double meanDifference = total / (once.width() * once.height());
    QVERIFY2(meanDifference < 3.0, qPrintable(QString("the 2x picture differs from the 1x one by %1 on average").arg(meanDifference)));
    // ... and not the 1x picture with every pixel doubled: the matches' edges and grain are finer.
    QVERIFY2(finer > once.width() * once.height() / 50,
             qPrintable(QString("only %1 blocks of the 2x picture hold finer detail").arg(finer)));
}

void AssetImagesTest::picturesHaveTheirSizeAndAre24BitColour()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray png = file.readAll();
    // PNG header: signature, then IHDR with width, height, bit depth and colour type at fixed places.
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(uchar(png[24]), uchar(8)); // bits per channel
    QCOMPARE(uchar(png[25]), uchar(2)); // truecolour without alpha
    const QImage img(path);
    QCOMPARE(img.size(), size);
    QVERIFY(!img.hasAlphaChannel());
}

void AssetImagesTest::edgesAreTheGround_data()
{
    picturesHaveTheirSizeAndAre24BitColour_data();
}

void AssetImagesTest::edgesAreTheGround()
{
    QFETCH(QString, path);
    const QImage img = load(path);
    QVERIFY(!img.isNull());
    double sum[3] = {0, 0, 0};
    int count = 0;
    auto check = [&](int x, int y) {
        const QRgb p = img.pixel(x, y);
        sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
        ++count;
        return channelDistance(p, kGround) <= 5;
    };
    for (int x = 0; x < img.width(); ++x) {
        QVERIFY2(check(x, 0), qPrintable(QString("top edge at x=%1").arg(x)));
        QVERIFY2(check(x, img.height() - 1), qPrintable(QString("bottom edge at x=%1").arg(x)));
    }
    for (int y = 0; y < img.height(); ++y) {
        QVERIFY2(check(0, y), qPrintable(QString("left edge at y=%1").arg(y)));
        QVERIFY2(check(img.width() - 1, y), qPrintable(QString("right edge at y=%1").arg(y)));
    }
    // On average the ground must stay close to the title screen's colour, or the pictures show as patches.
    for (int c = 0; c < 3; ++c)
        QVERIFY2(std::abs(sum[c] / count - kWindow[c]) <= 8,
                 qPrintable(QString("channel %1 averages %2").arg(c).arg(sum[c] / count)));
}

void AssetImagesTest::titleLinesKeepTheirOverlappingRowsPlain_data()
{
    QTest::addColumn<QString>("path");
    for (int i = 0; i < 3; ++i)
        QTest::newRow(kPictures[i].path) << QString(kPictures[i].path);
}

// The lines are drawn six rows over one another, so those rows may hold nothing but ground.
void AssetImagesTest::titleLinesKeepTheirOverlappingRowsPlain()
{
    QFETCH(QString, path);
    const QImage img = load(path);
    QCOMPARE(img.height(), 102);
    for (int y : {0, 1, 2, 3, 4, 5, 96, 97, 98, 99, 100, 101})
        for (int x = 0; x < img.width(); ++x)
            QVERIFY2(channelDistance(img.pixel(x, y), kGround) <= 5,
                     qPrintable(QString("pixel (%1,%2) is not plain ground").arg(x).arg(y)));
}

void AssetImagesTest::matchesAreTanWoodWithDarkHeads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("matches");
    QTest::newRow("STR") << ":/images/title1.png" << 20;
    QTest::newRow("AW") << ":/images/title2.png" << 11;
    QTest::newRow("LOT") << ":/images/title3.png" << 16;
    QTest::newRow("lying match") << ":/images/viiva.png" << 1;
}

void AssetImagesTest::matchesAreTanWoodWithDarkHeads()
{
    QFETCH(QString, path);
    QFETCH(int, matches);
    const QImage img = load(path);
    int wood = 0, heads = 0, bright = 0, dark = 0;
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (isWood(p)) {
                ++wood;
                sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
                bright += qRed(p) >= 200;
                dark += qRed(p) <= 160;
            }
            heads += isHead(p);
        }
    // A match shows roughly 130 wood pixels and a dozen of head; allow for overlaps and shading.
    QVERIFY2(wood >= matches * 90, qPrintable(QString("only %1 wood pixels").arg(wood)));
    QVERIFY2(heads >= matches * 8, qPrintable(QString("only %1 head pixels").arg(heads)));
    for (int c = 0; c < 3; ++c)
        QVERIFY2(std::abs(sum[c] / wood - kWood[c]) <= 20,
                 qPrintable(QString("wood channel %1 averages %2").arg(c).arg(sum[c] / wood)));
    // Shading: the lit edge is lighter and the far edge darker than the wood's own colour.
    QVERIFY2(bright >= wood / 50, qPrintable(QString("%1 of %2 wood pixels are lit").arg(bright).arg(wood)));
    QVERIFY2(dark >= wood / 50, qPrintable(QString("%1 of %2 wood pixels are shaded").arg(dark).arg(wood)));
}

void AssetImagesTest::titleLinesSpellSeparateLetters_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("letters");
    QTest::newRow("STR") << ":/images/title1.png" << 3;
    QTest::newRow("AW") << ":/images/title2.png" << 2;
    QTest::newRow("LOT") << ":/images/title3.png" << 3;
}

// Letters read at a glance only if clear ground stands between them: count the runs of occupied columns.
void AssetImagesTest::titleLinesSpellSeparateLetters()
{
    QFETCH(QString, path);
    QFETCH(int, letters);
    const QImage img = load(path);
    QList<bool> occupied(img.width(), false);
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height() && !occupied[x]; ++y)
            occupied[x] = isFigure(img.pixel(x, y));

    struct Run {
        int from, to;
    };
    QList<Run> runs;
    for (int x = 0; x < img.width(); ++x) {
        if (!occupied[x])
            continue;
        // A letter may have a narrow opening between its matches; letters stand a match's width apart.
        if (!runs.isEmpty() && x - runs.last().to <= 6)
            runs.last().to = x;
        else
            runs.append({x, x});
    }
    QString found;
    for (const Run &r : runs)
        found += QString(" %1-%2").arg(r.from).arg(r.to);
    QVERIFY2(runs.size() == letters, qPrintable(QString("letter columns:%1").arg(found)));
    for (int i = 0; i < runs.size(); ++i) {
        const int width = runs[i].to - runs[i].from + 1;
        QVERIFY2(width >= 40 && width <= 140, qPrintable(QString("letter %1 spans %2 columns").arg(i).arg(width)));
        if (i > 0)
            QVERIFY2(runs[i].from - runs[i - 1].to >= 20, qPrintable(QString("letters too close:%1").arg(found)));
    }
    // Each picture leaves a margin at both sides.
    QVERIFY(runs.first().from >= 10);
    QVERIFY(runs.last().to <= img.width() - 10);
}

void AssetImagesTest::lyingMatchHasItsHeadOnTheLeft()
{
    const QImage img = load(":/images/viiva.png");
    const int w = img.width();
    int headLeft = 0, headRight = 0, woodLeft = 0, woodRight = 0;
    double woodRowSum = 0, woodRows = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(x, y);
            if (isHead(p))
                (x < w / 3 ? headLeft : headRight) += 1;
            if (isWood(p)) {
                (x < w / 3 ? woodLeft : woodRight) += 1;
                woodRowSum += y, woodRows += 1;
            }
        }
    QVERIFY2(headLeft >= 12, qPrintable(QString("%1 head pixels on the left").arg(headLeft)));
    QCOMPARE(headRight, 0);
    QVERIFY2(woodRight > 3 * woodLeft, qPrintable(QString("wood left %1, right %2").arg(woodLeft).arg(woodRight)));
    // Lying horizontally: the stick's middle stays near the picture's middle row.
    QVERIFY(std::abs(woodRowSum / woodRows - img.height() / 2.0) <= 3.0);
}

QTEST_MAIN(AssetImagesTest)
#include "tst_asset_images.moc"
