// One game session: the form, the rules' window on it, the rules, and keyboard play, wired in one place.
#pragma once

#include "Game.h"
#include "window/Binding.h"
#include "window/Frmstrawlot.h"

#include <memory>

namespace strawlot::ui {

class Keyboard;

// Owns the form, the Binding the rules act on and the rules, and hands every event to its handler
// in one fixed order: the controls are made, the sound gets ready, the rules run, then keyboard
// play follows (it listens to the form's `handled` signal, and to "Start" through start()).
// Construction runs nothing of the rules: call load() once chance and the clock are in place.
class Session {
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // The rules' load handler: the title screen.
    void load() { rules.Form_Load(); }

    Frmstrawlot &form() { return *owned; }
    Binding &window() { return binding; }
    Game &game() { return rules; }
    const Game &game() const { return rules; }
    // Keyboard play, from the first "Start" on; nullptr before it.
    Keyboard *keyboard() const { return keys; }

private:
    void start();

    std::unique_ptr<Frmstrawlot> owned;
    Binding binding;
    Game rules;
    Keyboard *keys = nullptr; // the form owns it
};

} // namespace strawlot::ui
