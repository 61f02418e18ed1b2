// Keyboard play: the controls a click reaches take the focus in reading order, keys move it and press.
#include "Keyboard.h"

#include "Game.h"
#include "ScreenReader.h"
#include "board/Heads.h"
#include "window/ControlWidgets.h"
#include "window/Frmstrawlot.h"
#include "window/Looks.h"

#include <QAction>
#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace strawlot::ui {

// A QFocusFrame, so that assistive technology passes it by, placed and painted here: a ring
// around the control and, for a stick, its head, left open where it would cross `clear`.
class FocusMarker : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

    void surround(QRect area, const QRegion &clear)
    {
        const QRect ring = area.adjusted(-gap - width, -gap - width, gap + width, gap + width);
        setGeometry(ring);
        const QRect inside(0, 0, ring.width(), ring.height());
        setMask(QRegion(inside)
                    .subtracted(QRegion(inside.adjusted(width, width, -width, -width)))
                    .subtracted(clear.translated(-ring.topLeft())));
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }

private:
    static constexpr int gap = 1;
    static constexpr int width = 2;
};

namespace {

// What the marker goes around: the control at `place` and, for a stick, the head drawn beside it
// on the surface, above an upright stick and left of a lying one (board/Heads).
QRect markedArea(QRect place, Kind kind)
{
    QRect area = place;
    if (kind == Kind::Stick) {
        const bool upright = area.height() > area.width();
        const QPoint head = upright ? QPoint(area.left() + 4, area.top() - 4) : QPoint(area.left() - 4, area.top() + 4);
        area |= QRect(head - QPoint(headRadius, headRadius), QSize(2 * headRadius + 1, 2 * headRadius + 1));
    }
    return area;
}

} // namespace

void press(QWidget *control)
{
    if (!control || !control->isVisible() || !control->isEnabled())
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->click();
    else if (auto *picture = qobject_cast<Picture *>(control))
        emit picture->clicked();
}

void giveMenuKeys(QMenuBar *bar, QMenu *file)
{
    QWidget *window = bar->window();
    file->setTitle(QStringLiteral("&") + file->title());

    auto *f10 = new QAction(window);
    f10->setShortcut(Qt::Key_F10);
    f10->setShortcutContext(Qt::WindowShortcut);
    window->addAction(f10);
    QObject::connect(f10, &QAction::triggered, bar, [bar, file] {
        bar->setActiveAction(file->menuAction());
        if (!file->actions().isEmpty())
            file->setActiveAction(file->actions().constFirst());
    });
}

Keyboard::Keyboard(Frmstrawlot &form, const Game &game) : QObject(&form), window(&form), game(game)
{
    for (const ControlRow &row : controlTable()) {
        if (!takesClicks(row.kind))
            continue;
        for (int i = 0; i < static_cast<int>(row.areas.size()); ++i) {
            targets.push_back({row.id, i, row.kind, form.control(row.id, i)});
            targets.back().widget->installEventFilter(this);
        }
    }
    // Once the rules are done with a click, whoever sent it.
    connect(&form, &Frmstrawlot::handled, this, [this](Control c, int index) {
        for (const Target &t : targets)
            if (t.id == c && t.index == index)
                afterPress(t);
    });
    window->installEventFilter(this);
}

Keyboard::~Keyboard() = default;

QWidget *Keyboard::marker() const { return frame && frame->isVisible() ? frame : nullptr; }

QRect Keyboard::placeOf(const Target &t) { return tableRect(t.id, t.index); }

