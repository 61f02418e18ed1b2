// The window's pictures, decoded from the resources on a thread of their own while the window is built.
#pragma once

#include <QHash>
#include <QImage>
#include <QStringList>

#include <future>

namespace strawlot::ui {

// Decoding the title pictures was once the largest single piece of work before the first frame.
// At 1x the build lays out their pixels ready to paint, and a picture is a view of those bytes
// with nothing to decode. The 2x pictures are decoded: while a PictureDecoder lives, beside the
// building of the window, each picture waiting for it only when first painted. Without one
// (tests, tools), a picture is made where it is asked for.
class PictureDecoder {
public:
    // Makes the pictures for the application's device pixel ratio ready.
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
