// The header of a picture whose pixels the build laid out ready to paint (see lay_out_pixels.cpp).
#pragma once

#include <QtGlobal>

namespace strawlot {

struct PixelsHeader {
    static constexpr quint32 expectedMark = 0x53504c58; // "XLPS" in a little-endian file
    quint32 mark;
    quint32 width;
    quint32 height;
    quint32 bytesPerLine;
};

} // namespace strawlot
