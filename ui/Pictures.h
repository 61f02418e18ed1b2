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
    explicit PictureDecoder(const QStringList &paths);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder &) = delete;
    PictureDecoder &operator=(const PictureDecoder &) = delete;

    // The picture at a resource path, from the live decoder's thread when it has it.
    static QImage image(const QString &path);

private:
    std::future<QHash<QString, QImage>> decoding;
    QHash<QString, QImage> decoded;
};

} // namespace strawlot::ui
