// The rules' Window bound to Qt's widgets.
#include "Binding.h"

#include "ControlTable.h"

#include "Frmstrawlot.h"
#include "Game.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace strawlot::ui {

void Binding::handTicksTo(Game &rules)
{
    tmr1.onTick([&rules] { rules.Tmr1_Timer(); });
}

void Binding::setVisible(Control c, int index, bool visible) { form.setShown(c, index, visible); }

void Binding::setEnabled(Control c, int index, bool enabled)
{
    if (QWidget *w = form.control(c, index))
        w->setEnabled(enabled);
}

void Binding::setCaption(Control c, int index, std::string_view text)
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

void Binding::setPaletteColour(Control c, int index, QPalette::ColorRole role, Colour colour)
{
    if (QWidget *w = form.control(c, index)) {
        QPalette p = w->palette();
        p.setColor(role, QColor(toRgb(colour)));
        w->setPalette(p);
    }
}

void Binding::setTextColour(Control c, int index, Colour colour)
{
    setPaletteColour(c, index, QPalette::WindowText, colour);
}

// A label's background is its window colour; a button's face is its button colour.
void Binding::setBackColour(Control c, int index, Colour colour)
{
    setPaletteColour(c, index, rowOf(c).kind == Kind::Button ? QPalette::Button : QPalette::Window, colour);
}

void Binding::setTop(Control c, int index, int top)
{
    if (QWidget *w = form.control(c, index))
        w->move(w->x(), top);
}

void Binding::setFormBackColour(Colour colour) { form.surface()->setBackground(colour); }
void Binding::paintMainHeads(Colour colour) { form.surface()->paintMainHeads(colour); }
void Binding::eraseMainHead(int stick) { form.surface()->eraseMainHead(stick); }
void Binding::paintBonusHeads() { form.surface()->paintBonusHeads(); }
void Binding::eraseBonusHead(int stick) { form.surface()->eraseBonusHead(stick); }
void Binding::paintResultHead(StickClass c) { form.surface()->paintResultHead(c); }
void Binding::clearResultHeads() { form.surface()->clearResultHeads(); }
void Binding::clearBonusHeads() { form.surface()->clearBonusHeads(); }
void Binding::clearSurface() { form.surface()->clear(); }
void Binding::beep(int times) { form.beeper().play(times); }
void Binding::silence() { form.beeper().stop(); }

double Binding::nextRandom()
{
    tmr1.catchUp();
    return randomSource ? randomSource() : random.next();
}

void Binding::setTimer(bool on)
{
    if (on)
        tmr1.switchOn();
    else
        tmr1.switchOff();
}

void Binding::quit()
{
    form.beeper().stop();
    QCoreApplication::quit();
}

} // namespace strawlot::ui
