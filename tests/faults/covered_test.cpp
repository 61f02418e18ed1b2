// Another window covering the game between every move, on a real X server: what was drawn comes back unchanged.
#include "ScriptedGame.h"

#include <QApplication>
#include <QScreen>

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace strawlot;
using namespace strawlot::test;

namespace {

const QColor coverColour(255, 0, 255); // a colour the game never uses

// What the X server shows of the client area right now.
QImage onScreen(const RealWindow &w)
{
    const QRect r(w->surface()->mapToGlobal(QPoint(0, 0)), w->surface()->size());
    return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class CoveredTest : public QObject {
    Q_OBJECT
private slots:
    void drawingsComeBackWhole()
    {
        RealWindow w;
        w->move(32, 32);
        QVERIFY(QTest::qWaitForWindowExposed(w.w, 10000));

        // Without a window manager an override-redirect window simply lies on top.
        QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        cover.setAutoFillBackground(true);
        QPalette p = cover.palette();
        p.setColor(QPalette::Window, coverColour);
        cover.setPalette(p);

        std::mt19937 chance(17);
        const QRect client(w->surface()->mapToGlobal(QPoint(0, 0)), w->surface()->size());
        for (const Step &step : wholeGame()) {
            step.make(w);
            // Settled: what the screen shows is what the window paints.
            const QImage painted = w.grab();
            QTRY_VERIFY2_WITH_TIMEOUT(onScreen(w) == painted, qPrintable(step.what), 10000);
            const QImage drawing = w->surface()->image();

            // Cover the whole client area every other time, some part of it otherwise.
            QRect part = client;
            if (chance() % 2) {
                const int x = client.left() + int(chance() % 700), y = client.top() + int(chance() % 350);
                part = QRect(x, y, 20 + int(chance() % 400), 20 + int(chance() % 300)).intersected(client);
            }
            cover.setGeometry(part);
            cover.show();
            QTRY_VERIFY2_WITH_TIMEOUT(onScreen(w).pixelColor(part.center() - client.topLeft()) == coverColour,
                                      qPrintable(step.what + QStringLiteral(": the cover never showed")), 10000);
            cover.hide();
            QTRY_VERIFY2_WITH_TIMEOUT(onScreen(w) == painted,
                                      qPrintable(step.what + QStringLiteral(": the screen did not come back")), 10000);
            QVERIFY2(w.grab() == painted, qPrintable(step.what));
            QVERIFY2(w->surface()->image() == drawing, qPrintable(step.what));
        }
        QVERIFY(w->control(Control::Pictitle1)->isVisible());
    }
};

namespace {

// A private Xvfb on a display number it picks itself, so that tests running side by side never
// share one. Returns its process id, or -1.
pid_t startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive the test
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd in{fds[0], POLLIN, 0};
    char c = 0;
    while (pid > 0 && number.find('\n') == std::string::npos && poll(&in, 1, 30000) > 0 && read(fds[0], &c, 1) == 1)
        number += c;
    close(fds[0]);
    if (number.empty() || number.back() != '\n')
        return -1;
    number.pop_back();
    setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("XAUTHORITY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return pid;
}

} // namespace

int main(int argc, char **argv)
{
    const pid_t xvfb = startXvfb();
    if (xvfb < 0) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    int status = 1;
    {
        QApplication app(argc, argv);
        CoveredTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return status;
}

#include "covered_test.moc"
