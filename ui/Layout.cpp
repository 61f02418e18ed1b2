// The window's controls as one table, row by row in stacking order from the bottom.
#include "Layout.h"

#include <array>

namespace strawlot::ui {

// Orders the two endpoints into top-left and bottom-right corners, so a line may be given in
// either direction. For example, (760, 320, 40, 320) becomes the rect from (40, 320) to (760,
// 320), 721 by 1 pixel.
QRect lineRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

namespace {

// Makes `count` equal rects, each `step` pixels right of the previous one. For example, row(40,
// 144, …) puts lefts at 40, 184, 328 and so on, the same x values as line2's column lines.
std::vector<QRect> row(int left, int step, int top, int width, int height, int count)
{
    std::vector<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects.emplace_back(left + step * i, top, width, height);
    return rects;
}

// Makes equal rects at the listed lefts, for controls spaced unevenly.
std::vector<QRect> at(std::initializer_list<int> lefts, int top, int width, int height)
{
    std::vector<QRect> rects;
    for (int left : lefts)
        rects.emplace_back(left, top, width, height);
    return rects;
}

std::vector<QRect> one(int left, int top, int width, int height) { return {QRect(left, top, width, height)}; }

// Frames the score table: verticals at 40, 280 and 760, and horizontals every 16 pixels from 320
// to 400 (six of them). This matches the 16-pixel spacing of the score labels.
std::vector<QRect> line1()
{
    std::vector<QRect> r = {lineRect(40, 320, 40, 400), lineRect(280, 320, 280, 400), lineRect(760, 320, 760, 400)};
    for (int y = 320; y <= 400; y += 16)
        r.push_back(lineRect(760, y, 40, y));
    return r;
}

// Frames the groups of the draw area: six full-height verticals 144 apart, and shorter verticals
// halfway between them that split the LONG/SHORT and points rows. The horizontals run across the
// whole width at five heights.
std::vector<QRect> line2()
{
    std::vector<QRect> r;
    for (int x : {40, 184, 328, 472, 616, 760})
        r.push_back(lineRect(x, 176, x, 304));
    for (int x : {112, 256, 400, 544, 688})
        r.push_back(lineRect(x, 272, x, 304));
    for (int y : {304, 288, 272, 192, 176})
        r.push_back(lineRect(40, y, 760, y));
    return r;
}

// Frames the two bonus-stick labels, which meet at x = 400.
std::vector<QRect> line3()
{
    return {lineRect(184, 176, 616, 176), lineRect(184, 192, 616, 192), lineRect(184, 304, 616, 304),
            lineRect(184, 176, 184, 304), lineRect(400, 176, 400, 304), lineRect(616, 176, 616, 304)};
}

// A heading at 120, then one row per value stick from 144 down in steps of 16, then five rows on
// the right. The count, 1 + valueSticks + 5, must equal chanceTexts()' count, because pick()
// indexes the texts by rect.
std::vector<QRect> chanceRects()
{
    std::vector<QRect> r = {QRect(8, 120, 97, 17)};
    for (int i = 1; i <= valueSticks; ++i)
        r.emplace_back(8, 128 + 16 * i, 97, 17);
    for (int top : {120, 144, 160, 176, 192})
        r.emplace_back(696, top, 97, 17);
    return r;
}

std::vector<QString> chanceTexts()
{
    std::vector<QString> t = {QStringLiteral("Chances to win:")};
    for (int step = 0; step < valueSticks; ++step)
        t.push_back(QStringLiteral("%1 000 pts").arg((lowestBonus + bonusStep * step) / 1000));
    t.insert(t.end(), {QStringLiteral("Chances to win:"), QStringLiteral("Double bonus"), QStringLiteral("Half bonus"),
                       QStringLiteral("Normal bonus"), QStringLiteral("Free game-stick")});
    return t;
}

// The value sticks come first, 16 apart from 216, then four more from 480. Each left is 4 less
// than its head's x in BoardGeometry's bonusHeadX.
std::vector<QRect> bonusStickRects()
{
    std::vector<QRect> r = row(216, 16, 256, 9, 49, valueSticks);
    for (int left : {480, 496, 512, 528})
        r.emplace_back(left, 256, 9, 49);
    return r;
}

// Rows are listed bottom-up: labels, then lines, then pictures and buttons, and buildControls
// makes them in this order. Every Control needs exactly one row, because rowOf looks rows up by
// id.
std::vector<ControlRow> build()
{
    using C = Control;
    const auto L = Kind::Label;
    const auto S = Kind::Stick;
    const auto I = Kind::Image;
    const auto centre = Qt::AlignHCenter;
    const auto grey = BoardGrey;
    // Joined into the credits label's text below.
    const QString version = QStringLiteral(STRAWLOT_VERSION);
    return {
        // labels
        {C::Lblstrawlot, L, one(8, 8, 785, 81), {"STRAWLOT"}, Yellow, grey, Face::Title},
        {C::Lblohje, L, one(184, 128, 433, 17), {"DRAW ANY MATCHSTICK YOU WANT!"}, White, grey, Face::Small, centre},
        {C::Lblbonus1, L, one(184, 176, 217, 17), {"BONUSSTICK 1"}, Black, grey, Face::Small, centre},
        {C::Lblbonus2, L, one(400, 176, 217, 17), {"BONUSSTICK 2"}, Black, grey, Face::Small, centre},
        {C::Lbltotal, L, one(696, 224, 97, 17), {"Total bonus:"}, White, grey, Face::Default},
        {C::Lbltb, L, one(696, 240, 97, 17), {}, White, grey, Face::Default},
        {C::Lblpointsots, L, one(40, 320, 241, 17), {"POINTS FROM THIS ROUND"}, Black, grey},
        {C::Lblearlots, L, one(40, 336, 241, 17), {"POINTS FROM EARLIER ROUNDS"}, Black, grey},
        {C::Lblrnroots, L, one(40, 352, 241, 17), {"ROUND NUMBER"}, Black, grey},
        {C::Lblhiots, L, one(40, 368, 241, 17), {"HI-SCORE"}, Black, grey},
        {C::Lblfreeots, L, one(40, 384, 241, 17), {"FREE GAME STICKS"}, Black, grey},
        {C::Lblpoints, L, one(280, 320, 481, 17), {" 0"}, Black, grey},
        {C::Lblearl, L, one(280, 336, 481, 17), {" 0"}, Black, grey},
        {C::Lblround, L, one(280, 352, 481, 17), {" 1"}, Black, grey},
        {C::Lblhi, L, one(280, 368, 481, 17), {" 100000"}, Black, grey},
        {C::Lblfree, L, one(280, 384, 481, 17), {" 0"}, Black, grey},
        {C::Lblquellum, L, one(40, 416, 129, 25), {"Strawlot " + version}, Green, grey, Face::Credits, centre, true},
        {C::Lblwritten, L, one(536, 416, 225, 25), {"Made with C++ and Qt"}, Green, grey, Face::Credits, centre, true},
        {C::Lblleft, L, row(40, 144, 176, 145, 17, groupCount), {"10"}, Black, grey, Face::Small, centre},
        {C::Lbllong, L, row(40, 72, 272, 73, 17, controlCount(C::Lbllong)),
         {"LONG", "SHORT", "LONG", "SHORT", "LONG", "SHORT", "LONG", "SHORT", "LONG", "SHORT"}, Black, grey, Face::Small,
         centre},
        {C::Lblplus, L, row(40, 72, 288, 73, 17, controlCount(C::Lblplus)), {"+10", "-1", "+8", "-2", "+6", "-3", "+4", "-4", "DOUBLE", "-10"},
         Black, grey, Face::Small, centre},
        {C::Lblchance, L, chanceRects(), chanceTexts(), White, grey, Face::Default},
        // lines lie above the labels whose edges they run along
        {C::Line1, Kind::Line, line1(), {}, Yellow, {}, Face::Default, {}, true},
        {C::Line2, Kind::Line, line2(), {}, Yellow, {}, Face::Default, {}, true},
        {C::Line3, Kind::Line, line3(), {}, Yellow, {}, Face::Default, {}, false},
        // pictures and buttons lie above both
        {C::Pictitle1, I, one(112, 8, 545, 102), {}, Yellow, {}, Face::Default, {}, true, ":/images/title1.png"},
        {C::Pictitle2, I, one(152, 16, 537, 102), {}, Yellow, {}, Face::Default, {}, true, ":/images/title2.png"},
        {C::Pictitle3, I, one(208, 24, 420, 102), {}, Yellow, {}, Face::Default, {}, true, ":/images/title3.png"},
        {C::Picviiva, I, one(656, 48, 59, 19), {}, Yellow, {}, Face::Default, {}, true, ":/images/viiva.png"},
        {C::Picvedettyxl, S, one(48, 112, 713, 9), {}, Yellow, {}, Face::Default, {}, false},
        {C::Picvedettypitka, S, one(192, 112, 425, 9), {}, Yellow, {}, Face::Default, {}, false},
        {C::Picvedettykeski, S, one(264, 112, 281, 9), {}, Yellow, {}, Face::Default, {}, false},
        {C::Picvedettylyhyt, S, one(336, 112, 137, 9), {}, Yellow, {}, Face::Default, {}, false},
        {C::Pictikku, S, at({60, 84, 108, 132, 156, 216, 240, 264, 288, 372, 396, 420, 528, 552, 672, 696}, 224, 9, 49), {},
         Yellow, {}, Face::Default, {}, false},
        {C::Picbtikku, S, bonusStickRects(), {}, Yellow, {}, Face::Default, {}, false},
        {C::Cmdfinal, Kind::Button, one(320, 152, 161, 21), {"CONTINUE!"}, Black, {}, Face::Small, centre},
        {C::Cmdjatko, Kind::Button, one(696, 272, 97, 33), {""}, Black, LightGrey, Face::Default, centre},
    };
}

} // namespace

// Built on the first call, and never changed afterwards, so references and pointers into it, such
// as those rowOf keeps, stay valid for the program's life.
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

// Lists the image paths in table order and skips rows without one. A path used by two rows would
// appear twice.
QStringList pictureFiles()
{
    QStringList files;
    for (const ControlRow &row : controlTable())
        if (!row.image.isEmpty())
            files.append(row.image);
    return files;
}

} // namespace strawlot::ui
