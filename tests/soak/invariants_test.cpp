// The invariant checker itself: quiet through honest play, and loud at each kind of broken screen or step.
#include "Invariants.h"
#include "Table.h"

#include <gtest/gtest.h>

#include <functional>

using namespace strawlot;
using namespace strawlot::test;
using namespace strawlot::invariants;

namespace {

// A table whose every move goes past a checker, which must stay quiet.
struct Walk {
    Table t;
    Checker checker;

    Walk() { quiet("start-up"); }

    void quiet(const char *after)
    {
        const std::vector<std::string> faults = checker.check(view(t.screen()), t.s());
        for (const std::string &f : faults)
            ADD_FAILURE() << "after " << after << ": " << f;
    }
    void start()
    {
        t.start();
        quiet("start");
    }
    void draw(int stick, StickClass c)
    {
        t.pull(stick, c);
        quiet("a draw");
    }
    void acknowledge()
    {
        ASSERT_TRUE(t.clickDrawnStick());
        quiet("acknowledging");
    }
    void round(StickClass c)
    {
        for (int g = 0; g < 5; ++g)
            for (int n = 0; n < drawsPerGroup; ++n) {
                draw(groupFirst[g] + n % groupSize[g], c);
                acknowledge();
            }
    }
    void pickBonus(int stick, double r)
    {
        t.w.willDraw({r});
        ASSERT_TRUE(t.clickBonusStick(stick));
        quiet("a bonus pick");
    }
    void verdict()
    {
        ASSERT_TRUE(t.clickVerdict());
        quiet("the verdict");
    }
    void carryOn()
    {
        ASSERT_TRUE(t.clickContinue());
        quiet("continue");
    }
};

void drawing(Walk &w)
{
    w.start();
    w.draw(3, StickClass::Long);
    w.acknowledge();
}
void result(Walk &w)
{
    w.start();
    w.draw(12, StickClass::Xl);
}
void bonusHalfPicked(Walk &w)
{
    w.start();
    w.round(StickClass::Middle);
    w.pickBonus(11, 0.6);
}
void settledToLose(Walk &w)
{
    w.start();
    w.round(StickClass::Short);
    w.pickBonus(2, 0.3);
    w.pickBonus(13, 0.6);
}
void nextRound(Walk &w)
{
    w.start();
    w.round(StickClass::Xl);
    w.pickBonus(0, 0.1);
    w.pickBonus(10, 0.6);
    w.verdict();
}
void gameOver(Walk &w)
{
    settledToLose(w);
    w.verdict();
}

// The last screen and state of an honest walk, broken in one way.
struct Case {
    const char *broken;
    void (*reach)(Walk &);
    std::function<void(ScreenView &, GameState &)> tamper;
    const char *complaint;
};

const Case cases[] = {
    {"a board stick left enabled while a result shows", result,
     [](ScreenView &v, GameState &) { v.controls[int(Control::Pictikku)][0].enabled = true; }, "no phase"},
    {"two drawn sticks", result,
     [](ScreenView &v, GameState &) { v.controls[int(Control::Picvedettylyhyt)][0].visible = true; }, "no phase"},
    {"the title's credits hidden", gameOver,
     [](ScreenView &v, GameState &) { v.controls[int(Control::Lblwritten)][0].visible = false; }, "no phase"},
    {"CONTINUE! greyed out", gameOver,
     [](ScreenView &v, GameState &) { v.controls[int(Control::Cmdfinal)][0].enabled = false; }, "disabled"},
    {"the drawn stick's head left behind", drawing,
     [](ScreenView &v, GameState &) { v.resultHeads.set(int(StickClass::Long)); }, "drawn-stick heads"},
    {"the picked stick's head not erased", result, [](ScreenView &v, GameState &) { v.mainHeads.set(12); },
     "board heads"},
    {"a picked bonus stick's head not erased", bonusHalfPicked,
     [](ScreenView &v, GameState &) { v.bonusHeads.set(11); }, "bonus heads"},
    {"a smear on the surface", drawing, [](ScreenView &v, GameState &) { v.strayBlack = 4; }, "black pixels"},
    {"the board in the title's colour", nextRound, [](ScreenView &v, GameState &) { v.back = TitleBrown; },
     "surface colour"},
    {"two class flags", result, [](ScreenView &, GameState &s) { s.isMiddle = 1; }, "class flag"},
    {"a flag that disagrees with the picture", result,
     [](ScreenView &, GameState &s) { s.isXl = 0, s.isLong = 1; }, "picture with flags"},
    {"a draw left to a spent board", drawing, [](ScreenView &, GameState &s) { s.drawsLeft = {0, 0, 0, 0, 0}; },
     "after fifty draws"},
    {"draws left rising within a round", drawing, [](ScreenView &v, GameState &s) {
         s.drawsLeft[0] = 10;
         v.controls[int(Control::Lblleft)][0].caption = " 10";
     }, "went up"},
    {"the bonus round before fifty draws", bonusHalfPicked, [](ScreenView &, GameState &s) { s.drawsLeft[2] = 1; },
     "draws made"},
    {"draws left beyond ten", drawing, [](ScreenView &, GameState &s) { s.drawsLeft[4] = 11; }, "draws left"},
    {"points that wrapped at 32 bits", nextRound,
     [](ScreenView &v, GameState &) { v.controls[int(Control::Lblearl)][0].caption = "-2147483000"; }, "reads"},
    {"final points short of a digit", gameOver,
     [](ScreenView &v, GameState &) { v.controls[int(Control::Lblohje)][0].caption.pop_back(); }, "FINAL POINTS"},
    {"free sticks below zero", settledToLose, [](ScreenView &, GameState &s) { s.freeSticks = -1; },
     "free sticks negative"},
    {"a game lost with a free stick in hand", settledToLose, [](ScreenView &, GameState &s) { s.freeSticks = 1; },
     "free stick left"},
    {"the hi-score moving mid-game", drawing, [](ScreenView &v, GameState &s) {
         s.hiScore += 1;
         v.controls[int(Control::Lblhi)][0].caption = shownNumber(s.hiScore);
     }, "hi-score moved"},
    {"the hi-score caption out of step", nextRound,
     [](ScreenView &v, GameState &) { v.controls[int(Control::Lblhi)][0].caption = " 99999"; }, "HI-SCORE"},
    {"round points moving without a draw", bonusHalfPicked, [](ScreenView &v, GameState &s) {
         s.roundPoints += 5;
         v.controls[int(Control::Lblpoints)][0].caption = shownNumber(s.roundPoints);
     }, "without a draw"},
};

} // namespace

TEST(Invariants, StayQuietThroughHonestPlay)
{
    for (void (*reach)(Walk &) : {drawing, result, bonusHalfPicked, settledToLose, nextRound, gameOver}) {
        Walk w;
        reach(w);
    }
    Walk w;
    gameOver(w);
    w.carryOn();
    w.start();
    EXPECT_EQ(w.checker.tally().games, 2);
    EXPECT_EQ(w.checker.tally().bonusRounds, 1);
    EXPECT_EQ(w.checker.tally().gameOvers, 1);
    EXPECT_EQ(w.checker.tally().titles, 1);
    for (long long seen : w.checker.tally().sawPhase)
        EXPECT_GT(seen, 0);
}

TEST(Invariants, CatchEachKindOfBrokenScreenOrStep)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.broken);
        Walk w;
        c.reach(w);
        ScreenView v = view(w.t.screen());
        GameState s = w.t.s();
        c.tamper(v, s);
        // The checker saw the honest step before, so the step rules have something to compare.
        const std::vector<std::string> faults = w.checker.check(v, s);
        std::string all;
        for (const std::string &f : faults)
            all += f + "\n";
        EXPECT_NE(all.find(c.complaint), std::string::npos) << all;
    }
}
