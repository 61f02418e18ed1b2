// How the game meets the desktop session it runs in: what it keeps out of its process, the names a
// dock matches it by, and where its window opens.
#pragma once

class QWidget;

namespace strawlot::ui {

// Called before the QApplication is made. Keeps GTK's accessibility bridge out of the process,
// unless the session asks for it by name, so that a screen reader finds one application, the
// game's own.
void prepareProcess();

// Called once the QApplication exists: the game's name (the X11 window class, "strawlot"), its
// desktop id (the Wayland app id, "io.github.strawlot.Strawlot"), its version and its style.
void presentApplication();

// Opens the window centred on its screen's available area; one larger than that area has its
// top-left corner, and so its menu, on the area.
void placeOnScreen(QWidget &window);

} // namespace strawlot::ui
