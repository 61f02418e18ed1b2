// Every phase of play a test may start from, each reached through the clicks a player makes.
#pragma once

#include "Table.h"

#include <functional>

namespace strawlot::test {

struct Phase {
    const char *name;
    std::function<void(Table &)> reach;
};

inline const Phase phases[] = {
    {"title screen", [](Table &) {}},
    {"drawing, mid-round",
     [](Table &t) {
         t.start();
         t.pull(3, StickClass::Long);
         t.clickDrawnStick();
         t.pull(14, StickClass::Short);
         t.clickDrawnStick();
     }},
    {"result shown",
     [](Table &t) {
         t.start();
         t.pull(7, StickClass::Xl);
     }},
    {"bonus round",
     [](Table &t) {
         t.start();
         t.playRound();
     }},
    {"bonus half picked",
     [](Table &t) {
         t.start();
         t.playRound();
         t.w.willDraw({0.95});
         t.clickBonusStick(4);
     }},
    {"settled",
     [](Table &t) {
         t.start();
         t.playRound(StickClass::Xl);
         t.settle(9, BonusKind::FreeGameStick);
     }},
    {"second round",
     [](Table &t) {
         t.start();
         t.playRound(StickClass::Xl);
         t.settle(0, BonusKind::HalfBonus);
         t.clickVerdict();
         t.pull(0, StickClass::Long);
     }},
    {"game over",
     [](Table &t) {
         t.start();
         t.playRound(StickClass::Short);
         t.settle(3, BonusKind::DoubleBonus);
         t.clickVerdict();
     }},
    {"title screen after a game",
     [](Table &t) {
         t.start();
         t.playRound(StickClass::Short);
         t.settle(3, BonusKind::DoubleBonus);
         t.clickVerdict();
         t.clickContinue();
     }},
};

} // namespace strawlot::test
