// Helpers for tests on the real game window: the window wired to the rules with scripted chance and a still clock, clicks, and pixels.
#pragma once

#include "Disc.h"
#include "Session.h"

#include <QImage>
#include <QTest>

#include <deque>
#include <memory>

namespace strawlot::test {

// The form, the game's window on it and the rules, wired as the program wires them, after the
// load handler. By default chance comes from `script` while it has values and is 0.5 after that,
// and the stirring timer's clock stands at `now`, which only a test moves.
struct RealWindow {
    std::unique_ptr<ui::Session> session = std::make_unique<ui::Session>();
    ui::Frmstrawlot *w = &session->form();
    ui::Binding &window = session->window();
    Game &rules = session->game();
    std::deque<double> script;
    int randomsTaken = 0;
    std::chrono::milliseconds now{0};

    RealWindow()
        : RealWindow(
              [this] {
                  ++randomsTaken;
                  if (script.empty())
                      return 0.5;
                  const double r = script.front();
                  script.pop_front();
                  return r;
              },
              [this] { return now; })
    {
    }

    // Chance from `chance`; time from `clock`, or from the steady clock as in the game when none.
    RealWindow(std::function<double()> chance, ui::Stirring::Clock clock)
    {
        window.setRandomSource(std::move(chance));
        if (clock)
            window.setClock(std::move(clock));
        session->load();
        w->show();
    }

    ui::Frmstrawlot *operator->() const { return w; }
    ui::Keyboard *keyboard() const { return session->keyboard(); }
    QWidget *control(Control c, int i = 0) const { return w->control(c, i); }

    // A real click in the middle of a control, delivered by Qt only if it is visible and enabled.
    void click(Control c, int i = 0) const
    {
        QWidget *target = control(c, i);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    // The drawn stick on show, if any.
    QWidget *drawnStick() const
    {
        for (Control c : drawnSticks)
            if (control(c)->isVisibleTo(w->surface()))
                return control(c);
        return nullptr;
    }

    // Clicks the drawn stick on show, as a player acknowledges a result; false when none shows.
    bool acknowledge() const
    {
        QWidget *stick = drawnStick();
        if (stick)
            QTest::mouseClick(stick, Qt::LeftButton, {}, stick->rect().center());
        return stick != nullptr;
    }

    int drawnSticksShown() const
    {
        int n = 0;
        for (Control c : drawnSticks)
            n += control(c)->isVisibleTo(w->surface());
        return n;
    }

    // Clicks a board stick and then the drawn stick it turns into, `times` times; false as soon as
    // a click shows other than one drawn stick.
    bool drawAndAcknowledge(int stick, int times = 1) const
    {
        for (int n = 0; n < times; ++n) {
            click(Control::Pictikku, stick);
            if (drawnSticksShown() != 1 || !acknowledge())
                return false;
        }
        return true;
    }

    // What the player sees of the client area: the surface with every control on it.
    QImage grab() const { return w->surface()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace strawlot::test
