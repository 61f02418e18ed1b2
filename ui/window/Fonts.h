// The game's typefaces.
#pragma once

#include "Looks.h"

#include <QFont>

namespace strawlot::ui {

// The game's heavy italic in the face's size, or for Face::Default the small interface font it names.
QFont fontFor(Face face);

} // namespace strawlot::ui
