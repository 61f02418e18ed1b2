// The game's Window on Qt's widgets.
#include "GameWindow.h"

#include "Frmstrawlot.h"
#include "Game.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace strawlot::ui {

// Every tick of tmr1 calls Tmr1_Timer. `rules` is captured by reference, so it must outlive the
// timer's handler.
void GameWindow::handTicksTo(Game &rules)
{
    tmr1.onTick([&rules] { rules.Tmr1_Timer(); });
}

void GameWindow::setVisible(Control c, int index, bool visible) { form.setShown(c, index, visible); }

void GameWindow::setEnabled(Control c, int index, bool enabled)
{
    // A control that control() cannot find is silently skipped.
    if (QWidget *w = form.control(c, index))
        w->setEnabled(enabled);
}

// The UTF-8 bytes are read with an explicit length, so `text` need not be null-terminated. A menu
// action, if one exists for `c`, takes precedence over widgets; widgets other than labels and
// buttons ignore the caption.
void GameWindow::setCaption(Control c, int index, std::string_view text)
{
    const QString caption = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (QAction *item = form.action(c)) {
        item->setText(caption);
        return;
    }
    QWidget *w = form.control(c, index);
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(caption);
    else if (auto *button = qobject_cast<QPushButton *>(w))
        button->setText(caption);
}

void GameWindow::setPaletteColour(Control c, int index, QPalette::ColorRole role, Colour colour)
{
    if (QWidget *w = form.control(c, index)) {
        // Copies the palette, replaces the one role and sets it back, so the widget's other
        // colours stay.
        QPalette p = w->palette();
        p.setColor(role, QColor(toRgb(colour)));
        w->setPalette(p);
    }
}

void GameWindow::setTextColour(Control c, int index, Colour colour)
{
    setPaletteColour(c, index, QPalette::WindowText, colour);
}

// The Window role shows on labels because make() turns on auto-fill for them.
void GameWindow::setBackColour(Control c, int index, Colour colour)
{
    setPaletteColour(c, index, QPalette::Window, colour);
}

void GameWindow::setTop(Control c, int index, int top)
{
    // Only the vertical position changes; the x position and size stay.
    if (QWidget *w = form.control(c, index))
        w->move(w->x(), top);
}

void GameWindow::setFormBackColour(Colour colour) { form.surface()->setBackground(colour); }
void GameWindow::paintMainHeads(Colour colour) { form.surface()->paintMainHeads(colour); }
void GameWindow::eraseMainHead(int stick) { form.surface()->eraseMainHead(stick); }
void GameWindow::paintBonusHeads() { form.surface()->paintBonusHeads(); }
void GameWindow::eraseBonusHead(int stick) { form.surface()->eraseBonusHead(stick); }
void GameWindow::paintResultHead(StickClass c) { form.surface()->paintResultHead(c); }
void GameWindow::clearResultHeads() { form.surface()->clearResultHeads(); }
void GameWindow::clearBonusHeads() { form.surface()->clearBonusHeads(); }
void GameWindow::clearSurface() { form.surface()->clear(); }
void GameWindow::beep(int times) { form.beeper().play(times); }
void GameWindow::silence() { form.beeper().stop(); }

double GameWindow::nextRandom()
{
    tmr1.catchUp();
    // A test can install randomSource, and it then replaces the built-in generator.
    return randomSource ? randomSource() : random.next();
}

void GameWindow::setTimer(bool on)
{
    if (on)
        tmr1.switchOn();
    else
        tmr1.switchOff();
}

void GameWindow::quit()
{
    // Stopping the beeper first ends any run, so finished() is emitted while the window still
    // exists.
    form.beeper().stop();
    QCoreApplication::quit();
}

} // namespace strawlot::ui
