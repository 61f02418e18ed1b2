// While the application connects to its display, a display that cannot be opened ends the game with one line and status 1.
#pragma once

namespace strawlot::app {

// Qt ends a program whose display cannot be opened (no DISPLAY or WAYLAND_DISPLAY, or no server
// answering there) with abort(), a core dump and a screenful of advice about platform plugins.
// While one of these lives, that end is one line on standard error and exit status 1 instead. What
// Qt says meanwhile is held back; once the display is open, done() lets it out as Qt would have.
class DisplayOpening {
public:
    DisplayOpening();
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;

    void done();
};

} // namespace strawlot::app
