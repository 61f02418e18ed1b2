// Checks strawlot.ico byte by byte as a 4-bit Windows icon and as Qt reads it, and that it shows a burning match.
#include <algorithm>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace {

const char *const kIconPath = ":/icons/strawlot.ico";

const QList<QRgb> kVga = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

QByteArray iconBytes()
{
    QFile f(kIconPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

struct Entry {
    int size = 0;
    QByteArray bitmap; // BITMAPINFOHEADER, palette, colour rows, mask rows
};

// Reads the directory the way Windows does, without Qt's help.
QList<Entry> parseIco(const QByteArray &ico, QString *problem)
{
    QList<Entry> entries;
    if (ico.size() < 6 || le16(ico, 0) != 0 || le16(ico, 2) != 1) {
        *problem = "not an icon file";
        return entries;
    }
    const int count = le16(ico, 4);
    for (int i = 0; i < count; ++i) {
        const int at = 6 + 16 * i;
        if (ico.size() < at + 16) {
            *problem = "directory runs past the end";
            return {};
        }
        const int size = uchar(ico[at]) == 0 ? 256 : uchar(ico[at]);
        const quint32 bytes = le32(ico, at + 8), offset = le32(ico, at + 12);
        if (uchar(ico[at + 1]) != uchar(ico[at]) || uchar(ico[at + 2]) != 16 || le16(ico, at + 4) != 1
            || le16(ico, at + 6) != 4) {
            *problem = QString("entry %1 does not declare a square 16-colour 4-bit image").arg(i);
            return {};
        }
        if (qint64(offset) + bytes > ico.size()) {
            *problem = QString("entry %1 runs past the end").arg(i);
            return {};
        }
        entries.append({size, ico.mid(int(offset), int(bytes))});
    }
    return entries;
}

struct Decoded {
    QList<int> index; // colour index per pixel, top row first
    QList<bool> transparent;
};

Decoded decodeBitmap(const Entry &e)
{
    const QByteArray &b = e.bitmap;
    const int n = e.size;
    const int colourStride = ((n * 4 + 31) / 32) * 4, maskStride = ((n + 31) / 32) * 4;
    const int colours = 40 + 16 * 4, mask = colours + colourStride * n;
    Decoded d;
    d.index.resize(n * n);
    d.transparent.resize(n * n);
    for (int y = 0; y < n; ++y) {
        const int row = n - 1 - y; // stored bottom-up
        for (int x = 0; x < n; ++x) {
            const uchar pair = uchar(b[colours + row * colourStride + x / 2]);
            d.index[y * n + x] = x % 2 ? pair & 0x0F : pair >> 4;
            d.transparent[y * n + x] = uchar(b[mask + row * maskStride + x / 8]) & (0x80 >> (x % 8));
        }
    }
    return d;
}

QImage readWithQt(int size)
{
    QImageReader reader(kIconPath);
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage img = reader.read();
        if (img.width() == size)
            return img.convertToFormat(QImage::Format_ARGB32);
    }
    return {};
}

struct Spot {
    int count = 0;
    double x = 0, y = 0; // centre, as fractions of the icon's side
};

Spot colourSpot(const QImage &img, QRgb colour)
{
    Spot s;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255 && (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                ++s.count;
                s.x += x + 0.5, s.y += y + 0.5;
            }
    if (s.count) {
        s.x /= s.count * img.width();
        s.y /= s.count * img.height();
    }
    return s;
}

} // namespace

class AssetIconTest : public QObject {
    Q_OBJECT

private slots:
    void fileHoldsTwo4BitEntriesWithMasks();
    void qtReadsBothSizes();
    void pixelsUseOnlyTheVgaPaletteAndTheMask_data();
    void pixelsUseOnlyTheVgaPaletteAndTheMask();
    void showsABurningMatch_data();
    void showsABurningMatch();
};

