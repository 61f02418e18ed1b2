// A click the screen does not offer changes nothing: in every phase, on every stick and button that
// is hidden or disabled there, whether it comes through the click switch or straight to its handler.
#include "ControlTable.h"
#include "Phases.h"
#include "Table.h"

#include <gtest/gtest.h>

using namespace strawlot;
using namespace strawlot::test;

namespace {

// Each click handler of the rules, called as a window or a script that trusts nobody would call it.
struct Handler {
    Control c;
    void (*call)(Game &, int index);
};

const Handler handlers[] = {
    {Control::Pictikku, [](Game &g, int i) { g.Pictikku_Click(i); }},
    {Control::Picbtikku, [](Game &g, int i) { g.Picbtikku_Click(i); }},
    {Control::Picvedettylyhyt, [](Game &g, int) { g.Picvedettylyhyt_Click(); }},
    {Control::Picvedettykeski, [](Game &g, int) { g.Picvedettykeski_Click(); }},
    {Control::Picvedettypitka, [](Game &g, int) { g.Picvedettypitka_Click(); }},
    {Control::Picvedettyxl, [](Game &g, int) { g.Picvedettyxl_Click(); }},
    {Control::Cmdjatko, [](Game &g, int) { g.Cmdjatko_Click(); }},
    {Control::Cmdfinal, [](Game &g, int) { g.Cmdfinal_Click(); }},
};

// Everything a click could change: the state, the screen, the chance taken, the sounds.
struct Snapshot {
    GameState state;
    Screen screen;
    int randomsTaken;
    size_t beeps;
    size_t drawn;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const Table &t)
{
    return {t.s(), t.screen(), t.w.randomsTaken, t.w.beeps.size(), t.w.log.size()};
}

} // namespace

TEST(Clicks, OnAHiddenOrDisabledControlChangeNothingAndTakeNoChance)
{
    for (const Phase &phase : phases) {
        SCOPED_TRACE(phase.name);
        int refused = 0;
        for (const Handler &h : handlers) {
            for (int i = 0; i < controlCount(h.c); ++i) {
                Table t;
                phase.reach(t);
                if (t.screen().clickable(h.c, i))
                    continue;
                SCOPED_TRACE("control " + std::to_string(static_cast<int>(h.c)) + "[" + std::to_string(i) + "]");
                ++refused;
                const Snapshot before = snapshot(t);
                EXPECT_FALSE(t.game.click(h.c, i));
                EXPECT_TRUE(snapshot(t) == before) << "through the click switch";
                h.call(t.game, i);
                EXPECT_TRUE(snapshot(t) == before) << "straight to the handler";
            }
        }
        EXPECT_GT(refused, 0); // every phase hides or disables some stick or button
    }
}

TEST(Clicks, OutsideAnArrayOrOnAControlThatTakesNoneReachNoHandler)
{
    Table t;
    t.start();
    const Snapshot before = snapshot(t);
    for (auto [c, i] : {std::pair{Control::Pictikku, -1}, std::pair{Control::Pictikku, stickCount},
                        std::pair{Control::Picbtikku, bonusStickCount}, std::pair{Control::Lblohje, 0},
                        std::pair{Control::Line2, 0}, std::pair{Control::mnusound, 0}})
        EXPECT_FALSE(t.game.click(c, i)) << static_cast<int>(c) << "[" << i << "]";
    t.game.Pictikku_Click(-1);
    t.game.Pictikku_Click(stickCount);
    EXPECT_TRUE(snapshot(t) == before);
}

TEST(Clicks, ASpentGroupsStickStillTakesItsClickAndOneValue)
{
    Table t;
    t.start();
    for (int n = 0; n < drawsPerGroup; ++n) {
        t.pull(12, StickClass::Middle);
        ASSERT_TRUE(t.clickDrawnStick());
    }
    ASSERT_TRUE(t.screen().clickable(Control::Pictikku, 13));
    const int taken = t.w.randomsTaken;
    EXPECT_TRUE(t.game.click(Control::Pictikku, 13));
    EXPECT_EQ(t.w.randomsTaken, taken + 1);
    EXPECT_EQ(t.s().drawsLeft[3], 0);
    for (int i = 0; i < stickCount; ++i)
        EXPECT_TRUE(t.screen().clickable(Control::Pictikku, i)) << i;
}

TEST(ControlTable, EveryControlHasARowOfItsOwnAndStartsTheRecord)
{
    const Screen fresh;
    for (int k = 0; k < controlKinds; ++k) {
        const auto c = static_cast<Control>(k);
        const ControlRow &row = rowOf(c);
        ASSERT_EQ(row.id, c) << k;
        EXPECT_TRUE(row.areas.empty() || static_cast<int>(row.areas.size()) == controlCount(c)) << k;
        for (int i = 0; i < controlCount(c); ++i) {
            EXPECT_EQ(fresh.visible(c, i), row.visible) << k << "[" << i << "]";
            EXPECT_EQ(fresh.caption(c, i), row.text(i)) << k << "[" << i << "]";
        }
    }
    EXPECT_EQ(rowOf(Control::mnusound).kind, Kind::MenuItem);
    EXPECT_EQ(fresh.caption(Control::mnusound), "Sounds on");
}
