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
    // Alt does not take the keys to the menu bar. With it, the bar keeps them once its menu closes
    // (Escape hands them back to the bar, which Fusion draws as if nothing had them), so that the
    // next Space opens the menu again; and an open menu closes at an Alt press, as it does when a
    // screen reader, having the keys shown to it first, passes Alt+F's own Alt on after F opened it.
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
}

QPalette gamePalette()
{
    struct Named {
        QPalette::ColorRole role;
        QRgb colour;
        QRgb disabled;
    };
    static const Named colours[] = {
        {QPalette::WindowText, 0xff000000, 0xffbebebe}, {QPalette::Button, 0xffefefef, 0xffefefef},
        {QPalette::Light, 0xffffffff, 0xffffffff},      {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
        {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},       {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
        {QPalette::Text, 0xff000000, 0xffbebebe},       {QPalette::BrightText, 0xffffffff, 0xffffffff},
        {QPalette::ButtonText, 0xff000000, 0xffbebebe}, {QPalette::Base, 0xffffffff, 0xffefefef},
        {QPalette::Window, 0xffefefef, 0xffefefef},     {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
        {QPalette::Highlight, 0xff308cc6, 0xff919191},  {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
        {QPalette::Link, 0xff0000ff, 0xff0000ff},       {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
        {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7}, {QPalette::NoRole, 0xff000000, 0xff000000},
        {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc}, {QPalette::ToolTipText, 0xff000000, 0xff000000},
        {QPalette::PlaceholderText, 0x80000000, 0x80000000},
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        {QPalette::Accent, 0xff308cc6, 0xff919191},
#endif
    };
    QPalette palette;
    for (const Named &n : colours) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, n.role, QColor::fromRgba(n.colour));
        palette.setColor(QPalette::Disabled, n.role, QColor::fromRgba(n.disabled));
    }
    return palette;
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
