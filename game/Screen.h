// The record of what the window shows: every control as the rules last set it, and the board's drawing.
#pragma once

#include "Colour.h"
#include "Control.h"
#include "StickClass.h"
#include "Window.h"

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

namespace strawlot {

struct ControlState {
    bool visible = false;
    bool enabled = true;
    std::string caption;
    Colour textColour = Black;
    Colour backColour = BoardGrey;
    int top = 0;
    bool operator==(const ControlState &) const = default;
};

// What the screen shows, told by the rules and never read back from a window. It starts as the
// control table makes the window, before the load handler has run.
class Screen {
public:
    Screen();

    const ControlState &operator()(Control c, int index = 0) const;
    bool visible(Control c, int index = 0) const { return (*this)(c, index).visible; }
    bool enabled(Control c, int index = 0) const { return (*this)(c, index).enabled; }
    const std::string &caption(Control c, int index = 0) const { return (*this)(c, index).caption; }

    // Whether a click on the control reaches the rules: a stick or a button, shown and enabled.
    bool clickable(Control c, int index = 0) const;
    // Whether a line of the prize lists is marked as drawn.
    bool prizeMarked(int line) const { return (*this)(Control::Lblchance, line).textColour == Red; }

    // The board's drawing beneath the controls.
    std::bitset<stickCount> mainHeads;      // black heads above the board sticks
    std::bitset<bonusStickCount> bonusHeads; // black heads above the bonus sticks
    std::optional<StickClass> resultHead;   // the head of the drawn stick
    Colour back = FormGrey;                 // the surface's colour

    // The same screen with what cannot be seen left out: a hidden control shows nothing of its
    // caption or colours.
    Screen seen() const;

    bool operator==(const Screen &) const = default;

private:
    friend class RecordedWindow;
    ControlState &at(Control c, int index);

    std::array<std::vector<ControlState>, controlKinds> controls;
};

// The window as the rules see it: each call is written into the record, then passed on to the
// window that shows it.
class RecordedWindow final : public Window {
public:
    explicit RecordedWindow(Window &shown) : shown(shown) {}

    const Screen &record() const { return screen; }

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
    void beep(int times) override { shown.beep(times); }
    void silence() override { shown.silence(); }
    double nextRandom() override { return shown.nextRandom(); }
    void setTimer(bool on) override { shown.setTimer(on); }
    void quit() override { shown.quit(); }

private:
    void wipe();

    Window &shown;
    Screen screen;
};

// A window whose controls are nowhere but in the rules' record: it sets none of them. The odds
// tool's headless window and the rules tests' fake are such windows.
class UnseenWindow : public Window {
public:
    void setVisible(Control, int, bool) override {}
    void setEnabled(Control, int, bool) override {}
    void setCaption(Control, int, std::string_view) override {}
    void setTextColour(Control, int, Colour) override {}
    void setBackColour(Control, int, Colour) override {}
    void setTop(Control, int, int) override {}
};

} // namespace strawlot
