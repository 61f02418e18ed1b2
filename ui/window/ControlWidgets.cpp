// The kinds of control the game window is made of, beyond Qt's own labels.
#include "ControlWidgets.h"

#include "board/TitlePictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace strawlot::ui {

// A picture paints all of itself, but only a plain stick says so. Qt cuts an opaque widget out of
// what every widget under it paints, and the title pictures overlap: each would be painted through a
// region of several rectangles, which the raster engine blends row by row on a pool of threads it
// starts for the purpose. Unmarked, each is one rectangle and copied straight.
Picture::Picture(QWidget *parent, QColor fill, const QString &image) : QWidget(parent), fill(fill), imagePath(image)
{
    setAttribute(Qt::WA_OpaquePaintEvent, image.isEmpty());
}

void Picture::paintEvent(QPaintEvent *)
{
    // Fetched again only when the window moves to a screen of another pixel density; a picture
    // that failed to decode stays a plain fill.
    const qreal ratio = devicePixelRatioF();
    if (!imagePath.isEmpty() && (!imageFetched || ratio != imageRatio)) {
        image = PictureDecoder::image(imagePath, ratio);
        imageFetched = true;
        imageRatio = ratio;
    }
    QPainter painter(this);
    if (image.isNull())
        painter.fillRect(rect(), fill);
    else
        painter.drawImage(rect(), image);
}

void Picture::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed = true;
}

void Picture::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    pressed = false;
    if (rect().contains(event->position().toPoint()) && isVisible() && isEnabled())
        emit clicked();
}

void Picture::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        pressed = false;
    QWidget::changeEvent(event);
}

LineShape::LineShape(QWidget *parent, QColor colour) : QWidget(parent), colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineShape::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), colour);
}

void WrapButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

} // namespace strawlot::ui
