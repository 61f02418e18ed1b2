// Decodes the window's pictures on a thread of their own.
#include "Pictures.h"

#include <QGuiApplication>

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

} // namespace

PictureDecoder::PictureDecoder(const QStringList &paths)
    : decoding(std::async(std::launch::async, [paths = forRatio(paths, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0)] {
          QHash<QString, QImage> images;
          for (const QString &path : paths)
              images.insert(path, QImage(path));
          return images;
      }))
{
    live = this;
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
    return QImage(path);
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
