// One game session, wired in one place.
#include "Session.h"

#include "access/Keyboard.h"
#include "access/ScreenReader.h"

#include <QAction>

namespace strawlot::ui {

Session::Session() : owned(std::make_unique<Frmstrawlot>()), binding(*owned), rules(binding)
{
    Frmstrawlot &f = *owned;
    // Before any control is made, for a screen reader may ask about one as soon as it is.
    exposeToAssistiveTechnology(f, rules);
    giveMenuKeys(f.menuBar(), f.fileMenu());
    f.handClicksTo([this](Control c, int index) { rules.click(c, index); });
    binding.handTicksTo(rules);
    QObject::connect(f.startAction(), &QAction::triggered, &f, [this] { start(); });
    QObject::connect(f.soundAction(), &QAction::triggered, &f, [this] { rules.mnusound_Click(); });
    QObject::connect(f.quitAction(), &QAction::triggered, &f, [this] { rules.mnuend_Click(); });
}

Session::~Session() { withdrawFromAssistiveTechnology(*owned); }

// "Start": every control made, the sounds a game needs loading, then the rules lay out the board,
// and keyboard play (made at the first game) puts the focus on it.
void Session::start()
{
    owned->makeEveryControl();
    owned->beeper().gameStarts();
    rules.mnustart_Click();
    if (!keys)
        keys = new Keyboard(*owned, rules);
    keys->afterStart();
}

} // namespace strawlot::ui
