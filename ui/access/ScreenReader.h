// What a screen reader hears of the game window: names that say what the window shows, made when asked.
#pragma once

#include "Control.h"

#include <QString>

class QWidget;

namespace strawlot {
class Game;
}

namespace strawlot::ui {

class Frmstrawlot;

// Lets assistive technology see the controls of `form`: the controls a click reaches are push
// buttons with a press action, the labels that show a figure say what it counts, and the title
// pictures read as one title. Nothing is built until a tool asks. Every name is told by the rules'
// record of the screen and by the game's state, never read back from a widget.
void exposeToAssistiveTechnology(Frmstrawlot &form, const Game &game);
void withdrawFromAssistiveTechnology(const Frmstrawlot &form);

// Tells a listening tool which names and descriptions of the window's controls a handler changed,
// so that it never speaks an old one; does nothing while no tool listens.
void announceChangedNames(const QWidget *window);

// The name and the description a control has now, counted from 1.
QString accessibleName(const Game &game, Control c, int index);
QString accessibleDescription(const Game &game, Control c, int index);

} // namespace strawlot::ui
