// The rules every screen of the game keeps, checked on a plain view that the fake and the real window both produce.
#pragma once

#include "Colour.h"
#include "Control.h"
#include "GameState.h"
#include "StickClass.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace strawlot::invariants {

// One control as the player sees it.
struct ControlView {
    bool visible = false;
    bool enabled = true;
    std::string caption;
    bool operator==(const ControlView &) const = default;
};

// The whole screen in plain data: every control, the black heads on the surface and its colour.
// The fake window fills it from its records, the real one from its widgets and surface pixels.
struct ScreenView {
    std::array<std::vector<ControlView>, controlKinds> controls;
    std::bitset<16> mainHeads;
    std::bitset<14> bonusHeads;
    std::bitset<4> resultHeads; // by StickClass
    // Black surface pixels that belong to no whole head: a head half erased, a smear, a stray dot.
    int strayBlack = 0;
    Colour back = FormGrey;

    const ControlView &operator()(Control c, int i = 0) const { return controls[static_cast<int>(c)].at(i); }
    bool operator==(const ScreenView &) const = default;
};

// The screens the game moves between, told apart by nothing but what is visible and enabled.
enum class Phase { Title, Drawing, Result, Bonus, Settled, GameOver };
inline constexpr int phaseCount = 6;

inline const char *phaseName(Phase p)
{
    static const char *const names[] = {"title", "drawing", "result", "bonus round", "settled", "game over"};
    return names[static_cast<int>(p)];
}

// How a label writes a number, written out again here rather than borrowed from the game, so that
// a caption that wrapped or lost digits cannot agree with a broken formatter.
inline std::string shownNumber(std::int64_t v)
{
    char text[32];
    std::snprintf(text, sizeof text, v < 0 ? "%" PRId64 : " %" PRId64, v);
    return text;
}

inline constexpr const char *drawPrompt = "DRAW ANY MATCHSTICK YOU WANT!";
inline constexpr const char *bonusPrompt = "DRAW ANY BONUSSTICK YOU WANT!";
inline constexpr const char *finalPointsPrefix = "FINAL POINTS : ";

