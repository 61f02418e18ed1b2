// What a screen reader hears of the game window: names that say what the window shows, made when asked.
#include "ScreenReader.h"

#include "ControlTable.h"
#include "Game.h"
#include "Keyboard.h"
#include "window/ControlWidgets.h"
#include "window/Frmstrawlot.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>

#include <memory>
#include <optional>
#include <vector>

namespace strawlot::ui {

namespace {

struct Exposed {
    Frmstrawlot *window;
    const Game *game;
    QHash<QWidget *, QString> heard; // what a listening tool was last told, by control
};

// Every window open to assistive technology; a test may open several in turn.
std::vector<std::shared_ptr<Exposed>> &exposed()
{
    static std::vector<std::shared_ptr<Exposed>> windows;
    return windows;
}

struct Found {
    Control id;
    int index;
    Kind kind;
};

std::shared_ptr<Exposed> windowOf(const QWidget *widget)
{
    for (const auto &e : exposed())
        if (widget->window() == e->window)
            return e;
    return nullptr;
}

// Which control of the window a widget is; nothing while the window is still making it.
std::optional<Found> find(const Exposed &e, const QWidget *widget)
{
    for (const ControlRow &row : controlTable())
        for (int i = 0; i < static_cast<int>(row.areas.size()); ++i)
            if (e.window->madeControl(row.id, i) == widget)
                return Found{row.id, i, row.kind};
    return std::nullopt;
}

QString shown(const Game &game, Control c, int index = 0)
{
    return QString::fromStdString(game.screen().caption(c, index));
}

QString sentenceCase(QString caption)
{
    caption = caption.trimmed();
    if (caption.endsWith(u':'))
        caption.chop(1);
    caption = caption.toLower();
    if (!caption.isEmpty())
        caption[0] = caption[0].toUpper();
    return caption;
}

// The labels that show a figure, each with the caption that says what the figure counts.
struct Figure {
    Control value;
    Control caption;
};
constexpr Figure figures[] = {
    {Control::Lblpoints, Control::Lblpointsots}, {Control::Lblearl, Control::Lblearlots},
    {Control::Lblround, Control::Lblrnroots},    {Control::Lblhi, Control::Lblhiots},
    {Control::Lblfree, Control::Lblfreeots},     {Control::Lbltb, Control::Lbltotal},
};

const Figure *figureOf(Control c)
{
    for (const Figure &f : figures)
        if (f.value == c)
            return &f;
    return nullptr;
}

// The prizes the prize lists mark: what the bonus picks so far have drawn.
QStringList prizesDrawn(const Game &game)
{
    QStringList prizes;
    const Screen &screen = game.screen();
    for (int i = 0; i < controlCount(Control::Lblchance); ++i)
        if (screen.visible(Control::Lblchance, i) && screen.prizeMarked(i))
            prizes << shown(game, Control::Lblchance, i);
    return prizes;
}

QString draws(int left)
{
    return left == 1 ? QStringLiteral("1 draw left") : QStringLiteral("%1 draws left").arg(left);
}

QString boardStickName(const Game &game, int i)
{
    const int g = groupOf(i);
    const auto legend = [&](int cell) {
        return shown(game, Control::Lbllong, cell).toLower() + u' ' + shown(game, Control::Lblplus, cell);
    };
    return QStringLiteral("Group %1 of %2, stick %3 of %4: ")
               .arg(g + 1)
               .arg(groupCount)
               .arg(i - groupFirst[g] + 1)
               .arg(groupSize[g])
           + legend(2 * g) + QStringLiteral(", ") + legend(2 * g + 1) + QStringLiteral(", ")
           + draws(game.state().drawsLeft[static_cast<size_t>(g)]);
}

// A bonus stick counts among the sticks under its own heading, BONUSSTICK 1 or BONUSSTICK 2.
QString bonusStickName(const Game &game, int i)
{
    const bool first = i < valueSticks;
    const QString stick = QStringLiteral("bonus stick %1 of %2")
                              .arg(first ? i + 1 : i - valueSticks + 1)
                              .arg(first ? valueSticks : kindSticks);
    const QStringList prizes = prizesDrawn(game);
    if (prizes.isEmpty())
        return sentenceCase(stick);
    return prizes.join(QStringLiteral(", ")) + QStringLiteral(" drawn, ") + stick;
}

// One interface for the window's pictures, buttons and labels. A tool may ask for one while the
// window is still making its controls, so which control it stands for is found at every question.
class ControlInterface : public QAccessibleWidget {
public:
    ControlInterface(QWidget *widget, std::shared_ptr<Exposed> window)
        : QAccessibleWidget(widget), window(std::move(window))
    {
    }

