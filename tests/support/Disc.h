// The match heads of the real window counted pixel by pixel: one reading of a head's disc for every test that looks at heads.
#pragma once

#include "board/Heads.h"

#include <QImage>
#include <QRect>

namespace strawlot::test {

inline bool isBlack(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0; }

// The pixels of a head's disc (radius 5) around `centre` that lie inside `within`, and how many of them are black.
struct Disc {
    int area = 0;
    int black = 0;
    bool whole() const { return area > 0 && black == area; }
};

inline Disc discAt(const QImage &img, ui::Point centre, QRect within = QRect(0, 0, 100000, 100000))
{
    Disc d;
    const int r = ui::headRadius;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const QPoint p(centre.x + dx, centre.y + dy);
            if (dx * dx + dy * dy <= r * r && within.contains(p)) {
                ++d.area;
                d.black += isBlack(img.pixel(p));
            }
        }
    return d;
}

// Everything above row `y`: a head whose stick covers its lowest rows is judged above the stick.
inline QRect above(int y) { return QRect(0, 0, 100000, y); }

inline int blackIn(const QImage &img, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += isBlack(img.pixel(x, y));
    return n;
}

} // namespace strawlot::test