namespace detail {

inline constexpr const char *classCaption[4] = {"SHORT STICK", "MIDDLE STICK", "LONG STICK", "XL STICK"};

enum class Want : std::uint8_t { Hidden, Shown, Own };
using Layout = std::array<Want, controlKinds>;

inline constexpr Control credits[] = {Control::Lblquellum, Control::Lblwritten};
inline constexpr Control titlePictures[] = {Control::Pictitle1, Control::Pictitle2, Control::Pictitle3, Control::Picviiva};
inline constexpr Control scoreboard[] = {Control::Lblpointsots, Control::Lblearlots, Control::Lblrnroots, Control::Lblhiots,
                                         Control::Lblfreeots,   Control::Lblpoints,  Control::Lblearl,    Control::Lblround,
                                         Control::Lblhi,        Control::Lblfree,    Control::Line1,      Control::Lblstrawlot};
inline constexpr Control board[] = {Control::Lblleft, Control::Lbllong, Control::Lblplus, Control::Line2};
inline constexpr Control bonusPanel[] = {Control::Lblbonus1, Control::Lblbonus2, Control::Line3, Control::Lblchance};
inline constexpr Control settlement[] = {Control::Lbltotal, Control::Lbltb, Control::Cmdjatko};

template <size_t N>
void set(Layout &l, const Control (&cs)[N], Want w)
{
    for (Control c : cs)
        l[static_cast<int>(c)] = w;
}

// Which controls each phase shows; Own marks the sticks, whose rule depends on the play.
inline Layout layoutOf(Phase p)
{
    Layout l;
    l.fill(Want::Hidden);
    l[static_cast<int>(Control::mnusound)] = Want::Own;
    set(l, credits, Want::Shown);
    switch (p) {
    case Phase::Title:
        set(l, titlePictures, Want::Shown);
        break;
    case Phase::Drawing:
    case Phase::Result:
        set(l, scoreboard, Want::Shown);
        set(l, board, Want::Shown);
        l[static_cast<int>(Control::Lblohje)] = Want::Shown;
        l[static_cast<int>(Control::Pictikku)] = Want::Own;
        if (p == Phase::Result)
            set(l, drawnSticks, Want::Own);
        break;
    case Phase::Bonus:
    case Phase::Settled:
        set(l, scoreboard, Want::Shown);
        set(l, bonusPanel, Want::Shown);
        l[static_cast<int>(Control::Picbtikku)] = Want::Own;
        if (p == Phase::Bonus)
            l[static_cast<int>(Control::Lblohje)] = Want::Shown;
        else
            set(l, settlement, Want::Shown);
        break;
    case Phase::GameOver:
        for (Control c : {Control::Lblstrawlot, Control::Lblohje, Control::Cmdfinal})
            l[static_cast<int>(c)] = Want::Shown;
        break;
    }
    return l;
}

// Sticks in [first, last]: all still there and enabled, or one taken and the rest disabled.
// Returns the taken one, -1 for none, or nullopt when neither holds.
inline std::optional<int> pickedAmong(const ScreenView &v, Control c, int first, int last)
{
    int taken = -1, hidden = 0, enabled = 0;
    for (int i = first; i <= last; ++i) {
        if (!v(c, i).visible) {
            taken = i;
            ++hidden;
        } else if (v(c, i).enabled) {
            ++enabled;
        }
    }
    const int count = last - first + 1;
    if (hidden == 0 && enabled == count)
        return -1;
    if (hidden == 1 && enabled == 0)
        return taken;
    return std::nullopt;
}

inline int visibleDrawnSticks(const ScreenView &v)
{
    int n = 0;
    for (Control c : drawnSticks)
        n += v(c).visible;
    return n;
}

// Whether a view is in phase p. With `why`, every reason it is not goes there; without, the
// first one ends the look, since most views are far from most phases.
inline bool inPhase(const ScreenView &v, Phase p, std::vector<std::string> *why = nullptr)
{
    bool ok = true;
    auto miss = [&](const std::string &what) {
        ok = false;
        if (why)
            why->push_back(what);
        return why == nullptr;
    };
    const Layout l = layoutOf(p);
    for (int k = 0; k < controlKinds; ++k) {
        if (l[k] == Want::Own)
            continue;
        const bool want = l[k] == Want::Shown;
        for (int i = 0; i < controlCount(static_cast<Control>(k)); ++i)
            if (v.controls[k].at(i).visible != want &&
                miss("control " + std::to_string(k) + "[" + std::to_string(i) + "] " + (want ? "hidden" : "visible")))
                return false;
    }
    if (p == Phase::Drawing || p == Phase::Result) {
        const auto picked = pickedAmong(v, Control::Pictikku, 0, 15);
        if (p == Phase::Drawing && picked != -1 && miss("board sticks not all shown and enabled"))
            return false;
        if (p == Phase::Result && (!picked || *picked < 0) &&
            miss("not exactly one board stick taken with the rest disabled"))
            return false;
        if (p == Phase::Result && visibleDrawnSticks(v) != 1 &&
            miss(std::to_string(visibleDrawnSticks(v)) + " drawn sticks visible"))
            return false;
    }
    if (p == Phase::Bonus || p == Phase::Settled) {
        const auto first = pickedAmong(v, Control::Picbtikku, 0, 9);
        const auto second = pickedAmong(v, Control::Picbtikku, 10, 13);
        if (!first || !second)
            miss("bonus sticks neither untouched nor picked once per choice");
        else if (p == Phase::Bonus && *first >= 0 && *second >= 0)
            miss("both bonus choices made");
        else if (p == Phase::Settled && (*first < 0 || *second < 0))
            miss("a bonus choice still open");
    }
    return ok;
}

struct Heads {
    std::bitset<16> main;
    std::bitset<14> bonus;
    std::bitset<4> result;
};

// The heads a phase shows: one above every stick still on the board, and the drawn stick's own.
inline Heads headsOf(const ScreenView &v, Phase p)
{
    Heads h;
    switch (p) {
    case Phase::Drawing:
    case Phase::Result:
        for (int i = 0; i < 16; ++i)
            h.main[i] = v(Control::Pictikku, i).visible;
        for (int c = 0; c < 4; ++c)
            h.result[c] = p == Phase::Result && v(drawnSticks[c]).visible;
        break;
    case Phase::Bonus:
    case Phase::Settled:
        for (int i = 0; i < 14; ++i)
            h.bonus[i] = v(Control::Picbtikku, i).visible;
        break;
    default:
        break;
    }
    return h;
}

inline bool fresh(const GameState &s)
{
    return s.roundNo == 1 && s.earlierPoints == 0 && s.roundPoints == 0 && s.freeSticks == 0 &&
           std::all_of(s.drawsLeft.begin(), s.drawsLeft.end(), [](int n) { return n == drawsPerGroup; });
}

inline int drawsMade(const GameState &s)
{
    int made = 0;
    for (int n : s.drawsLeft)
        made += drawsPerGroup - n;
    return made;
}

inline int flagsSet(const GameState &s) { return s.isShort + s.isMiddle + s.isLong + s.isXl; }

} // namespace detail

