// The game's typefaces.
#pragma once

#include "Layout.h"

#include <QFont>

namespace strawlot::ui {

// The game's heavy italic in the face's size, or the toolkit's small interface font.
QFont fontFor(Face face);

} // namespace strawlot::ui
