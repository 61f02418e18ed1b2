// The game window's widgets: built from the control table, each click handed to the handler the session gives.
#include "Frmstrawlot.h"

#include "ControlTable.h"
#include "ControlWidgets.h"
#include "Fonts.h"
#include "Looks.h"
#include "Style.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace strawlot::ui {

namespace {

QColor toQColor(Colour c) { return QColor(toRgb(c)); }

// A control of the table on the board: the menu's command is no widget, and an array has only
// its own indices.
bool onBoard(Control c, int index) { return index >= 0 && index < static_cast<int>(rowOf(c).areas.size()); }

QWidget *widgetFor(const ControlRow &row, const Look &look, const QString &text, QWidget *board)
{
    switch (row.kind) {
    case Kind::Label: {
        auto *label = new QLabel(text, board);
        label->setAlignment(look.align | Qt::AlignTop);
        label->setAutoFillBackground(true);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case Kind::Stick:
    case Kind::Image:
        return new Picture(board, toQColor(row.colour), look.image);
    case Kind::Button: {
        auto *button = new WrapButton(text, board);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }
    case Kind::Line:
        return new LineShape(board, toQColor(row.colour));
    case Kind::MenuItem:
        break;
    }
    return nullptr;
}

// A label's colours are its text and background; a button's only its face.
void colour(QWidget *w, const ControlRow &row)
{
    QPalette p = w->palette();
    if (row.kind == Kind::Label)
        p.setColor(QPalette::WindowText, toQColor(row.colour));
    if (row.back)
        p.setColor(row.kind == Kind::Button ? QPalette::Button : QPalette::Window, toQColor(*row.back));
    w->setPalette(p);
}

} // namespace

Frmstrawlot::Frmstrawlot(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("STRAWLOT"));
    board = new Surface(this);
    board->setFixedSize(clientWidth, clientHeight);
    // The controls are the board's: they take its font and colours, never the desktop's.
    board->setFont(fontFor(Face::Default));
    board->setPalette(gamePalette());
    board->installEventFilter(this);
    setCentralWidget(board);
    buildMenu();
    setFixedSize(sizeHint());
}

Frmstrawlot::~Frmstrawlot() = default;

QWidget *Frmstrawlot::madeControl(Control c, int index) const
{
    const auto &list = widgets[static_cast<size_t>(c)];
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

QWidget *Frmstrawlot::control(Control c, int index)
{
    if (!onBoard(c, index))
        return nullptr;
    if (widgets[static_cast<size_t>(c)].empty())
        make(rowOf(c));
    return madeControl(c, index);
}

void Frmstrawlot::setShown(Control c, int index, bool shown)
{
    if (QWidget *w = madeControl(c, index))
        w->setVisible(shown);
    else if (onBoard(c, index))
        shownOnceMade[{c, index}] = shown;
}

bool Frmstrawlot::shownWhenMade(const ControlRow &row, int index) const
{
    const auto asked = shownOnceMade.find({row.id, index});
    return asked == shownOnceMade.end() ? row.visible : asked->second;
}

void Frmstrawlot::make(const ControlRow &row)
{
    // The row lies below the first row after it in the table that is made already.
    const std::vector<ControlRow> &table = controlTable();
    QWidget *below = nullptr;
    for (auto later = table.begin() + (&row - table.data()) + 1; later != table.end() && !below; ++later)
        below = madeControl(later->id);

    const Look &look = lookOf(row.id);
    auto &list = widgets[static_cast<size_t>(row.id)];
    for (int i = 0; i < static_cast<int>(row.areas.size()); ++i) {
        QWidget *w = widgetFor(row, look, QString::fromStdString(row.text(i)), board);
        // Restacked before it has its place, so that only its first place is repainted for it.
        if (below)
            w->stackUnder(below);
        if (row.kind == Kind::Label || row.back)
            colour(w, row);
        if (look.face != Face::Default || row.kind == Kind::Label || row.kind == Kind::Button)
            w->setFont(fontFor(look.face));
        w->setGeometry(toQRect(row.areas[static_cast<size_t>(i)]));
        w->setVisible(shownWhenMade(row, i));
        if (auto *button = qobject_cast<QPushButton *>(w))
            connect(button, &QPushButton::clicked, button, [this, c = row.id, i] { click(c, i); });
        else if (row.kind == Kind::Stick)
            connect(static_cast<Picture *>(w), &Picture::clicked, w, [this, c = row.id, i] { click(c, i); });
        list.push_back(w);
    }
}

void Frmstrawlot::makeWhatShows()
{
    for (const ControlRow &row : controlTable())
        for (int i = 0; i < static_cast<int>(row.areas.size()); ++i)
            if (shownWhenMade(row, i)) {
                control(row.id, i);
                break;
            }
}

void Frmstrawlot::makeEveryControl()
{
    for (const ControlRow &row : controlTable())
        if (!row.areas.empty())
            control(row.id);
}

bool Frmstrawlot::event(QEvent *event)
{
    // Sent as the window shows, before it maps: what its first frame shows is made by then.
    if (event->type() == QEvent::Show)
        makeWhatShows();
    return QMainWindow::event(event);
}

bool Frmstrawlot::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == board && event->type() == QEvent::Paint) {
        board->removeEventFilter(this);
        // Once the frame is out: the controls it did not show, then whatever else waited for it.
        QTimer::singleShot(0, this, [this] {
            makeEveryControl();
            emit firstFramePainted();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void Frmstrawlot::buildMenu()
{
    mnufile = menuBar()->addMenu(QStringLiteral("File"));
    mnustart = mnufile->addAction(QStringLiteral("Start"));
    mnustart->setShortcut(Qt::Key_F1);
    mnusound = mnufile->addAction(QString::fromStdString(rowOf(Control::mnusound).text(0)));
    mnusound->setShortcut(Qt::Key_F3);
    mnuend = mnufile->addAction(QStringLiteral("Quit"));
    for (QAction *a : {mnustart, mnusound, mnuend})
        a->setShortcutContext(Qt::WindowShortcut);
}

void Frmstrawlot::click(Control c, int index)
{
    if (onClick)
        onClick(c, index);
    emit handled(c, index);
}

} // namespace strawlot::ui
