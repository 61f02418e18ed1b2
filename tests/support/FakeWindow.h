// A window for the rules tests: it records every call in plain data, so a test can describe the screen.
#pragma once

#include "Control.h"
#include "Game.h"
#include "Invariants.h"
#include "Window.h"

#include <array>
#include <bitset>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace strawlot::test {

struct ControlState {
    bool visible = false;
    bool enabled = true;
    std::string caption;
    Colour textColour = Black;
    Colour backColour = BoardGrey;
    int top = 0;
    bool operator==(const ControlState &) const = default;
};

class FakeWindow : public Window {
public:
    FakeWindow()
    {
        for (int k = 0; k < controlKinds; ++k)
            controls[k].resize(controlCount(static_cast<Control>(k)));
        // What is visible when the window is created.
        for (Control c : {Control::Lblquellum, Control::Lblwritten, Control::Pictitle1, Control::Pictitle2,
                          Control::Pictitle3, Control::Picviiva, Control::Line1, Control::Line2})
            for (auto &ctl : at(c))
                ctl.visible = true;
        at(Control::Lblhi)[0].caption = " 100000";
        at(Control::mnusound)[0].caption = "Sounds on";
        at(Control::Lblquellum)[0].textColour = Green;
        at(Control::Lblwritten)[0].textColour = Green;
    }

    // ---- what the screen shows ----
    std::vector<ControlState> &at(Control c) { return controls[static_cast<int>(c)]; }
    const ControlState &operator()(Control c, int index = 0) const { return controls[static_cast<int>(c)][index]; }
    bool visible(Control c, int index = 0) const { return (*this)(c, index).visible; }
    bool enabled(Control c, int index = 0) const { return (*this)(c, index).enabled; }
    const std::string &caption(Control c, int index = 0) const { return (*this)(c, index).caption; }

    std::bitset<16> mainHeads;            // black heads above the board sticks
    std::bitset<14> bonusHeads;           // black heads above the bonus sticks
    std::optional<StickClass> resultHead; // the head of the drawn stick
    Colour formBack = FormGrey;
    bool timerOn = false;
    int quits = 0;
    int silences = 0;
    std::vector<int> beeps;               // one entry per run, the number of beeps in it
    std::vector<std::string> log;         // drawing operations in order, for tests of order

    // ---- chance ----
    std::deque<double> script;            // values nextRandom() hands out, in order
    int randomsTaken = 0;
    bool scriptRanOut = false;
    void willDraw(std::initializer_list<double> values) { script.insert(script.end(), values); }

    // ---- Window ----
    void setVisible(Control c, int i, bool v) override { at(c).at(i).visible = v; }
    void setEnabled(Control c, int i, bool e) override { at(c).at(i).enabled = e; }
    void setCaption(Control c, int i, std::string_view t) override { at(c).at(i).caption = std::string(t); }
    void setTextColour(Control c, int i, Colour col) override { at(c).at(i).textColour = col; }
    void setBackColour(Control c, int i, Colour col) override { at(c).at(i).backColour = col; }
    void setTop(Control c, int i, int top) override { at(c).at(i).top = top; }
    void setFormBackColour(Colour col) override
    {
        formBack = col;
        wipe();
        log.push_back("formBack");
    }

    void paintMainHeads(Colour col) override
    {
        if (col == Black)
            mainHeads.set();
        else
            mainHeads.reset();
        log.push_back(col == Black ? "paintMainHeads(black)" : "paintMainHeads(grey)");
    }
    void eraseMainHead(int i) override
    {
        mainHeads.reset(static_cast<size_t>(i));
        log.push_back("eraseMainHead(" + std::to_string(i) + ")");
    }
    void paintBonusHeads() override
    {
        bonusHeads.set();
        log.push_back("paintBonusHeads");
    }
    void eraseBonusHead(int i) override
    {
        bonusHeads.reset(static_cast<size_t>(i));
        log.push_back("eraseBonusHead(" + std::to_string(i) + ")");
    }
    void paintResultHead(StickClass c) override
    {
        resultHead = c;
        log.push_back("paintResultHead");
    }
    void clearResultHeads() override
    {
        resultHead.reset();
        log.push_back("clearResultHeads");
    }
    void clearBonusHeads() override
    {
        bonusHeads.reset();
        log.push_back("clearBonusHeads");
    }
    void clearSurface() override
    {
        wipe();
        log.push_back("clearSurface");
    }

    void beep(int times) override
    {
        beeps.push_back(times);
        screenAtBeep = screen();
    }
    void silence() override { ++silences; }
    double nextRandom() override
    {
        ++randomsTaken;
        if (script.empty()) {
            scriptRanOut = true;
            return 0.0;
        }
        const double r = script.front();
        script.pop_front();
        return r;
    }
    void setTimer(bool on) override { timerOn = on; }
    void quit() override { ++quits; }

    // Everything but the chance script and the counters: what a player could tell apart.
    struct Screen {
        std::array<std::vector<ControlState>, controlKinds> controls;
        std::bitset<16> mainHeads;
        std::bitset<14> bonusHeads;
        std::optional<StickClass> resultHead;
        Colour formBack;
        bool operator==(const Screen &) const = default;
    };
    Screen screen() const { return {controls, mainHeads, bonusHeads, resultHead, formBack}; }
    std::optional<Screen> screenAtBeep; // the screen as it stood when the last run was asked for
    // Only what can be seen: a hidden control shows nothing of its caption or colours.
    Screen seen() const
    {
        Screen v = screen();
        for (auto &kind : v.controls)
            for (auto &ctl : kind)
                if (!ctl.visible)
                    ctl = ControlState{};
        return v;
    }

    // The screen as the invariant checker reads it.
    invariants::ScreenView view() const
    {
        invariants::ScreenView v;
        for (int k = 0; k < controlKinds; ++k)
            for (const ControlState &c : controls[k])
                v.controls[k].push_back({c.visible, c.enabled, c.caption});
        v.mainHeads = mainHeads;
        v.bonusHeads = bonusHeads;
        if (resultHead)
            v.resultHeads.set(static_cast<size_t>(*resultHead));
        v.back = formBack;
        return v;
    }

private:
    void wipe()
    {
        mainHeads.reset();
        bonusHeads.reset();
        resultHead.reset();
    }

    std::array<std::vector<ControlState>, controlKinds> controls;
};


} // namespace strawlot::test
