// Reads the real game window into the invariant checker's plain view.
#include "WindowView.h"

#include "Disc.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace strawlot::test {

namespace {

constexpr QRgb black = 0xFF000000;

} // namespace

invariants::ScreenView viewOf(ui::Frmstrawlot &window)
{
    using namespace invariants;
    invariants::ScreenView v;
    const QWidget *surface = window.surface();
    for (int k = 0; k < controlKinds; ++k) {
        const auto c = static_cast<Control>(k);
        if (c == Control::mnusound) {
            v.controls[k].push_back({false, true, window.action(c)->text().toStdString()});
            continue;
        }
        for (int i = 0; i < controlCount(c); ++i) {
            const QWidget *w = window.control(c, i);
            ControlView cv{w->isVisibleTo(surface), w->isEnabled(), {}};
            if (auto *label = qobject_cast<const QLabel *>(w))
                cv.caption = label->text().toStdString();
            else if (auto *button = qobject_cast<const QPushButton *>(w))
                cv.caption = button->text().toStdString();
            v.controls[k].push_back(std::move(cv));
        }
    }

    const QImage &img = window.surface()->image();
    Q_ASSERT(img.format() == QImage::Format_RGB32);
    int inHeads = 0;
    auto read = [&](auto &bits, int i, ui::Point head) {
        if (const Disc d = discAt(img, head); d.whole()) {
            bits.set(static_cast<size_t>(i));
            inHeads += d.area;
        }
    };
    for (int i = 0; i < stickCount; ++i)
        read(v.mainHeads, i, ui::mainHead(i));
    for (int i = 0; i < bonusStickCount; ++i)
        read(v.bonusHeads, i, ui::bonusHead(i));
    for (int c = 0; c < 4; ++c)
        read(v.resultHeads, c, ui::resultHead(static_cast<StickClass>(c)));

    int allBlack = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            allBlack += line[x] == black;
    }
    v.strayBlack = allBlack - inHeads;
    v.back = window.surface()->background();
    return v;
}

} // namespace strawlot::test
