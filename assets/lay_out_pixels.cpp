// Lays out a picture's pixels as the game paints them, so that the game has nothing to decode at start-up.
//
// Usage: strawlot-lay-out-pixels PICTURE.png OUT.pixels
// OUT holds four native 32-bit words (a mark, the width, the height and the bytes per line) and then
// the picture's rows in QImage::Format_RGB32. The mark is written in the build machine's byte order:
// a program of another byte order finds it wrong and decodes the PNG instead.
#include "PixelsHeader.h"

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE.png OUT.pixels\n", argv[0]);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const strawlot::PixelsHeader header{strawlot::PixelsHeader::expectedMark, quint32(image.width()),
                                        quint32(image.height()), quint32(image.bytesPerLine())};
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)
        || out.write(reinterpret_cast<const char *>(&header), sizeof header) != qint64(sizeof header)
        || out.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()) != image.sizeInBytes()
        || !out.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
