// A bare Qt Widgets window with the game's client size and File menu: the floor the game's costs are measured against.
//
// Built three more times, each with one thing the game has and the floor has not, so that the
// benchmark can tell how much of the game's start-up each of them costs:
//   BARE_WITH_MULTIMEDIA  links Qt Multimedia (and through it libpulse and its codecs), using none of it;
//   BARE_WITH_PICTURES    decodes and shows the title pictures and the window icon from the game's resources;
//   BARE_WITH_FONTS       shows the two credit lines in the game's typeface request.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstring>
#include <tuple>

#ifdef BARE_WITH_MULTIMEDIA
#include <QMediaDevices>
// Referenced, never called: enough for the loader to map and relocate the library and its dependencies.
QList<QAudioDevice> (*volatile keepMultimedia)() = &QMediaDevices::audioOutputs;
#endif

int main(int argc, char **argv)
{
    // --timer adds a one-millisecond precise timer, the classic way to poll a game loop, which
    // is what an idle game window is expected to beat by far.
    const bool withTimer = argc > 1 && std::strcmp(argv[1], "--timer") == 0;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("BARE"));
    auto *client = new QWidget(&window);
    client->setFixedSize(800, 450);
    window.setCentralWidget(client);
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Start"))->setShortcut(Qt::Key_F1);
    file->addAction(QStringLiteral("Sounds on"))->setShortcut(Qt::Key_F3);
    QObject::connect(file->addAction(QStringLiteral("Quit")), &QAction::triggered, &app, &QApplication::quit);

#ifdef BARE_WITH_PICTURES
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/strawlot.ico")));
    const struct {
        const char *file;
        int left, top;
    } pictures[] = {{"title1", 112, 8}, {"title2", 152, 104}, {"title3", 208, 200}, {"viiva", 656, 48}};
    for (const auto &p : pictures) {
        auto *label = new QLabel(client);
        label->setPixmap(QPixmap(QStringLiteral(":/images/%1.png").arg(QLatin1String(p.file))));
        label->setGeometry(QRect(QPoint(p.left, p.top), label->sizeHint()));
    }
#endif
#ifdef BARE_WITH_FONTS
    QFont font;
    font.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Lato")});
    font.setItalic(true);
    font.setWeight(QFont::Black);
    font.setPixelSize(16);
    for (const auto &[text, left, width] : {std::tuple{"Strawlot 1.0.0", 40, 129}, {"Made with C++ and Qt", 536, 225}}) {
        auto *label = new QLabel(QString::fromLatin1(text), client);
        label->setFont(font);
        // Green as in the game, and no black in the client area, which is how the frame is detected.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::green);
        label->setPalette(palette);
        label->setGeometry(left, 416, width, 25);
    }
#endif
    window.setFixedSize(window.sizeHint());

    QTimer tick;
    quint64 ticks = 0;
    if (withTimer) {
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start();
    }
    window.show();
    return app.exec();
}