void AssetIconTest::fileHoldsTwo4BitEntriesWithMasks()
{
    const QByteArray ico = iconBytes();
    QString problem;
    const QList<Entry> entries = parseIco(ico, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(entries.size(), 2);
    QSet<int> sizes;
    int end = 6 + 16 * 2;
    for (const Entry &e : entries) {
        sizes.insert(e.size);
        const QByteArray &b = e.bitmap;
        const int colourStride = ((e.size * 4 + 31) / 32) * 4, maskStride = ((e.size + 31) / 32) * 4;
        QCOMPARE(b.size(), 40 + 64 + (colourStride + maskStride) * e.size);
        QCOMPARE(le32(b, 0), 40u);                 // BITMAPINFOHEADER
        QCOMPARE(int(le32(b, 4)), e.size);         // width
        QCOMPARE(int(le32(b, 8)), 2 * e.size);     // colour rows and mask rows
        QCOMPARE(le16(b, 12), quint16(1));         // planes
        QCOMPARE(le16(b, 14), quint16(4));         // bits per pixel
        QCOMPARE(le32(b, 16), 0u);                 // uncompressed
        for (int i = 0; i < 16; ++i) {
            const QRgb c = qRgb(uchar(b[40 + 4 * i + 2]), uchar(b[40 + 4 * i + 1]), uchar(b[40 + 4 * i]));
            QCOMPARE(c, kVga[i]);
        }
        end += b.size();
    }
    QCOMPARE(sizes, QSet<int>({16, 32}));
    QCOMPARE(ico.size(), end); // nothing stray after the entries
}

void AssetIconTest::qtReadsBothSizes()
{
    QVERIFY2(QImageReader::supportedImageFormats().contains("ico"),
             "Qt's ico image plugin (libqico.so, in Debian's libqt6gui6) is not available");
    QImageReader reader(kIconPath);
    QCOMPARE(reader.format(), QByteArray("ico"));
    QCOMPARE(reader.imageCount(), 2);
    QSet<int> sizes;
    for (int i = 0; i < 2; ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage img = reader.read();
        QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(img.width(), img.height());
        sizes.insert(img.width());
    }
    QCOMPARE(sizes, QSet<int>({16, 32}));

    const QIcon icon(kIconPath);
    QVERIFY(!icon.isNull());
    const QList<QSize> available = icon.availableSizes();
    QVERIFY(available.contains(QSize(16, 16)));
    QVERIFY(available.contains(QSize(32, 32)));
    QCOMPARE(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
}

void AssetIconTest::pixelsUseOnlyTheVgaPaletteAndTheMask_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
}

void AssetIconTest::pixelsUseOnlyTheVgaPaletteAndTheMask()
{
    QFETCH(int, size);
    QString problem;
    const QList<Entry> entries = parseIco(iconBytes(), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.size == size; });
    QVERIFY(it != entries.end());
    const Decoded raw = decodeBitmap(*it);
    int masked = 0;
    for (int i = 0; i < size * size; ++i)
        if (raw.transparent[i]) {
            ++masked;
            // Under a set mask bit the colour is XORed onto the screen: only black leaves it untouched.
            QVERIFY2(raw.index[i] == 0, qPrintable(QString("masked pixel %1 has colour %2").arg(i).arg(raw.index[i])));
        }
    // A shape on a clear background: neither a filled square nor next to nothing.
    QVERIFY2(masked > size * size / 4 && masked < size * size * 9 / 10,
             qPrintable(QString("%1 of %2 pixels are transparent").arg(masked).arg(size * size)));

    // Qt's decoding must agree: opaque pixels in palette colours exactly where the mask is clear.
    const QImage img = readWithQt(size);
    QCOMPARE(img.size(), QSize(size, size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb p = img.pixel(x, y);
            const bool clear = raw.transparent[y * size + x];
            QCOMPARE(qAlpha(p), clear ? 0 : 255);
            if (!clear)
                QVERIFY2(kVga.contains(p | 0xFF000000) && kVga.indexOf(p | 0xFF000000) == raw.index[y * size + x],
                         qPrintable(QString("pixel (%1,%2) is #%3").arg(x).arg(y).arg(p & 0xFFFFFF, 6, 16, QChar('0'))));
        }
}

void AssetIconTest::showsABurningMatch_data()
{
    pixelsUseOnlyTheVgaPaletteAndTheMask_data();
}

// The head is red at the left centre, the stick runs to the lower right, the flame is red and yellow,
// and grey smoke rises above everything.
void AssetIconTest::showsABurningMatch()
{
    QFETCH(int, size);
    const QImage img = readWithQt(size);
    QVERIFY(!img.isNull());
    const Spot head = colourSpot(img, qRgb(128, 0, 0));
    const Spot red = colourSpot(img, qRgb(255, 0, 0));
    const Spot yellow = colourSpot(img, qRgb(255, 255, 0));
    const Spot olive = colourSpot(img, qRgb(128, 128, 0));
    Spot smoke = colourSpot(img, qRgb(128, 128, 128));
    const Spot silver = colourSpot(img, qRgb(192, 192, 192));
    smoke.y = (smoke.y * smoke.count + silver.y * silver.count) / std::max(1, smoke.count + silver.count);
    smoke.count += silver.count;

    QVERIFY2(head.count >= size / 4 && head.x < 0.45 && head.y > 0.35 && head.y < 0.75,
             qPrintable(QString("head: %1 px at (%2,%3)").arg(head.count).arg(head.x).arg(head.y)));
    QVERIFY2(red.count >= size && red.x < 0.45, qPrintable(QString("red: %1 px at x %2").arg(red.count).arg(red.x)));
    QVERIFY2(yellow.count >= size, qPrintable(QString("yellow: %1 px").arg(yellow.count)));
    QVERIFY2(olive.count >= size / 4 && olive.x > 0.6 && olive.y > 0.6,
             qPrintable(QString("stick: %1 px at (%2,%3)").arg(olive.count).arg(olive.x).arg(olive.y)));
    QVERIFY2(smoke.count >= 3 && smoke.y < 0.25,
             qPrintable(QString("smoke: %1 px at y %2").arg(smoke.count).arg(smoke.y)));
    // The flame stands over the head: red and yellow reach higher than the head does.
    int topFlame = size, topHead = size;
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const QRgb p = img.pixel(x, y) | 0xFF000000;
            if (p == qRgb(255, 0, 0) || p == qRgb(255, 255, 0))
                topFlame = std::min(topFlame, y);
            if (p == qRgb(128, 0, 0))
                topHead = std::min(topHead, y);
        }
    QVERIFY2(topFlame + size / 6 <= topHead, qPrintable(QString("flame top %1, head top %2").arg(topFlame).arg(topHead)));
}

QTEST_MAIN(AssetIconTest)
#include "tst_asset_icon.moc"
