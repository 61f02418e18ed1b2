// The kinds of control the game window is made of, beyond Qt's own labels.
#pragma once

#include <QImage>
#include <QPushButton>
#include <QWidget>

namespace strawlot::ui {

// A picture: a plain yellow stick or an image, fetched when first painted. A click is a press and
// release of the left button on it; a double click counts as a second click. Disabled, it looks
// the same.
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget *parent, QColor fill, const QString &image = {});

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *) override { pressed = false; }
    void changeEvent(QEvent *event) override;

private:
    QColor fill;
    QString imagePath;
    QImage image;
    bool imageFetched = false;
    qreal imageRatio = 1.0;
    bool pressed = false;
};

// A line shape: one pixel wide, horizontal or vertical, never in the way of a click.
class LineShape : public QWidget {
public:
    LineShape(QWidget *parent, QColor colour);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor colour;
};

// A push button that wraps a caption too long for one line, as classic buttons do.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace strawlot::ui
