// A trivial Qt window that repaints in another colour at each click: the floor for a click's answer on screen.
//
// It answers on the button's release, as the game's sticks do, and paints its whole area, as
// little work as a click's answer can take in Qt Widgets.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

class ClickWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), dark ? Qt::black : Qt::white);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        dark = !dark;
        update();
    }

private:
    bool dark = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ClickWindow window;
    window.setWindowTitle(QStringLiteral("CLICK"));
    // Clear of the game's window, which Qt centres on the benchmark's 1280×800 screen (no window
    // manager moves either).
    window.setGeometry(1070, 20, 200, 200);
    window.show();
    return QApplication::exec();
}
