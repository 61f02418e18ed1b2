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

Rect cover(Point head, int below) { return {head.x - 6, head.y - 6, head.x + 6, head.y + below}; }

} // namespace

Point mainHead(int stick) { return uprightHead(Control::Pictikku, stick); }

Point bonusHead(int stick) { return uprightHead(Control::Picbtikku, stick); }

Point resultHead(StickClass c)
{
    const Area &stick = rowOf(drawnStick(c)).areas.front();
    return {stick.left - headInset, stick.top + headInset};
}

// A board head's cover reaches one row further down, into the top of its stick.
Rect mainHeadCover(int stick) { return cover(mainHead(stick), 7); }

Rect bonusHeadCover(int stick) { return cover(bonusHead(stick), 6); }

} // namespace strawlot::ui