// The phases a view could be in: exactly one for every screen the game may show.
inline std::vector<Phase> phasesOf(const ScreenView &v)
{
    std::vector<Phase> out;
    for (int p = 0; p < phaseCount; ++p)
        if (detail::inPhase(v, static_cast<Phase>(p)))
            out.push_back(static_cast<Phase>(p));
    return out;
}

// How far the game has gone, as seen by a checker from its first view on.
struct Tally {
    long long checks = 0;
    long long games = 0;       // starts of a fresh game
    long long rounds = 0;      // rounds begun, the first of each game included
    long long results = 0;     // draws whose result was shown
    long long bonusRounds = 0;
    long long settlements = 0;
    long long gameOvers = 0;
    long long titles = 0;      // returns to the title screen through CONTINUE!
    long long sawPhase[phaseCount] = {};
};

// Checks each view on its own and against the one before it. Feed it every screen the play goes
// through, from any screen reached by play (not one set up through stateForTest).
class Checker {
public:
    // What is wrong with this view, empty when nothing is.
    std::vector<std::string> check(const ScreenView &v, const GameState &s)
    {
        using namespace detail;
        std::vector<std::string> bad;
        auto fail = [&bad](std::string what) { bad.push_back(std::move(what)); };
        ++counts.checks;

        const std::vector<Phase> phases = phasesOf(v);
        if (phases.size() != 1) {
            if (phases.empty()) {
                // Name the phase it came closest to, and what kept it out.
                Phase nearest = Phase::Title;
                size_t fewest = SIZE_MAX;
                std::vector<std::string> reasons;
                for (int p = 0; p < phaseCount; ++p) {
                    std::vector<std::string> r;
                    inPhase(v, static_cast<Phase>(p), &r);
                    if (r.size() < fewest)
                        fewest = r.size(), nearest = static_cast<Phase>(p), reasons = std::move(r);
                }
                std::string why;
                for (const std::string &m : reasons)
                    why += "; " + m;
                fail(std::string("the controls make no phase; nearest is ") + phaseName(nearest) + why);
            } else {
                fail("the controls make " + std::to_string(phases.size()) + " phases at once");
            }
            previous.reset();
            return bad;
        }
        const Phase p = phases.front();
        ++counts.sawPhase[static_cast<int>(p)];

        // Controls no rule ever disables stay enabled.
        for (int k = 0; k < controlKinds; ++k) {
            const auto c = static_cast<Control>(k);
            if (c == Control::Pictikku || c == Control::Picbtikku)
                continue;
            for (int i = 0; i < controlCount(c); ++i)
                if (!v.controls[k].at(i).enabled)
                    fail("control " + std::to_string(k) + "[" + std::to_string(i) + "] disabled");
        }

        // The surface: its colour and exactly the heads of the phase.
        const Heads want = headsOf(v, p);
        if (v.mainHeads != want.main)
            fail("board heads " + v.mainHeads.to_string() + ", want " + want.main.to_string());
        if (v.bonusHeads != want.bonus)
            fail("bonus heads " + v.bonusHeads.to_string() + ", want " + want.bonus.to_string());
        if (v.resultHeads != want.result)
            fail("drawn-stick heads " + v.resultHeads.to_string() + ", want " + want.result.to_string());
        if (v.strayBlack != 0)
            fail(std::to_string(v.strayBlack) + " black pixels outside whole heads");
        const Colour back = p == Phase::Title ? TitleBrown : BoardGrey;
        if (v.back != back)
            fail("surface colour " + std::to_string(v.back) + ", want " + std::to_string(back));

        // The state on its own.
        for (int g = 0; g < 5; ++g)
            if (s.drawsLeft[g] < 0 || s.drawsLeft[g] > drawsPerGroup)
                fail("group " + std::to_string(g) + " has " + std::to_string(s.drawsLeft[g]) + " draws left");
        for (int f : {s.isShort, s.isMiddle, s.isLong, s.isXl})
            if (f != 0 && f != 1)
                fail("a class flag holds " + std::to_string(f));
        if (flagsSet(s) > 1)
            fail("more than one class flag set");
        if (visibleDrawnSticks(v) > 1)
            fail("more than one drawn stick shown");
        if (s.freeSticks < 0)
            fail("free sticks negative: " + std::to_string(s.freeSticks));
        if (s.hiScore < startHiScore)
            fail("hi-score below the start: " + std::to_string(s.hiScore));
        if (v(Control::Lblhi).caption != shownNumber(s.hiScore))
            fail("HI-SCORE shows '" + v(Control::Lblhi).caption + "' for " + std::to_string(s.hiScore));
        if (v(Control::mnusound).caption != (s.soundOff ? "Sounds off" : "Sounds on"))
            fail("sound item reads '" + v(Control::mnusound).caption + "'");

        // What each phase says in words.
        auto expectCaption = [&](Control c, int i, const std::string &text) {
            if (v(c, i).caption != text)
                fail("control " + std::to_string(static_cast<int>(c)) + "[" + std::to_string(i) + "] reads '" +
                     v(c, i).caption + "', want '" + text + "'");
        };
        if (p != Phase::Title && p != Phase::GameOver) {
            expectCaption(Control::Lblpoints, 0, shownNumber(s.roundPoints));
            expectCaption(Control::Lblearl, 0, shownNumber(s.earlierPoints));
            expectCaption(Control::Lblround, 0, shownNumber(s.roundNo));
            if (s.roundNo < 1)
                fail("round number " + std::to_string(s.roundNo));
        }
        if (p == Phase::Drawing || p == Phase::Result || p == Phase::Bonus)
            expectCaption(Control::Lblfree, 0, shownNumber(s.freeSticks));
        if (p == Phase::Drawing || p == Phase::Result)
            for (int g = 0; g < 5; ++g)
                expectCaption(Control::Lblleft, g, shownNumber(s.drawsLeft[g]));
        if (p == Phase::Bonus || p == Phase::Settled)
            if (drawsMade(s) != 50)
                fail("the bonus round with " + std::to_string(drawsMade(s)) + " draws made");
        switch (p) {
        case Phase::Drawing:
            expectCaption(Control::Lblohje, 0, drawPrompt);
            if (drawsMade(s) >= 50)
                fail("the board still open after fifty draws");
            break;
        case Phase::Result: {
            int shown = 0;
            while (!v(drawnSticks[shown]).visible)
                ++shown;
            const int flags[4] = {s.isShort, s.isMiddle, s.isLong, s.isXl};
            if (flagsSet(s) != 1 || flags[shown] != 1)
                fail(std::string("the ") + classCaption[shown] + " picture with flags " + std::to_string(s.isShort) +
                     std::to_string(s.isMiddle) + std::to_string(s.isLong) + std::to_string(s.isXl));
            if (v(Control::Lblohje).caption.rfind(classCaption[shown], 0) != 0)
                fail("the " + std::string(classCaption[shown]) + " picture says '" + v(Control::Lblohje).caption + "'");
            if (s.picked < 0 || s.picked > 15 || v(Control::Pictikku, s.picked).visible)
                fail("the picked stick " + std::to_string(s.picked) + " still on the board");
            break;
        }
        case Phase::Bonus:
            expectCaption(Control::Lblohje, 0, bonusPrompt);
            break;
        case Phase::Settled:
            expectCaption(Control::Lbltb, 0, shownNumber(s.bonusTotal));
            expectCaption(Control::Cmdjatko, 0, s.nextRound == 1 ? "You get to the next round!" : "Game over!");
            if (s.bonusTotal <= s.roundPoints && s.nextRound != 1)
                fail("points " + std::to_string(s.roundPoints) + " beat the bonus " + std::to_string(s.bonusTotal) +
                     " and the game ends");
            if (s.nextRound == 0 && s.freeSticks != 0)
                fail("the game ends with a free stick left");
            break;
        case Phase::GameOver:
            expectCaption(Control::Lblohje, 0, finalPointsPrefix + shownNumber(s.earlierPoints));
            break;
        case Phase::Title:
            break;
        }

        if (previous)
            checkStep(previous->phase, previous->state, p, s, fail);
        previous = Seen{p, s};
        return bad;
    }

