// Where the match heads sit, read from the sticks of the control table.
#include "Heads.h"

#include "ControlTable.h"

namespace strawlot::ui {

namespace {

constexpr int headInset = 4;

Point uprightHead(Control sticks, int index)
{
    const Area &stick = rowOf(sticks).areas.at(static_cast<size_t>(index));
    return {stick.left + headInset, stick.top - headInset};
}

// One pixel beyond the disc on every side, and `below` rows under its centre.
Rect cover(Point head, int below)
{
    constexpr int reach = headRadius + 1;
    return {head.x - reach, head.y - reach, head.x + reach, head.y + below};
}

} // namespace

Point mainHead(int stick) { return uprightHead(Control::Pictikku, stick); }

Point bonusHead(int stick) { return uprightHead(Control::Picbtikku, stick); }

Point resultHead(StickClass c)
{
    const Area &stick = rowOf(drawnStick(c)).areas.front();
    return {stick.left - headInset, stick.top + headInset};
}

// A board head's cover reaches one row further down, into the top of its stick.
Rect mainHeadCover(int stick) { return cover(mainHead(stick), headRadius + 2); }

Rect bonusHeadCover(int stick) { return cover(bonusHead(stick), headRadius + 1); }

} // namespace strawlot::ui
