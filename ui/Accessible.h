// What a screen reader hears of the game window: names that say what the window shows, made when asked.
#pragma once

#include "Control.h"

#include <QString>

#include <functional>

class QWidget;

namespace strawlot::ui {

// The four pictures of a drawn stick, one per class; one at a time shows, after a draw.
constexpr bool isDrawnStick(Control c)
{
    return c == Control::Picvedettyxl || c == Control::Picvedettypitka || c == Control::Picvedettykeski
           || c == Control::Picvedettylyhyt;
}

// Finds a control of the window by name and array index; nullptr for none.
using ControlLookup = std::function<QWidget *(Control, int)>;

// Lets assistive technology see the controls of `window`: the controls a click reaches are push
// buttons with a press action, the labels that show a figure say what it counts, and the title
// pictures read as one title. Nothing is built until a tool asks. `control` finds a control,
// making it if need be; `made` only among those made already.
void exposeToAssistiveTechnology(QWidget *window, ControlLookup control, ControlLookup made);
void withdrawFromAssistiveTechnology(QWidget *window);

// Tells a listening tool which names and descriptions of the window's controls a handler changed,
// so that it never speaks an old one; does nothing while no tool listens.
void announceChangedNames(QWidget *window);

// The name and the description a control has now, read from what the window shows, counted from 1.
QString accessibleName(const ControlLookup &control, Control c, int index);
QString accessibleDescription(const ControlLookup &control, Control c, int index);

} // namespace strawlot::ui
