// The window's drawing surface: a picture of the client area that keeps what is drawn on it.
#pragma once

#include "Heads.h"
#include "Colour.h"
#include "StickClass.h"

#include <QImage>
#include <QWidget>

namespace strawlot::ui {

// Drawings lie beneath every control, because the controls are this widget's children.
// Painted without anti-aliasing, so painting a head over in the board grey removes every
// pixel that painting it black set. A surface with nothing drawn on it since it was cleared
// holds no picture at all and paints its background colour: the title screen is such a one.
class Surface : public QWidget {
public:
    explicit Surface(QWidget *parent = nullptr);

    // What the surface shows, drawn on or not.
    QImage image() const;
    Colour background() const { return back; }

    // The toolkit's primitives: both corners of a rectangle are inside it.
    void fillRect(int x1, int y1, int x2, int y2, Colour colour);
    void circle(int cx, int cy, int r, Colour colour);
    void clear();
    void setBackground(Colour colour);

    // The board's drawing operations.
    void paintMainHeads(Colour colour);
    void eraseMainHead(int stick);
    void paintBonusHeads();
    void eraseBonusHead(int stick);
    void paintResultHead(StickClass c);
    void clearResultHeads();
    void clearBonusHeads();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void head(int cx, int cy, Colour colour);
    void paintOver(const Rect &r);
    // The picture to draw on, made from the background when nothing has been drawn yet.
    QImage &canvas();

    QImage pixels; // null while nothing is drawn
    Colour back;
};

QRgb toRgb(Colour colour);

} // namespace strawlot::ui
