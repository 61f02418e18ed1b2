// A game on the fake window, with the moves a player makes, each with the chance it needs.
#pragma once

#include "Chance.h"
#include "FakeWindow.h"
#include "Game.h"

#include <stdexcept>

namespace strawlot::test {

// Clicks go through the rules' own click switch, which, like the real window, delivers nothing to
// a control that is hidden or disabled.
struct Table {
    FakeWindow w;
    Game game{w};

    Table()
    {
        w.record = &game.screen();
        game.Form_Load();
    }
    const GameState &s() const { return game.state(); }
    const Screen &screen() const { return game.screen(); }

    void start() { game.mnustart_Click(); }

    bool clickable(Control c, int i = 0) const { return screen().clickable(c, i); }

    // Each returns whether the click reached a handler.
    bool clickStick(int i) { return game.click(Control::Pictikku, i); }
    bool clickBonusStick(int i) { return game.click(Control::Picbtikku, i); }
    bool clickDrawnStick()
    {
        for (Control c : drawnSticks)
            if (game.click(c))
                return true;
        return false;
    }
    bool clickVerdict() { return game.click(Control::Cmdjatko); }
    bool clickContinue() { return game.click(Control::Cmdfinal); }

    // Pulls board stick `stick` with the values that make its class `c`.
    void pull(int stick, StickClass c)
    {
        const int g = groupOf(stick);
        const int before = s().drawsLeft[g];
        const auto chance = chanceFor(stick, c);
        w.script.insert(w.script.end(), chance.begin(), chance.end());
        if (!clickStick(stick) || s().drawsLeft[g] != before - 1)
            throw std::logic_error("stick " + std::to_string(stick) + " was not drawn");
    }

    // Pulls and acknowledges, until every group is spent; the last acknowledgement opens the bonus.
    void playRound(StickClass c = StickClass::Middle)
    {
        for (int g = 0; g < 5; ++g)
            while (s().drawsLeft[g] > 0) {
                pull(groupFirst[g], c);
                clickDrawnStick();
            }
    }

    // Picks bonus stick 1 (value 11000 + 1000 × valueStep) and bonus stick 2 (kind), in that order.
    void settle(int valueStep, BonusKind kind, int firstStick = 0, int secondStick = 10)
    {
        w.willDraw({(valueStep + 0.5) / 10});
        if (!clickBonusStick(firstStick))
            throw std::logic_error("bonus stick " + std::to_string(firstStick) + " was not picked");
        w.willDraw({(static_cast<int>(kind) + 0.5) / 4});
        if (!clickBonusStick(secondStick))
            throw std::logic_error("bonus stick " + std::to_string(secondStick) + " was not picked");
    }

    // A whole round that ends with roundPoints at `points`, settled with the given bonus.
    void playRoundScoring(std::int64_t points, int valueStep, BonusKind kind)
    {
        playRound();
        game.stateForTest().roundPoints = points;
        settle(valueStep, kind);
    }
};

} // namespace strawlot::test