    QAccessible::Role role() const override
    {
        switch (kind()) {
        case Kind::Stick:
        case Kind::Button: return QAccessible::Button;
        case Kind::Image: return QAccessible::Graphic;
        case Kind::Label: return QAccessible::StaticText;
        case Kind::Line:
        case Kind::MenuItem: break;
        }
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override
    {
        const std::optional<Found> f = found();
        if (f && t == QAccessible::Name)
            return accessibleName(*window->game, f->id, f->index);
        if (f && t == QAccessible::Description)
            return accessibleDescription(*window->game, f->id, f->index);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (pressable())
            s.focusable = true;
        // The title is one picture to the eye; its further parts have no name of their own.
        if (kind() == Kind::Image && text(QAccessible::Name).isEmpty())
            s.invisible = true;
        return s;
    }

    QStringList actionNames() const override
    {
        if (!pressable())
            return QAccessibleWidget::actionNames();
        return {pressAction(), setFocusAction()};
    }

    void doAction(const QString &action) override
    {
        if (pressable() && action == pressAction())
            press(widget());
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::optional<Found> found() const { return window->window ? find(*window, widget()) : std::nullopt; }
    Kind kind() const
    {
        const std::optional<Found> f = found();
        return f ? f->kind : Kind::Line;
    }
    bool pressable() const { return kind() == Kind::Stick || kind() == Kind::Button; }

    std::shared_ptr<Exposed> window;
};

QAccessibleInterface *interfaceFor(const QString &, QObject *object)
{
    if (!qobject_cast<Picture *>(object) && !qobject_cast<QAbstractButton *>(object) && !qobject_cast<QLabel *>(object))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    std::shared_ptr<Exposed> window = windowOf(widget);
    return window ? new ControlInterface(widget, std::move(window)) : nullptr;
}

} // namespace

QString accessibleName(const Game &game, Control c, int index)
{
    if (c == Control::Pictikku)
        return boardStickName(game, index);
    if (c == Control::Picbtikku)
        return bonusStickName(game, index);
    if (isDrawnStick(c))
        return shown(game, Control::Lblohje) + QStringLiteral(", press to continue");
    if (c == Control::Pictitle1)
        return shown(game, Control::Lblstrawlot);
    if (c == Control::Lblleft)
        return QStringLiteral("Draws left in group %1: %2").arg(index + 1).arg(shown(game, c, index).trimmed());
    if (const Figure *f = figureOf(c))
        return sentenceCase(shown(game, f->caption)) + QStringLiteral(": ") + shown(game, c).trimmed();
    // The final points stand after a colon and two blanks; a reader needs one.
    return shown(game, c, index).simplified();
}

QString accessibleDescription(const Game &game, Control c, int)
{
    if (isDrawnStick(c))
        return accessibleName(game, Control::Lblpoints, 0);
    if (c == Control::Cmdjatko)
        return prizesDrawn(game).join(QStringLiteral(", ")) + QStringLiteral(". ") + accessibleName(game, Control::Lbltb, 0);
    if (c == Control::Cmdfinal)
        return accessibleName(game, Control::Lblohje, 0);
    return {};
}

void exposeToAssistiveTechnology(Frmstrawlot &form, const Game &game)
{
    QAccessible::installFactory(interfaceFor);
    exposed().push_back(std::make_shared<Exposed>(Exposed{&form, &game, {}}));
}

void withdrawFromAssistiveTechnology(const Frmstrawlot &form)
{
    auto &all = exposed();
    for (const auto &e : all)
        if (e->window == &form)
            e->window = nullptr; // interfaces still alive answer as Qt's own would
    std::erase_if(all, [](const auto &e) { return !e->window; });
}

void announceChangedNames(const QWidget *window)
{
    if (!QAccessible::isActive())
        return;
    for (const auto &e : exposed()) {
        if (e->window != window)
            continue;
        const Screen &screen = e->game->screen();
        for (const ControlRow &row : controlTable()) {
            if (!takesClicks(row.kind))
                continue;
            for (int i = 0; i < static_cast<int>(row.areas.size()); ++i) {
                if (!screen.visible(row.id, i))
                    continue;
                QWidget *w = e->window->control(row.id, i);
                const QString name = accessibleName(*e->game, row.id, i);
                const QString description = accessibleDescription(*e->game, row.id, i);
                const QString now = name + u'\n' + description;
                const QString before = e->heard.value(w);
                if (now == before)
                    continue;
                e->heard.insert(w, now);
                if (before.section(u'\n', 0, 0) != name) {
                    QAccessibleEvent event(w, QAccessible::NameChanged);
                    QAccessible::updateAccessibility(&event);
                }
                if (before.section(u'\n', 1) != description) {
                    QAccessibleEvent event(w, QAccessible::DescriptionChanged);
                    QAccessible::updateAccessibility(&event);
                }
            }
        }
    }
}

} // namespace strawlot::ui
