// What the rules need of the game window: controls, the board's drawing, sound, chance, time, quitting.
#pragma once

#include "Colour.h"
#include "Control.h"
#include "StickClass.h"

#include <string_view>

namespace strawlot {

class Window {
public:
    virtual ~Window() = default;

    // Controls, addressed by name and array index (0 for a single control).
    virtual void setVisible(Control c, int index, bool visible) = 0;
    virtual void setEnabled(Control c, int index, bool enabled) = 0;
    virtual void setCaption(Control c, int index, std::string_view text) = 0;
    virtual void setTextColour(Control c, int index, Colour colour) = 0;
    virtual void setBackColour(Control c, int index, Colour colour) = 0;
    virtual void setTop(Control c, int index, int top) = 0;
    // Repaints the whole drawing surface in the colour, erasing every drawing on it.
    virtual void setFormBackColour(Colour colour) = 0;

    // The board's drawing on the window surface, beneath every control.
    virtual void paintMainHeads(Colour colour) = 0;
    virtual void eraseMainHead(int stick) = 0;
    virtual void paintBonusHeads() = 0;
    virtual void eraseBonusHead(int stick) = 0;
    virtual void paintResultHead(StickClass c) = 0;
    virtual void clearResultHeads() = 0;
    virtual void clearBonusHeads() = 0;
    virtual void clearSurface() = 0;

    // A run of beeps back to back; a new run replaces one still sounding.
    virtual void beep(int times) = 0;
    // Stops a run still sounding.
    virtual void silence() = 0;
    // A uniform value in [0, 1).
    virtual double nextRandom() = 0;
    // The title screen's stirring timer.
    virtual void setTimer(bool on) = 0;
    // Ends the program at once.
    virtual void quit() = 0;
};

} // namespace strawlot
