// Decodes the window's pictures on a thread of their own.
#include "Pictures.h"

namespace strawlot::ui {

namespace {

// The one decoder of the running program, if any; only the GUI thread reads or sets it.
PictureDecoder *live = nullptr;

} // namespace

PictureDecoder::PictureDecoder(const QStringList &paths)
    : decoding(std::async(std::launch::async, [paths] {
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

} // namespace strawlot::ui
