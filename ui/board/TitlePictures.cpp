// The window's pictures: views of the pixels the build laid out, or decoded on a thread of their own.
#include "TitlePictures.h"

#include "PixelsHeader.h"

#include <QGuiApplication>
#include <QResource>

#include <algorithm>
#include <cstring>

namespace strawlot::ui {

namespace {

// The one decoder of the running program, if any; only the GUI thread reads or sets it.
PictureDecoder *live = nullptr;

bool isHighDensity(qreal devicePixelRatio) { return devicePixelRatio > 1.0; }

QString atTwice(const QString &path)
{
    QString twice = path;
    return twice.insert(twice.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
}

QStringList forRatio(const QStringList &paths, qreal devicePixelRatio)
{
    if (!isHighDensity(devicePixelRatio))
        return paths;
    QStringList twice;
    for (const QString &path : paths)
        twice.append(atTwice(path));
    return twice;
}

// ":/images/title1.png" -> ":/pixels/title1.pixels"
QString laidOutPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return QStringLiteral(":/pixels/") + path.mid(slash + 1, dot - slash - 1) + QStringLiteral(".pixels");
}

// The pixels the build laid out for a picture, viewed in place in the program's read-only data;
// null where there are none (the 2x pictures) or they do not read as laid out by this build.
QImage laidOut(const QString &path)
{
    const QResource raw(laidOutPath(path));
    constexpr qint64 headerSize = sizeof(PixelsHeader);
    if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression || raw.size() < headerSize)
        return {};
    PixelsHeader header;
    std::memcpy(&header, raw.data(), sizeof header);
    if (header.mark != PixelsHeader::expectedMark || header.bytesPerLine < 4 * header.width
        || raw.size() < headerSize + qint64(header.bytesPerLine) * header.height)
        return {};
    const uchar *bits = raw.data() + headerSize;
    const QImage view(bits, int(header.width), int(header.height), int(header.bytesPerLine), QImage::Format_RGB32);
    // QImage wants its rows on 32-bit boundaries; resource data normally is, but need not be.
    return reinterpret_cast<quintptr>(bits) % 4 == 0 ? view : view.copy();
}

QImage load(const QString &path)
{
    QImage image = laidOut(path);
    return image.isNull() ? QImage(path) : image;
}

} // namespace

PictureDecoder::PictureDecoder(const QStringList &paths)
{
    live = this;
    const QStringList wanted = forRatio(paths, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    // At 1x every picture is laid out already and there is nothing to start a thread for.
    if (std::all_of(wanted.begin(), wanted.end(), [this](const QString &path) {
            QImage view = laidOut(path);
            decoded.insert(path, view);
            return !view.isNull();
        }))
        return;
    decoded.clear();
    decoding = std::async(std::launch::async, [wanted] {
        QHash<QString, QImage> images;
        for (const QString &path : wanted)
            images.insert(path, load(path));
        return images;
    });
}

PictureDecoder::~PictureDecoder()
{
    live = nullptr;
    // The future's own destructor waits for the thread, so nothing decodes after the program ends.
}

QImage PictureDecoder::image(const QString &path)
{
    if (live) {
        if (live->decoding.valid())
            live->decoded = live->decoding.get();
        if (auto it = live->decoded.constFind(path); it != live->decoded.constEnd())
            return *it;
    }
    return load(path);
}

QImage PictureDecoder::image(const QString &path, qreal devicePixelRatio)
{
    if (!isHighDensity(devicePixelRatio))
        return image(path);
    QImage twice = image(atTwice(path));
    twice.setDevicePixelRatio(2.0);
    return twice;
}

} // namespace strawlot::ui