    std::optional<Phase> phase() const { return previous ? std::optional(previous->phase) : std::nullopt; }
    const Tally &tally() const { return counts; }

private:
    struct Seen {
        Phase phase;
        GameState state;
    };

    template <class Fail>
    void checkStep(Phase from, const GameState &was, Phase to, const GameState &s, Fail &fail)
    {
        using namespace detail;
        const auto step = std::string(phaseName(from)) + " -> " + phaseName(to) + ": ";

        // Start works from any screen and always lays out a fresh game.
        const bool started = to == Phase::Drawing && fresh(s) && !(from == Phase::Drawing && fresh(was));
        const bool nextRound = from == Phase::Settled && to == Phase::Drawing && !fresh(s);
        bool allowed = from == to || started;
        switch (from) {
        case Phase::Title: allowed |= to == Phase::Drawing; break;
        case Phase::Drawing: allowed |= to == Phase::Result; break;
        case Phase::Result: allowed |= to == Phase::Drawing || to == Phase::Bonus; break;
        case Phase::Bonus: allowed |= to == Phase::Settled; break;
        case Phase::Settled: allowed |= to == Phase::GameOver || nextRound; break;
        case Phase::GameOver: allowed |= to == Phase::Title; break;
        }
        if (!allowed)
            fail(step + "no move leads there");

        // The draws: never back within a round, one at a time, fifty to a round.
        bool rose = false;
        int fell = 0, fellGroup = -1;
        for (int g = 0; g < 5; ++g) {
            if (s.drawsLeft[g] > was.drawsLeft[g])
                rose = true;
            if (s.drawsLeft[g] < was.drawsLeft[g]) {
                fell += was.drawsLeft[g] - s.drawsLeft[g];
                fellGroup = g;
            }
        }
        const bool drew = from == Phase::Drawing && to == Phase::Result;
        if (rose && !started && !nextRound)
            fail(step + "draws left went up within a round");
        if (!started && !nextRound) {
            if (drew && (fell != 1 || fellGroup != groupOf(s.picked)))
                fail(step + "a draw from stick " + std::to_string(s.picked) + " took " + std::to_string(fell) +
                     " draws from group " + std::to_string(fellGroup));
            if (!drew && fell != 0)
                fail(step + std::to_string(fell) + " draws taken without a result");
        }
        if (drew)
            checkAward(was.roundPoints, s, step, fail);
        else if (!started && !nextRound && s.roundPoints != was.roundPoints)
            fail(step + "round points moved without a draw");

        // Points carried over, the round number and free sticks move only at the end of a round.
        const std::int64_t carried = was.earlierPoints + was.roundPoints + was.bonusTotal;
        if (nextRound) {
            if (was.nextRound != 1)
                fail(step + "a next round after a lost settlement");
            if (s.roundNo != was.roundNo + 1 || s.earlierPoints != carried || s.roundPoints != 0)
                fail(step + "the next round does not carry the points over");
        }
        if (from == Phase::Settled && to == Phase::GameOver && (was.nextRound != 0 || s.earlierPoints != carried))
            fail(step + "the final points are not the points carried over");
        if (!started && !nextRound && !(from == Phase::Settled && to == Phase::GameOver)) {
            if (s.earlierPoints != was.earlierPoints)
                fail(step + "earlier points moved");
            if (s.roundNo != was.roundNo)
                fail(step + "round number moved");
        }
        const int freeMoved = s.freeSticks - was.freeSticks;
        const bool settling = from == Phase::Bonus && to == Phase::Settled;
        if (!started && freeMoved != 0 && !(settling && freeMoved >= -1 && freeMoved <= 1))
            fail(step + "free sticks moved by " + std::to_string(freeMoved));

        // The hi-score only ever rises, and only through CONTINUE! at game over.
        if (from == Phase::GameOver && to == Phase::Title) {
            const std::int64_t hi = std::max(was.hiScore, was.earlierPoints);
            if (s.hiScore != hi)
                fail(step + "hi-score " + std::to_string(s.hiScore) + ", want " + std::to_string(hi));
        } else if (s.hiScore != was.hiScore) {
            fail(step + "hi-score moved from " + std::to_string(was.hiScore) + " to " + std::to_string(s.hiScore));
        }

        if (started) {
            ++counts.games;
            ++counts.rounds;
        }
        if (nextRound)
            ++counts.rounds;
        counts.results += drew;
        counts.bonusRounds += from == Phase::Result && to == Phase::Bonus;
        counts.settlements += from == Phase::Bonus && to == Phase::Settled;
        counts.gameOvers += from == Phase::Settled && to == Phase::GameOver;
        counts.titles += from == Phase::GameOver && to == Phase::Title;
    }

    // The sign of what a draw does: short costs, middle leaves, long and extra long never cost.
    template <class Fail>
    static void checkAward(std::int64_t before, const GameState &s, const std::string &step, Fail &fail)
    {
        const std::int64_t after = s.roundPoints;
        const bool ok = s.isShort ? after < before
                        : s.isMiddle ? after == before
                                     : (before < 0 || after >= before);
        if (!ok)
            fail(step + "a draw took the round points from " + std::to_string(before) + " to " + std::to_string(after));
    }

    std::optional<Seen> previous;
    Tally counts;
};

} // namespace strawlot::invariants
