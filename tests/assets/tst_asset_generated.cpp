// Checks that the pictures committed under assets/ are exactly what tools/strawlot-assets draws today.
#include "artwork.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

QString committed(const QString &relative)
{
    return QDir(QStringLiteral(STRAWLOT_ASSETS_DIR)).filePath(relative);
}

// Largest difference in any channel, alpha included; -1 when the sizes differ.
int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace

class AssetGeneratedTest : public QObject {
    Q_OBJECT

private slots:
    void committedPicturesMatchTheGenerator_data();
    void committedPicturesMatchTheGenerator();
    void committedIconFileMatchesTheGenerator();
    void drawingIsRepeatable();
};

void AssetGeneratedTest::committedPicturesMatchTheGenerator_data()
{
    using namespace strawlot::artwork;
    QTest::addColumn<QString>("file");
    QTest::addColumn<QImage>("drawn");
    for (int line = 1; line <= 3; ++line)
        QTest::newRow(qPrintable(QString("title%1").arg(line))) << QString("title%1.png").arg(line) << titleLine(line);
    QTest::newRow("viiva") << "viiva.png" << lyingMatch();
    for (int line = 1; line <= 3; ++line)
        QTest::newRow(qPrintable(QString("title%1 at 2x").arg(line))) << QString("title%1@2x.png").arg(line) << titleLine(line, 2);
    QTest::newRow("viiva at 2x") << "viiva@2x.png" << lyingMatch(2);
    for (int size : {16, 32, 48, 128, 256})
        QTest::newRow(qPrintable(QString("icon %1").arg(size)))
            << QString("icons/%1/strawlot.png").arg(size) << iconImage(size);
}

void AssetGeneratedTest::committedPicturesMatchTheGenerator()
{
    QFETCH(QString, file);
    QFETCH(QImage, drawn);
    const QImage stored(committed(file));
    QVERIFY2(!stored.isNull(), qPrintable(committed(file) + " cannot be read"));
    // A unit of rounding is allowed for another compiler's floating point; anything more means the
    // generator changed and the assets were not regenerated (cmake --build BUILD --target regenerate-assets).
    const int diff = largestDifference(stored, drawn);
    QVERIFY2(diff >= 0, qPrintable(QString("%1 is %2x%3, the generator draws %4x%5")
                                       .arg(file).arg(stored.width()).arg(stored.height())
                                       .arg(drawn.width()).arg(drawn.height())));
    QVERIFY2(diff <= 1, qPrintable(QString("%1 differs from the generator by up to %2").arg(file).arg(diff)));
}

void AssetGeneratedTest::committedIconFileMatchesTheGenerator()
{
    QFile f(committed("strawlot.ico"));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    QCOMPARE(f.readAll(), strawlot::artwork::icoFile());
    QFile svg(committed("icons/scalable/strawlot.svg"));
    QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(svg.fileName()));
    QCOMPARE(svg.readAll(), strawlot::artwork::iconSvg());
}

void AssetGeneratedTest::drawingIsRepeatable()
{
    using namespace strawlot::artwork;
    for (int line = 1; line <= 3; ++line)
        QCOMPARE(titleLine(line), titleLine(line));
    QCOMPARE(lyingMatch(), lyingMatch());
    QCOMPARE(iconImage(128), iconImage(128));
}

QTEST_MAIN(AssetGeneratedTest)
#include "tst_asset_generated.moc"