std::vector<Keyboard::Target> Keyboard::clickable() const
{
    std::vector<Target> order;
    const Screen &screen = game.screen();
    for (const Target &t : targets)
        if (screen.clickable(t.id, t.index))
            order.push_back(t);
    // In reading order: by the top, then the left of each control's place on the board.
    std::stable_sort(order.begin(), order.end(), [](const Target &a, const Target &b) {
        const QRect ra = placeOf(a), rb = placeOf(b);
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    return order;
}

std::vector<Keyboard::Target> Keyboard::reachable() const
{
    std::vector<Target> order = clickable();
    std::erase_if(order, [this](const Target &t) { return !drawable(t); });
    return order;
}

bool Keyboard::drawable(const Target &t) const
{
    return t.id != Control::Pictikku || game.state().drawsLeft[static_cast<size_t>(groupOf(t.index))] > 0;
}

const Keyboard::Target *Keyboard::focused() const
{
    QWidget *w = window->focusWidget();
    for (const Target &t : targets)
        if (t.widget == w)
            return &t;
    return nullptr;
}

QWidget *Keyboard::firstDrawable(const std::vector<Target> &order) const
{
    for (const Target &t : order)
        if (drawable(t))
            return t.widget;
    return order.empty() ? nullptr : order.front().widget;
}

// The drawable board stick nearest to `stick` in reading order; on a tie the one further on,
// where a player going through the groups from the left is heading.
QWidget *Keyboard::nearestDrawable(const std::vector<Target> &order, int stick) const
{
    const auto from = std::find_if(order.begin(), order.end(),
                                   [stick](const Target &t) { return t.id == Control::Pictikku && t.index == stick; });
    if (from == order.end())
        return firstDrawable(order);
    QWidget *best = nullptr;
    long bestDistance = 0;
    for (auto it = order.begin(); it != order.end(); ++it) {
        if (it->id != Control::Pictikku || !drawable(*it))
            continue;
        const long distance = std::labs(static_cast<long>(it - from));
        if (!best || distance < bestDistance || (distance == bestDistance && it > from)) {
            best = it->widget;
            bestDistance = distance;
        }
    }
    return best ? best : firstDrawable(order);
}

void Keyboard::afterStart()
{
    announceChangedNames(window);
    lastDrawn = -1;
    focus(firstDrawable(clickable()));
}

void Keyboard::afterPress(const Target &pressed)
{
    announceChangedNames(window);
    const std::vector<Target> order = clickable();
    const bool stillThere = std::any_of(order.begin(), order.end(),
                                        [&](const Target &t) { return t.widget == pressed.widget; });
    if (stillThere) {
        // A stick of a spent group refuses the click and nothing changes; neither does the focus,
        // which the refusal took away for a moment by disabling the board.
        const std::vector<Target> chain = reachable();
        const bool keep = given && std::any_of(chain.begin(), chain.end(),
                                               [this](const Target &t) { return t.widget == given; });
        if (keep)
            focus(given);
        else
            focus(pressed.id == Control::Pictikku ? nearestDrawable(order, pressed.index) : pressed.widget);
        return;
    }
    if (pressed.id == Control::Pictikku)
        lastDrawn = pressed.index;
    if (isDrawnStick(pressed.id) && lastDrawn >= 0)
        focus(nearestDrawable(order, lastDrawn));
    else
        focus(firstDrawable(order));
}

void Keyboard::focus(QWidget *widget)
{
    given = widget;
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
    else if (focused())
        window->focusWidget()->clearFocus();
    placeMarker();
}

bool Keyboard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key goes to the control it is sent to, or from the window to the focused control;
        // keys for the menu, say, pass by.
        const Target *to = focused();
        if (watched != window) {
            const auto t = std::find_if(targets.begin(), targets.end(),
                                        [watched](const Target &t) { return t.widget == watched; });
            if (t == targets.end())
                return false;
            to = &*t;
        }
        return key(static_cast<QKeyEvent *>(event), to);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click in this window or in its menu; another window of the program is not this game.
        if (watched->isWidgetType()) {
            const QWidget *clicked = static_cast<QWidget *>(watched)->window();
            if (clicked == window || clicked->windowType() == Qt::Popup)
                setMarking(false);
        }
        break;
    default: break;
    }
    return false;
}

bool Keyboard::key(QKeyEvent *event, const Target *current)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!current)
            return false;
        // Holding the key down must not play on by itself; a hidden or disabled control takes
        // the key and, as under the mouse, does nothing.
        if (!event->isAutoRepeat()) {
            setMarking(true);
            press(current->widget);
        }
        return true;
    default: break;
    }

    const std::vector<Target> order = reachable();
    if (order.empty())
        return false;
    const int last = static_cast<int>(order.size()) - 1;
    int at = -1;
    for (int i = 0; current && i <= last; ++i)
        if (order[static_cast<size_t>(i)].widget == current->widget)
            at = i;
    int to = 0;
    switch (event->key()) {
    case Qt::Key_Tab: to = at < 0 || at == last ? 0 : at + 1; break;
    case Qt::Key_Backtab: to = at <= 0 ? last : at - 1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: to = at < 0 ? 0 : std::min(at + 1, last); break;
    case Qt::Key_Left:
    case Qt::Key_Up: to = at < 0 ? last : std::max(at - 1, 0); break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = last; break;
    default: return false;
    }
    setMarking(true);
    focus(order[static_cast<size_t>(to)].widget);
    return true;
}

void Keyboard::setMarking(bool on)
{
    if (on == marking)
        return;
    marking = on;
    // Only while the marker may show does a mouse click anywhere in the program need catching.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    placeMarker();
}

void Keyboard::placeMarker()
{
    const Target *t = focused();
    if (!marking || !t || !game.screen().visible(t->id, t->index)) {
        if (frame)
            frame->hide();
        return;
    }
    if (!frame)
        frame = new FocusMarker(t->widget->parentWidget());
    // The ring stays off the labels that show, whose text may run right under a stick's foot (the
    // legend under the board's sticks begins on the row after it): there it is left open, and
    // the stick stands on the grid line.
    QRegion labels;
    for (const ControlRow &row : controlTable())
        if (row.kind == Kind::Label)
            for (int i = 0; i < static_cast<int>(row.areas.size()); ++i)
                if (game.screen().visible(row.id, i))
                    labels += tableRect(row.id, i);
    frame->surround(markedArea(placeOf(*t), t->kind), labels);
}

} // namespace strawlot::ui
