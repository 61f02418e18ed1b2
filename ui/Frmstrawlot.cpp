// The game window: builds the controls from the layout table and hands every event to the rules.
#include "Frmstrawlot.h"

#include "Accessible.h"
#include "Fonts.h"
#include "Keyboard.h"
#include "Layout.h"
#include "Widgets.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace strawlot::ui {

namespace {

QColor toQColor(Colour c) { return QColor(toRgb(c)); }

} // namespace

Frmstrawlot::Frmstrawlot(QWidget *parent) : QMainWindow(parent)
{
    // First, for a screen reader may ask about a control as soon as it is made.
    exposeToAssistiveTechnology(this, [this](Control c, int i) { return at(c, i); });
    setWindowTitle(QStringLiteral("STRAWLOT"));
    board = new Surface(this);
    board->setFixedSize(clientWidth, clientHeight);
    setCentralWidget(board);
    buildControls();
    buildMenu();
    // The classic one-millisecond timer really fired about every sixteen; so does this one.
    tmr1.setInterval(16);
    connect(&tmr1, &QTimer::timeout, this, [this] { rules.Tmr1_Timer(); });
    setFixedSize(sizeHint());
    // Keyboard play starts with the first game, after the first frame; from then on the focus
    // follows every handler, "Start" included.
    connect(mnustart, &QAction::triggered, this, [this] {
        if (!keys)
            keys = new Keyboard(this, [this](Control c, int i) { return at(c, i); },
                                [this](int group) { return rules.state().drawsLeft[static_cast<size_t>(group)]; });
        keys->afterStart();
    });
}

Frmstrawlot::~Frmstrawlot() { withdrawFromAssistiveTechnology(this); }

void Frmstrawlot::load() { rules.Form_Load(); }

void Frmstrawlot::buildControls()
{
    for (const ControlRow &row : controlTable()) {
        auto &list = widgets[static_cast<size_t>(row.id)];
        for (int i = 0; i < static_cast<int>(row.rects.size()); ++i) {
            QWidget *w = nullptr;
            const QString text = row.texts.empty() ? QString()
                                 : row.texts.size() == 1 ? row.texts.front()
                                                          : row.texts.at(static_cast<size_t>(i));
            switch (row.kind) {
            case Kind::Label: {
                auto *label = new QLabel(text, board);
                label->setAlignment(row.align | Qt::AlignTop);
                label->setAutoFillBackground(true);
                label->setTextFormat(Qt::PlainText);
                QPalette p = label->palette();
                p.setColor(QPalette::Window, toQColor(BoardGrey));
                p.setColor(QPalette::WindowText, toQColor(row.textColour));
                label->setPalette(p);
                w = label;
                break;
            }
            case Kind::Stick:
            case Kind::Image:
                w = new Picture(board, toQColor(Yellow), row.image);
                break;
            case Kind::Button: {
                auto *button = new WrapButton(text, board);
                button->setFocusPolicy(Qt::NoFocus);
                if (row.id == Control::Cmdjatko) {
                    QPalette p = button->palette();
                    p.setColor(QPalette::Button, toQColor(LightGrey));
                    button->setPalette(p);
                }
                w = button;
                break;
            }
            case Kind::Line:
                w = new LineShape(board, toQColor(row.textColour));
                break;
            }
            if (row.face != Face::Default || row.kind == Kind::Label || row.kind == Kind::Button)
                w->setFont(fontFor(row.face));
            w->setGeometry(row.rects[static_cast<size_t>(i)]);
            if (!row.accessibleName.isEmpty()) {
                QString name = row.accessibleName;
                if (row.id == Control::Pictikku)
                    name = name.arg(i).arg(groupOf(i));
                else if (row.id == Control::Picbtikku)
                    name = name.arg(i < 10 ? 1 : 2).arg(i < 10 ? i + 1 : i - 9);
                w->setAccessibleName(name);
            }
            w->setVisible(row.visible);
            list.push_back(w);
            wire(row.id, i, w);
        }
    }
}

