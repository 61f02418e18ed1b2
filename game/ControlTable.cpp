// The window's controls as one table, row by row in stacking order from the bottom.
#include "ControlTable.h"

#include "GameState.h"
#include "Number.h"
#include "Scoring.h"

#include <algorithm>
#include <array>

namespace strawlot {

Area lineArea(int x1, int y1, int x2, int y2)
{
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    return {left, top, std::max(x1, x2) - left + 1, std::max(y1, y2) - top + 1};
}

const std::string &ControlRow::text(int index) const
{
    static const std::string none;
    if (texts.empty())
        return none;
    return texts.size() == 1 ? texts.front() : texts.at(static_cast<size_t>(index));
}

namespace {

std::vector<Area> row(int left, int step, int top, int width, int height, int count)
{
    std::vector<Area> areas;
    for (int i = 0; i < count; ++i)
        areas.push_back({left + step * i, top, width, height});
    return areas;
}

std::vector<Area> at(std::initializer_list<int> lefts, int top, int width, int height)
{
    std::vector<Area> areas;
    for (int left : lefts)
        areas.push_back({left, top, width, height});
    return areas;
}

std::vector<Area> one(int left, int top, int width, int height) { return {{left, top, width, height}}; }

std::vector<Area> line1()
{
    std::vector<Area> r = {lineArea(40, 320, 40, 400), lineArea(280, 320, 280, 400), lineArea(760, 320, 760, 400)};
    for (int y = 320; y <= 400; y += 16)
        r.push_back(lineArea(760, y, 40, y));
    return r;
}

std::vector<Area> line2()
{
    std::vector<Area> r;
    for (int x : {40, 184, 328, 472, 616, 760})
        r.push_back(lineArea(x, 176, x, 304));
    for (int x : {112, 256, 400, 544, 688})
        r.push_back(lineArea(x, 272, x, 304));
    for (int y : {304, 288, 272, 192, 176})
        r.push_back(lineArea(40, y, 760, y));
    return r;
}

std::vector<Area> line3()
{
    return {lineArea(184, 176, 616, 176), lineArea(184, 192, 616, 192), lineArea(184, 304, 616, 304),
            lineArea(184, 176, 184, 304), lineArea(400, 176, 400, 304), lineArea(616, 176, 616, 304)};
}

std::vector<Area> chanceAreas()
{
    std::vector<Area> r = {{8, 120, 97, 17}};
    for (int i = 1; i <= valueSticks; ++i)
        r.push_back({8, 128 + 16 * i, 97, 17});
    for (int top : {120, 144, 160, 176, 192})
        r.push_back({696, top, 97, 17});
    return r;
}

std::vector<std::string> chanceTexts()
{
    std::vector<std::string> t = {"Chances to win:"};
    for (int step = 0; step < valueSticks; ++step)
        t.push_back(std::to_string((lowestBonus + bonusStep * step) / 1000) + " 000 pts");
    t.insert(t.end(), {"Chances to win:", "Double bonus", "Half bonus", "Normal bonus", "Free game-stick"});
    return t;
}

// Under each group, what a LONG and a SHORT stick give: "+10" and "-1" in the first, "DOUBLE"
// where a long stick doubles the points.
std::vector<std::string> legendTexts(bool worth)
{
    std::vector<std::string> t;
    for (int g = 0; g < groupCount; ++g)
        for (bool isLong : {true, false}) {
            const Award &award = legendAward(g, isLong);
            if (!worth)
                t.push_back(isLong ? "LONG" : "SHORT");
            else if (award.op == Award::Add)
                t.push_back((award.amount > 0 ? "+" : "") + std::to_string(award.amount));
            else
                t.push_back("DOUBLE");
        }
    return t;
}

std::vector<Area> bonusStickAreas()
{
    std::vector<Area> r = row(216, 16, 256, 9, 49, valueSticks);
    for (int left : {480, 496, 512, 528})
        r.push_back({left, 256, 9, 49});
    return r;
}

std::vector<ControlRow> build()
{
    using C = Control;
    const auto L = Kind::Label;
    const auto S = Kind::Stick;
    const auto I = Kind::Image;
    const auto grey = BoardGrey;
    const std::string version = STRAWLOT_VERSION;
    return {
        // labels
        {C::Lblstrawlot, L, one(8, 8, 785, 81), {"STRAWLOT"}, Yellow, grey},
        {C::Lblohje, L, one(184, 128, 433, 17), {"DRAW ANY MATCHSTICK YOU WANT!"}, White, grey},
        {C::Lblbonus1, L, one(184, 176, 217, 17), {"BONUSSTICK 1"}, Black, grey},
        {C::Lblbonus2, L, one(400, 176, 217, 17), {"BONUSSTICK 2"}, Black, grey},
        {C::Lbltotal, L, one(696, 224, 97, 17), {"Total bonus:"}, White, grey},
        {C::Lbltb, L, one(696, 240, 97, 17), {}, White, grey},
        {C::Lblpointsots, L, one(40, 320, 241, 17), {"POINTS FROM THIS ROUND"}, Black, grey},
        {C::Lblearlots, L, one(40, 336, 241, 17), {"POINTS FROM EARLIER ROUNDS"}, Black, grey},
        {C::Lblrnroots, L, one(40, 352, 241, 17), {"ROUND NUMBER"}, Black, grey},
        {C::Lblhiots, L, one(40, 368, 241, 17), {"HI-SCORE"}, Black, grey},
        {C::Lblfreeots, L, one(40, 384, 241, 17), {"FREE GAME STICKS"}, Black, grey},
        {C::Lblpoints, L, one(280, 320, 481, 17), {number(0)}, Black, grey},
        {C::Lblearl, L, one(280, 336, 481, 17), {number(0)}, Black, grey},
        {C::Lblround, L, one(280, 352, 481, 17), {number(1)}, Black, grey},
        {C::Lblhi, L, one(280, 368, 481, 17), {number(startHiScore)}, Black, grey},
        {C::Lblfree, L, one(280, 384, 481, 17), {number(0)}, Black, grey},
        {C::Lblquellum, L, one(40, 416, 129, 25), {"Strawlot " + version}, Green, grey, true},
        {C::Lblwritten, L, one(536, 416, 225, 25), {"Made with C++ and Qt"}, Green, grey, true},
        {C::Lblleft, L, row(40, 144, 176, 145, 17, groupCount), {std::to_string(drawsPerGroup)}, Black, grey},
        {C::Lbllong, L, row(40, 72, 272, 73, 17, controlCount(C::Lbllong)), legendTexts(false), Black, grey},
        {C::Lblplus, L, row(40, 72, 288, 73, 17, controlCount(C::Lblplus)), legendTexts(true), Black, grey},
        {C::Lblchance, L, chanceAreas(), chanceTexts(), White, grey},
        // lines lie above the labels whose edges they run along
        {C::Line1, Kind::Line, line1(), {}, Yellow, {}, true},
        {C::Line2, Kind::Line, line2(), {}, Yellow, {}, true},
        {C::Line3, Kind::Line, line3(), {}, Yellow, {}, false},
        // pictures and buttons lie above both
        {C::Pictitle1, I, one(112, 8, 545, 102), {}, Yellow, {}, true},
        {C::Pictitle2, I, one(152, 16, 537, 102), {}, Yellow, {}, true},
        {C::Pictitle3, I, one(208, 24, 420, 102), {}, Yellow, {}, true},
        {C::Picviiva, I, one(656, 48, 59, 19), {}, Yellow, {}, true},
        {C::Picvedettyxl, S, one(48, 112, 713, 9), {}, Yellow},
        {C::Picvedettypitka, S, one(192, 112, 425, 9), {}, Yellow},
        {C::Picvedettykeski, S, one(264, 112, 281, 9), {}, Yellow},
        {C::Picvedettylyhyt, S, one(336, 112, 137, 9), {}, Yellow},
        {C::Pictikku, S, at({60, 84, 108, 132, 156, 216, 240, 264, 288, 372, 396, 420, 528, 552, 672, 696}, 224, 9, 49), {},
         Yellow},
        {C::Picbtikku, S, bonusStickAreas(), {}, Yellow},
        {C::Cmdfinal, Kind::Button, one(320, 152, 161, 21), {"CONTINUE!"}, Black},
        {C::Cmdjatko, Kind::Button, one(696, 272, 97, 33), {""}, Black, LightGrey},
        // the File menu's item whose caption the rules change
        {C::mnusound, Kind::MenuItem, {}, {"Sounds on"}, Black},
    };
}

} // namespace

const std::vector<ControlRow> &controlTable()
{
    static const std::vector<ControlRow> table = build();
    return table;
}

const ControlRow &rowOf(Control c)
{
    // Built once: the table has a row for every control, in the order of the Control names.
    static const std::array<const ControlRow *, controlKinds> rows = [] {
        std::array<const ControlRow *, controlKinds> r{};
        for (const ControlRow &row : controlTable())
            r[static_cast<size_t>(row.id)] = &row;
        return r;
    }();
    return *rows[static_cast<size_t>(c)];
}

} // namespace strawlot
