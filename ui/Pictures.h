// The window's pictures, decoded from the resources on a thread of their own while the window is built.
#pragma once

#include <QHash>
#include <QImage>
#include <QStringList>

#include <future>

namespace strawlot::ui {

// Decoding the title pictures is the largest single piece of work before the first frame, and
// it needs nothing of the window: while a PictureDecoder lives, it runs beside the building of
// the window and each picture waits for it only when first painted. Without one (tests, tools),
// a picture is decoded where it is asked for.
class PictureDecoder {
public:
    // Decodes the pictures for the application's device pixel ratio.
    explicit PictureDecoder(const QStringList &paths);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder &) = delete;
    PictureDecoder &operator=(const PictureDecoder &) = delete;

    // The picture at a resource path, from the live decoder's thread when it has it.
    static QImage image(const QString &path);

    // The picture drawn for a resource path at a device pixel ratio: above 1 the picture with
    // twice the pixels per side (title1.png -> title1@2x.png), which Qt's QImage never picks by
    // itself. It has the same size in logical pixels as the 1x picture.
    static QImage image(const QString &path, qreal devicePixelRatio);

private:
    std::future<QHash<QString, QImage>> decoding;
    QHash<QString, QImage> decoded;
};

} // namespace strawlot::ui
