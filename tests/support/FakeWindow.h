// A window for the rules tests: what the rules record of the screen, and every other call in plain data.
#pragma once

#include "Control.h"
#include "Game.h"
#include "Invariants.h"
#include "Screen.h"
#include "Window.h"

#include <array>
#include <bitset>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace strawlot::test {

// The window under the rules' record: it keeps what the record does not (the order of the drawing
// operations, the sounds, the chance handed out, the timer, quitting). What the screen shows is
// the rules' own record, Game::screen().
class FakeWindow : public UnseenWindow {
public:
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

    // The rules' record, read when a run of beeps is asked for.
    const Screen *record = nullptr;
    std::optional<Screen> screenAtBeep; // the screen as it stood when the last run was asked for

    // ---- Window ----
    void setFormBackColour(Colour) override { log.push_back("formBack"); }
    void paintMainHeads(Colour col) override
    {
        log.push_back(col == Black ? "paintMainHeads(black)" : "paintMainHeads(grey)");
    }
    void eraseMainHead(int i) override { log.push_back("eraseMainHead(" + std::to_string(i) + ")"); }
    void paintBonusHeads() override { log.push_back("paintBonusHeads"); }
    void eraseBonusHead(int i) override { log.push_back("eraseBonusHead(" + std::to_string(i) + ")"); }
    void paintResultHead(StickClass) override { log.push_back("paintResultHead"); }
    void clearResultHeads() override { log.push_back("clearResultHeads"); }
    void clearBonusHeads() override { log.push_back("clearBonusHeads"); }
    void clearSurface() override { log.push_back("clearSurface"); }

    void beep(int times) override
    {
        beeps.push_back(times);
        if (record)
            screenAtBeep = *record;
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
};

// The screen as the invariant checker reads it.
inline invariants::ScreenView view(const Screen &screen)
{
    invariants::ScreenView v;
    for (int k = 0; k < controlKinds; ++k)
        for (int i = 0; i < controlCount(static_cast<Control>(k)); ++i) {
            const ControlState &c = screen(static_cast<Control>(k), i);
            v.controls[k].push_back({c.visible, c.enabled, c.caption});
        }
    v.mainHeads = screen.mainHeads;
    v.bonusHeads = screen.bonusHeads;
    if (screen.resultHead)
        v.resultHeads.set(static_cast<size_t>(*screen.resultHead));
    v.back = screen.back;
    return v;
}

} // namespace strawlot::test