void Frmstrawlot::wire(Control c, int index, QWidget *widget)
{
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        if (c == Control::Cmdjatko)
            connect(button, &QPushButton::clicked, this, [this] { rules.Cmdjatko_Click(); });
        else if (c == Control::Cmdfinal)
            connect(button, &QPushButton::clicked, this, [this] { rules.Cmdfinal_Click(); });
        return;
    }
    auto *picture = qobject_cast<Picture *>(widget);
    if (!picture)
        return;
    std::function<void()> handler;
    switch (c) {
    case Control::Pictikku: handler = [this, index] { rules.Pictikku_Click(index); }; break;
    case Control::Picbtikku: handler = [this, index] { rules.Picbtikku_Click(index); }; break;
    case Control::Picvedettylyhyt: handler = [this] { rules.Picvedettylyhyt_Click(); }; break;
    case Control::Picvedettykeski: handler = [this] { rules.Picvedettykeski_Click(); }; break;
    case Control::Picvedettypitka: handler = [this] { rules.Picvedettypitka_Click(); }; break;
    case Control::Picvedettyxl: handler = [this] { rules.Picvedettyxl_Click(); }; break;
    default: return; // the title pictures take no clicks
    }
    connect(picture, &Picture::clicked, this, handler);
}

void Frmstrawlot::buildMenu()
{
    QMenu *mnufile = menuBar()->addMenu(QStringLiteral("File"));
    mnustart = mnufile->addAction(QStringLiteral("Start"), this, [this] { rules.mnustart_Click(); });
    mnustart->setShortcut(Qt::Key_F1);
    mnusound = mnufile->addAction(QStringLiteral("Sounds on"), this, [this] { rules.mnusound_Click(); });
    mnusound->setShortcut(Qt::Key_F3);
    mnuend = mnufile->addAction(QStringLiteral("Quit"), this, [this] { rules.mnuend_Click(); });
    for (QAction *a : {mnustart, mnusound, mnuend})
        a->setShortcutContext(Qt::WindowShortcut);
    giveMenuKeys(menuBar(), mnufile);
}

QAction *Frmstrawlot::action(Control c) const { return c == Control::mnusound ? mnusound : nullptr; }

QWidget *Frmstrawlot::at(Control c, int index) const
{
    const auto &list = widgets[static_cast<size_t>(c)];
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

void Frmstrawlot::setVisible(Control c, int index, bool visible)
{
    if (QWidget *w = at(c, index))
        w->setVisible(visible);
}

void Frmstrawlot::setEnabled(Control c, int index, bool enabled)
{
    if (QWidget *w = at(c, index))
        w->setEnabled(enabled);
}

void Frmstrawlot::setCaption(Control c, int index, std::string_view text)
{
    const QString caption = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (c == Control::mnusound) {
        mnusound->setText(caption);
        return;
    }
    QWidget *w = at(c, index);
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(caption);
    else if (auto *button = qobject_cast<QPushButton *>(w))
        button->setText(caption);
}

void Frmstrawlot::setTextColour(Control c, int index, Colour colour)
{
    if (QWidget *w = at(c, index)) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, toQColor(colour));
        w->setPalette(p);
    }
}

void Frmstrawlot::setBackColour(Control c, int index, Colour colour)
{
    if (QWidget *w = at(c, index)) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, toQColor(colour));
        w->setPalette(p);
    }
}

void Frmstrawlot::setTop(Control c, int index, int top)
{
    if (QWidget *w = at(c, index))
        w->move(w->x(), top);
}

void Frmstrawlot::setFormBackColour(Colour colour) { board->setBackground(colour); }

void Frmstrawlot::setTimer(bool on)
{
    if (on)
        tmr1.start();
    else
        tmr1.stop();
}

void Frmstrawlot::quit()
{
    sound.stop();
    QCoreApplication::quit();
}

} // namespace strawlot::ui
