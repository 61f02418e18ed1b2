// The record of what the window shows, kept as the rules set it.
#include "Screen.h"

#include "ControlTable.h"

namespace strawlot {

Screen::Screen()
{
    for (const ControlRow &row : controlTable()) {
        auto &states = controls[static_cast<size_t>(row.id)];
        states.resize(static_cast<size_t>(controlCount(row.id)));
        for (int i = 0; i < controlCount(row.id); ++i) {
            ControlState &s = states[static_cast<size_t>(i)];
            s.visible = row.visible;
            s.caption = row.text(i);
            s.textColour = row.colour;
            s.backColour = row.back.value_or(BoardGrey);
            s.top = row.areas.empty() ? 0 : row.areas[static_cast<size_t>(i)].top;
        }
    }
}

const ControlState &Screen::operator()(Control c, int index) const
{
    return controls[static_cast<size_t>(c)].at(static_cast<size_t>(index));
}

ControlState &Screen::at(Control c, int index) { return controls[static_cast<size_t>(c)].at(static_cast<size_t>(index)); }

bool Screen::clickable(Control c, int index) const
{
    if (index < 0 || index >= controlCount(c) || !takesClicks(rowOf(c).kind))
        return false;
    const ControlState &s = (*this)(c, index);
    return s.visible && s.enabled;
}

Screen Screen::seen() const
{
    Screen v = *this;
    for (auto &kind : v.controls)
        for (ControlState &s : kind)
            if (!s.visible)
                s = ControlState{};
    return v;
}

void RecordedWindow::setVisible(Control c, int index, bool visible)
{
    screen.at(c, index).visible = visible;
    shown.setVisible(c, index, visible);
}

void RecordedWindow::setEnabled(Control c, int index, bool enabled)
{
    screen.at(c, index).enabled = enabled;
    shown.setEnabled(c, index, enabled);
}

void RecordedWindow::setCaption(Control c, int index, std::string_view text)
{
    screen.at(c, index).caption = text;
    shown.setCaption(c, index, text);
}

void RecordedWindow::setTextColour(Control c, int index, Colour colour)
{
    screen.at(c, index).textColour = colour;
    shown.setTextColour(c, index, colour);
}

void RecordedWindow::setBackColour(Control c, int index, Colour colour)
{
    screen.at(c, index).backColour = colour;
    shown.setBackColour(c, index, colour);
}

void RecordedWindow::setTop(Control c, int index, int top)
{
    screen.at(c, index).top = top;
    shown.setTop(c, index, top);
}

// Painting the surface anew, or clearing it, erases every drawing on it.
void RecordedWindow::wipe()
{
    screen.mainHeads.reset();
    screen.bonusHeads.reset();
    screen.resultHead.reset();
}

void RecordedWindow::setFormBackColour(Colour colour)
{
    screen.back = colour;
    wipe();
    shown.setFormBackColour(colour);
}

void RecordedWindow::paintMainHeads(Colour colour)
{
    // Black paints the heads; any other colour paints them over.
    if (colour == Black)
        screen.mainHeads.set();
    else
        screen.mainHeads.reset();
    shown.paintMainHeads(colour);
}

void RecordedWindow::eraseMainHead(int stick)
{
    if (stick >= 0 && stick < stickCount)
        screen.mainHeads.reset(static_cast<size_t>(stick));
    shown.eraseMainHead(stick);
}

void RecordedWindow::paintBonusHeads()
{
    screen.bonusHeads.set();
    shown.paintBonusHeads();
}

void RecordedWindow::eraseBonusHead(int stick)
{
    if (stick >= 0 && stick < bonusStickCount)
        screen.bonusHeads.reset(static_cast<size_t>(stick));
    shown.eraseBonusHead(stick);
}

void RecordedWindow::paintResultHead(StickClass c)
{
    screen.resultHead = c;
    shown.paintResultHead(c);
}

void RecordedWindow::clearResultHeads()
{
    screen.resultHead.reset();
    shown.clearResultHeads();
}

void RecordedWindow::clearBonusHeads()
{
    screen.bonusHeads.reset();
    shown.clearBonusHeads();
}

void RecordedWindow::clearSurface()
{
    wipe();
    shown.clearSurface();
}

} // namespace strawlot
