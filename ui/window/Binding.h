// The rules' Window bound to Qt's widgets: what the rules ask of the window, done on the form's controls, surface and sound.
#pragma once

#include "Random.h"
#include "Stirring.h"
#include "Window.h"

#include <QPalette>

#include <functional>

class QWidget;

namespace strawlot {
class Game;
}

namespace strawlot::ui {

class Frmstrawlot;

class Binding final : public Window {
public:
    explicit Binding(Frmstrawlot &form) : form(form) {}

    // The stirring timer's ticks go to the rules' tick handler.
    void handTicksTo(Game &rules);

    // Tests hand in their own chance and their own clock; the game uses its fixed-start generator
    // and the steady clock otherwise.
    void setRandomSource(std::function<double()> source) { randomSource = std::move(source); }
    void setClock(Stirring::Clock clock) { tmr1.setClock(std::move(clock)); }
    bool timerOn() const { return tmr1.isOn(); }

    void setVisible(Control c, int index, bool visible) override;
    void setEnabled(Control c, int index, bool enabled) override;
    void setCaption(Control c, int index, std::string_view text) override;
    void setTextColour(Control c, int index, Colour colour) override;
    void setBackColour(Control c, int index, Colour colour) override;
    void setTop(Control c, int index, int top) override;
    void setFormBackColour(Colour colour) override;
    void paintMainHeads(Colour colour) override;
    void eraseMainHead(int stick) override;
    void paintBonusHeads() override;
    void eraseBonusHead(int stick) override;
    void paintResultHead(StickClass c) override;
    void clearResultHeads() override;
    void clearBonusHeads() override;
    void clearSurface() override;
    void beep(int times) override;
    void silence() override;
    double nextRandom() override;
    void setTimer(bool on) override;
    void quit() override;

private:
    void setPaletteColour(Control c, int index, QPalette::ColorRole role, Colour colour);

    Frmstrawlot &form;
    Random random;
    std::function<double()> randomSource;
    Stirring tmr1;
};

} // namespace strawlot::ui
