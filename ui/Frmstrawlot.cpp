// The game window's widgets: built from the control table, each event handed to the rules.
#include "Frmstrawlot.h"

#include "Accessible.h"
#include "Fonts.h"
#include "Game.h"
#include "Keyboard.h"
#include "Layout.h"
#include "Widgets.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace strawlot::ui {

namespace {

QColor toQColor(Colour c) { return QColor(toRgb(c)); }

// Returns the one entry for every index, or the entry at `index` when there are several, or a
// default value when the list is empty. For example, Lblleft has one text "10", so every group
// label reads "10", and Lbltb has none, so its label starts empty. With two or more entries the
// index must lie inside the list, because at() checks it.
template <typename T>
T pick(const std::vector<T> &oneOrEach, int index)
{
    if (oneOrEach.empty())
        return {};
    return oneOrEach.size() == 1 ? oneOrEach.front() : oneOrEach.at(static_cast<size_t>(index));
}

// Makes the widget for one rect of a row. Sticks and images both become a Picture, with the row's
// image path, which is empty for sticks. A kind outside the switch yields null.
QWidget *make(const ControlRow &row, const QString &text, QWidget *board)
{
    switch (row.kind) {
    case Kind::Label: {
        auto *label = new QLabel(text, board);
        // The row's horizontal alignment is kept and the text is always pinned to the top edge.
        label->setAlignment(row.align | Qt::AlignTop);
        // Without auto-fill the Window colour that colour() sets would never be painted behind the
        // text.
        label->setAutoFillBackground(true);
        // Plain text, so a caption that contains markup is shown as written.
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case Kind::Stick:
    case Kind::Image:
        return new Picture(board, toQColor(row.colour), row.image);
    case Kind::Button: {
        auto *button = new WrapButton(text, board);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }
    case Kind::Line:
        return new LineShape(board, toQColor(row.colour));
    }
    return nullptr;
}

// A label's colours are its text and background; a button's only its face.
void colour(QWidget *w, const ControlRow &row)
{
    // Works on a copy of the palette and changes only the roles the row names; every other role
    // keeps the inherited value.
    QPalette p = w->palette();
    if (row.kind == Kind::Label)
        p.setColor(QPalette::WindowText, toQColor(row.colour));
    // The optional back colour becomes the face (Button role) for buttons and the Window role
    // otherwise. Cmdjatko's LightGrey, for example, colours its face.
    if (row.back)
        p.setColor(row.kind == Kind::Button ? QPalette::Button : QPalette::Window, toQColor(*row.back));
    w->setPalette(p);
}

} // namespace

// The mnustart connections below run in the order they are made, so the sound and the rules' Start
// handler finish before the keyboard lambda runs. The board is made before buildControls because
// every control is parented to it. The fixed size is taken after buildMenu, so the menu bar's
// height is part of the size hint.
Frmstrawlot::Frmstrawlot(QWidget *parent) : QMainWindow(parent)
{
    // First, for a screen reader may ask about a control as soon as it is made.
    exposeToAssistiveTechnology(this, [this](Control c, int i) { return control(c, i); });
    setWindowTitle(QStringLiteral("STRAWLOT"));
    board = new Surface(this);
    board->setFixedSize(clientWidth, clientHeight);
    setCentralWidget(board);
    buildControls();
    buildMenu();
    setFixedSize(sizeHint());
}

Frmstrawlot::~Frmstrawlot() { withdrawFromAssistiveTechnology(this); }

// Makes one widget for each rect of each row, in table order. A sibling made later stacks above
// the earlier ones, so the table's order becomes the stacking order. Widget i of a row takes rect
// i and text pick(texts, i), and is stored under the row's id.
void Frmstrawlot::buildControls()
{
    for (const ControlRow &row : controlTable()) {
        auto &list = widgets[static_cast<size_t>(row.id)];
        for (int i = 0; i < static_cast<int>(row.rects.size()); ++i) {
            QWidget *w = make(row, pick(row.texts, i), board);
            // Pictures and lines with no back colour keep the default palette.
            if (row.kind == Kind::Label || row.back)
                colour(w, row);
            // Labels and buttons always get an explicit font, even with Face::Default, which
            // fontFor maps to the application font.
            if (row.face != Face::Default || row.kind == Kind::Label || row.kind == Kind::Button)
                w->setFont(fontFor(row.face));
            w->setGeometry(row.rects[static_cast<size_t>(i)]);
            w->setVisible(row.visible);
            list.push_back(w);
        }
    }
}

// F1 starts, F3 toggles sound and the third item quits. WindowShortcut makes the keys work
// anywhere in this window while it is active.
void Frmstrawlot::buildMenu()
{
    QMenu *mnufile = menuBar()->addMenu(QStringLiteral("File"));
    mnustart = mnufile->addAction(QStringLiteral("Start"));
    mnustart->setShortcut(Qt::Key_F1);
    mnusound = mnufile->addAction(QStringLiteral("Sounds on"));
    mnusound->setShortcut(Qt::Key_F3);
    mnuend = mnufile->addAction(QStringLiteral("Quit"));
    for (QAction *a : {mnustart, mnusound, mnuend})
        a->setShortcutContext(Qt::WindowShortcut);
    giveMenuKeys(menuBar(), mnufile);
}

// Stores the rules and wires every clickable control to its handler. A QPushButton uses clicked;
// any other control is cast to Picture, so only buttons and Picture-made rows may be passed to
// onClick.
void Frmstrawlot::handEventsTo(Game &game)
{
    rules = &game;
    auto onClick = [this](Control c, int index, auto handler) {
        QWidget *w = control(c, index);
        if (auto *button = qobject_cast<QPushButton *>(w))
            connect(button, &QPushButton::clicked, this, handler);
        else
            connect(static_cast<Picture *>(w), &Picture::clicked, this, handler);
    };
    // Each lambda captures its own i, so clicking stick 3 calls Pictikku_Click(3).
    for (int i = 0; i < stickCount; ++i)
        onClick(Control::Pictikku, i, [&game, i] { game.Pictikku_Click(i); });
    for (int i = 0; i < bonusStickCount; ++i)
        onClick(Control::Picbtikku, i, [&game, i] { game.Picbtikku_Click(i); });
    onClick(Control::Picvedettylyhyt, 0, [&game] { game.Picvedettylyhyt_Click(); });
    onClick(Control::Picvedettykeski, 0, [&game] { game.Picvedettykeski_Click(); });
    onClick(Control::Picvedettypitka, 0, [&game] { game.Picvedettypitka_Click(); });
    onClick(Control::Picvedettyxl, 0, [&game] { game.Picvedettyxl_Click(); });
    onClick(Control::Cmdjatko, 0, [&game] { game.Cmdjatko_Click(); });
    onClick(Control::Cmdfinal, 0, [&game] { game.Cmdfinal_Click(); });
    // A fresh game begins in silence, and the sounds it will need start loading.
    connect(mnustart, &QAction::triggered, this, [this, &game] {
        sound.gameStarts();
        game.mnustart_Click();
    });
    // Keyboard play starts with the first game, after the first frame and after the rules have
    // laid out the board; from then on the focus follows every handler, "Start" included.
    connect(mnustart, &QAction::triggered, this, [this, &game] {
        // The Keyboard is made once, on the first Start, and later Starts reuse it. Its draws-left
        // callback reads the game's current state on each call.
        if (!keys)
            keys = new Keyboard(this, [this](Control c, int i) { return control(c, i); },
                                [&game](int group) { return game.state().drawsLeft[static_cast<size_t>(group)]; });
        keys->afterStart();
    });
    connect(mnusound, &QAction::triggered, this, [&game] { game.mnusound_Click(); });
    connect(mnuend, &QAction::triggered, this, [&game] { game.mnuend_Click(); });
}

// Bounds-checked lookup. An index outside the row's list, such as 16 on a row of 16 sticks, gives
// nullptr rather than failing.
QWidget *Frmstrawlot::control(Control c, int index) const
{
    const auto &list = widgets[static_cast<size_t>(c)];
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

} // namespace strawlot::ui
