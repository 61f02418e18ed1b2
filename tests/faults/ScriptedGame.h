// A whole game on the real window as a list of steps, each a player's click with the chance it needs, for the fault tests.
#pragma once

#include "Chance.h"
#include "WindowFixture.h"
#include "WindowView.h"

#include <QAction>
#include <QApplication>

#include <functional>
#include <vector>

namespace strawlot::test {

struct Step {
    QString what;
    std::function<void(RealWindow &)> make;
};

// Start, fifty draws through every class and every stick, the bonus round, game over, CONTINUE!
// The last group draws no long sticks, so the points stay short of the bonus and the game ends.
inline std::vector<Step> wholeGame()
{
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("start"), [](RealWindow &w) { w->startAction()->trigger(); }});
    const StickClass cycle[] = {StickClass::Xl, StickClass::Short, StickClass::Middle, StickClass::Long};
    for (int g = 0; g < 5; ++g)
        for (int n = 0; n < drawsPerGroup; ++n) {
            const int stick = groupFirst[g] + n % groupSize[g];
            const StickClass c = g < 4 ? cycle[(n + g) % 4] : n % 2 ? StickClass::Middle : StickClass::Short;
            steps.push_back({QStringLiteral("draw stick %1").arg(stick), [stick, c](RealWindow &w) {
                                 const auto chance = chanceFor(stick, c);
                                 w.script.insert(w.script.end(), chance.begin(), chance.end());
                                 w.click(Control::Pictikku, stick);
                             }});
            steps.push_back({QStringLiteral("acknowledge"), [](RealWindow &w) { w.acknowledge(); }});
        }
    steps.push_back({QStringLiteral("bonus stick 1"), [](RealWindow &w) {
                         w.script.push_back(0.35);
                         w.click(Control::Picbtikku, 6);
                     }});
    steps.push_back({QStringLiteral("bonus stick 2"), [](RealWindow &w) {
                         w.script.push_back(0.3);
                         w.click(Control::Picbtikku, 12);
                     }});
    steps.push_back({QStringLiteral("verdict"), [](RealWindow &w) { w.click(Control::Cmdjatko); }});
    steps.push_back({QStringLiteral("continue"), [](RealWindow &w) { w.click(Control::Cmdfinal); }});
    return steps;
}

// Everything a player can see of the window but the menu: its controls and its client area.
struct Seen {
    invariants::ScreenView view;
    QImage pixels;
};

// The checker's complaints on one line each, for a failure message.
inline QString joined(const std::vector<std::string> &faults)
{
    QString all;
    for (const std::string &f : faults)
        all += QStringLiteral("\n  ") + QString::fromStdString(f);
    return all;
}

inline Seen seen(const RealWindow &w)
{
    invariants::ScreenView v = viewOf(*w.w);
    // The menu's caption is the one thing a sound switch is meant to change.
    v.controls[static_cast<int>(Control::mnusound)].clear();
    return {std::move(v), w.grab()};
}

// What would tell a player the window with sound from the one without after a step, or a rule
// either broke, or a window more than the two games opened (a message box); empty when nothing.
inline QString soundShows(const RealWindow &loud, const RealWindow &quiet, invariants::Checker &rules)
{
    const Seen a = seen(loud), b = seen(quiet);
    if (!(a.view == b.view))
        return QStringLiteral("the controls differ");
    if (a.pixels != b.pixels)
        return QStringLiteral("the pixels differ");
    if (const auto faults = rules.check(viewOf(*loud.w), loud.rules.state()); !faults.empty())
        return QStringLiteral("a rule broke") + joined(faults);
    int windows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        windows += top->isVisible();
    if (windows != 2)
        return QStringLiteral("%1 windows open").arg(windows);
    return {};
}

} // namespace strawlot::test
