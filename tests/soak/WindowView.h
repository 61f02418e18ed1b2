// The real game window read back as the invariant checker's plain view: widgets for controls, pixels for heads.
#pragma once

#include "window/Frmstrawlot.h"
#include "Invariants.h"

namespace strawlot::test {

// Visible means "not hidden within the window", so a minimized or hidden window reads the same
// as a shown one. A head counts only when every pixel of its disc is black; anything else black
// on the surface goes to strayBlack.
invariants::ScreenView viewOf(ui::Frmstrawlot &window);

} // namespace strawlot::test
