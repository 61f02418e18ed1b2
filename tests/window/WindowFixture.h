// Helpers for tests on the real game window, offscreen: a window with scripted chance, and pixels.
#pragma once

#include "Frmstrawlot.h"

#include <QImage>
#include <QTest>

#include <deque>
#include <memory>

namespace strawlot::test {

// The window after its load handler, with chance taken from `script` while it has values and
// from a fixed value of 0.5 after that.
struct RealWindow {
    std::unique_ptr<ui::Frmstrawlot> w = std::make_unique<ui::Frmstrawlot>();
    std::deque<double> script;
    int randomsTaken = 0;

    RealWindow()
    {
        w->setRandomSource([this] {
            ++randomsTaken;
            if (script.empty())
                return 0.5;
            const double r = script.front();
            script.pop_front();
            return r;
        });
        w->load();
        w->show();
    }

    ui::Frmstrawlot *operator->() const { return w.get(); }
    QWidget *control(Control c, int i = 0) const { return w->control(c, i); }

    // A real click in the middle of a control, delivered by Qt only if it is visible and enabled.
    void click(Control c, int i = 0) const
    {
        QWidget *target = control(c, i);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    // What the player sees of the client area: the surface with every control on it.
    QImage grab() const { return w->surface()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

inline bool isBlack(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0; }

// Black pixels of the grab inside the disc of radius 5 around (x, y), above `clipBelow`.
inline int blackInDisc(const QImage &img, int x, int y, int clipBelow = 10000)
{
    int n = 0;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
            if (dx * dx + dy * dy <= 25 && y + dy < clipBelow && isBlack(img.pixel(x + dx, y + dy)))
                ++n;
    return n;
}

inline int discPixels(int y, int clipBelow = 10000)
{
    int n = 0;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
            if (dx * dx + dy * dy <= 25 && y + dy < clipBelow)
                ++n;
    return n;
}

inline int blackIn(const QImage &img, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += isBlack(img.pixel(x, y));
    return n;
}

} // namespace strawlot::test
