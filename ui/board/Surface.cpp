// The window's drawing surface and the match heads drawn on it.
#include "Surface.h"

#include "Heads.h"
#include "ControlTable.h"

#include <QPaintEvent>
#include <QPainter>

namespace strawlot::ui {

QRgb toRgb(Colour colour) { return qRgb(redOf(colour), greenOf(colour), blueOf(colour)); }

Surface::Surface(QWidget *parent) : QWidget(parent), back(FormGrey) { setAttribute(Qt::WA_OpaquePaintEvent); }

QImage &Surface::canvas()
{
    if (pixels.isNull())
        pixels = image();
    return pixels;
}

QImage Surface::image() const
{
    if (!pixels.isNull())
        return pixels;
    QImage plain(clientWidth, clientHeight, QImage::Format_RGB32);
    plain.fill(toRgb(back));
    return plain;
}

void Surface::fillRect(int x1, int y1, int x2, int y2, Colour colour)
{
    const QRect area = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                           .intersected(QRect(0, 0, clientWidth, clientHeight));
    if (area.isEmpty())
        return;
    const QRgb rgb = toRgb(colour);
    QImage &target = canvas();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(target.scanLine(y));
        std::fill(line + area.left(), line + area.right() + 1, rgb);
    }
    update(area);
}

// A one-pixel outline of radius r covers the pixels whose distance from the centre lies in
// (r - 1, r]; the smallest ring also holds the centre, so rings 1 to 5 make a solid disc.
void Surface::circle(int cx, int cy, int r, Colour colour)
{
    if (r < 1)
        return;
    const QRgb rgb = toRgb(colour);
    QImage &target = canvas();
    const int inner = (r - 1) * (r - 1);
    const int outer = r * r;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int d2 = dx * dx + dy * dy;
            const bool onRing = d2 <= outer && (d2 > inner || r == 1);
            const int x = cx + dx, y = cy + dy;
            if (onRing && target.rect().contains(x, y))
                target.setPixel(x, y, rgb);
        }
    update(QRect(cx - r, cy - r, 2 * r + 1, 2 * r + 1));
}

void Surface::clear()
{
    pixels = QImage();
    update();
}

void Surface::setBackground(Colour colour)
{
    back = colour;
    clear();
}

void Surface::head(int cx, int cy, Colour colour)
{
    for (int r = 1; r <= headRadius; ++r)
        circle(cx, cy, r, colour);
}

void Surface::paintMainHeads(Colour colour)
{
    // Ring by ring across all sixteen heads, as the heads have always been drawn.
    for (int r = 1; r <= headRadius; ++r)
        for (int i = 0; i < stickCount; ++i)
            circle(mainHead(i).x, mainHead(i).y, r, colour);
}

void Surface::paintOver(const Rect &r) { fillRect(r.x1, r.y1, r.x2, r.y2, BoardGrey); }

void Surface::eraseMainHead(int stick)
{
    if (stick >= 0 && stick < stickCount)
        paintOver(mainHeadCover(stick));
}

void Surface::paintBonusHeads()
{
    for (int r = 1; r <= headRadius; ++r)
        for (int i = 0; i < bonusStickCount; ++i)
            circle(bonusHead(i).x, bonusHead(i).y, r, Black);
}

void Surface::eraseBonusHead(int stick)
{
    if (stick >= 0 && stick < bonusStickCount)
        paintOver(bonusHeadCover(stick));
}

void Surface::paintResultHead(StickClass c) { head(resultHead(c).x, resultHead(c).y, Black); }

void Surface::clearResultHeads() { paintOver(resultHeadsCover); }

void Surface::clearBonusHeads() { paintOver(bonusHeadsCover); }

void Surface::paintEvent(QPaintEvent *event)
{
    // At a scale factor above 1 the image is scaled without smoothing, so heads stay crisp.
    QPainter painter(this);
    const QRect r = event->rect();
    if (pixels.isNull())
        painter.fillRect(r, QColor(toRgb(back)));
    else
        painter.drawImage(r, pixels, r);
}

} // namespace strawlot::ui
