// The game's look: Fusion, with the menu bar as the game has always shown it.
#include "Style.h"

#include <QIconEngine>
#include <QMenuBar>
#include <QPainter>

#include <functional>

namespace strawlot::ui {

namespace {

// An icon made by `make` the first time anything about it is asked.
class MadeWhenAsked : public QIconEngine {
public:
    explicit MadeWhenAsked(std::function<QIcon()> make) : make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Asked by whatever lays the icon out, so answered without making it: the base style has one.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("strawlot-made-when-asked"); }
    QIconEngine *clone() const override { return new MadeWhenAsked(*this); }

private:
    const QIcon &icon()
    {
        if (!made) {
            made = true;
            madeIcon = make();
        }
        return madeIcon;
    }

    std::function<QIcon()> make;
    QIcon madeIcon;
    bool made = false;
};

} // namespace

GameStyle::GameStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

int GameStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *data) const
{
    if (hint == SH_UnderlineShortcut && qobject_cast<const QMenuBar *>(widget))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
}

QIcon GameStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton || option)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The base style outlives every icon the application draws; the widget need not, and the base
    // style's icon for the button does not depend on it.
    const QStyle *fusion = baseStyle();
    return QIcon(new MadeWhenAsked([fusion] { return fusion->standardIcon(SP_ToolBarHorizontalExtensionButton); }));
}

} // namespace strawlot::ui
