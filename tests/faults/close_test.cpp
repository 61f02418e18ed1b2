// Closing the window in the middle of play, as the window manager does: the program ends cleanly, status 0, nothing leaked.
#include "PulseServer.h"
#include "ScriptedGame.h"
#include "window/Style.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <cstring>

using namespace strawlot;
using namespace strawlot::test;

namespace {

// How many steps of the whole game to play before the close.
int stepsFor(const QString &moment)
{
    if (moment == QStringLiteral("result"))
        return 2; // start, the first draw
    if (moment == QStringLiteral("bonus"))
        return 1 + 100;
    if (moment == QStringLiteral("bonus-picked"))
        return 1 + 100 + 1;
    return -1;
}

// The program under test in a process of its own: the game as the real program runs it, played up to
// the moment, then closed through the platform window, the way a window manager's close arrives.
int playAndClose(char *program, const QString &moment, bool withModule)
{
    int argc = 1;
    char *argv[] = {program, nullptr};
    QApplication app(argc, argv);
    QApplication::setStyle(new strawlot::ui::GameStyle);
    const int steps = stepsFor(moment);
    if (steps < 0)
        return 2;
    // Without the module the bell rings at once; with it, through the test's own server.
    ui::Beeper::setModuleFile(withModule ? QStringLiteral(STRAWLOT_SOUND_MODULE)
                                         : QStringLiteral("/nonexistent/libstrawlot-sound.so"));
    RealWindow w;
    const std::vector<Step> game = wholeGame();
    for (int i = 0; i < steps; ++i)
        game[static_cast<size_t>(i)].make(w);
    const std::vector<invariants::Phase> phases = invariants::phasesOf(viewOf(*w.w));
    std::printf("closing at: %s, sound %s\n", phases.size() == 1 ? invariants::phaseName(phases.front()) : "?",
                w->beeper().output() == ui::Beeper::Output::Audio ? "through the server"
                : w->beeper().isPlaying()                     ? "on the bell"
                                                              : "silent");
    std::fflush(stdout);
    QTimer::singleShot(0, w.w, [&w] { w->windowHandle()->close(); });
    return QApplication::exec();
}

} // namespace

class CloseTest : public QObject {
    Q_OBJECT
private slots:
    void theProgramEndsCleanly_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("withServer");
        QTest::addColumn<QString>("closingAt");
        QTest::addRow("while a result shows") << "result" << false << "closing at: result, sound on the bell";
        QTest::addRow("while a result sounds through the server")
            << "result" << true << "closing at: result, sound through the server";
        QTest::addRow("in the bonus round") << "bonus" << false << "closing at: bonus round";
        QTest::addRow("in the bonus round, one stick picked") << "bonus-picked" << false << "closing at: bonus round";
    }
    void theProgramEndsCleanly()
    {
        QFETCH(QString, moment);
        QFETCH(bool, withServer);
        QFETCH(QString, closingAt);
        PulseServer server(QStringLiteral("sink_name=strawlot_faults"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (withServer) {
            QString why;
            if (!server.start(&why))
                STRAWLOT_SKIP_WITHOUT_SERVER(QStringLiteral("no private pulseaudio: ") + why);
            env.insert(QStringLiteral("PULSE_SERVER"), server.address());
        }
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--play-until"), moment, withServer ? QStringLiteral("module") : QString()});
        QVERIFY(child.waitForStarted(10000));
        // Generous: under the sanitizers start-up and exit take many times longer.
        const bool finished = child.waitForFinished(120000);
        if (!finished) {
            child.kill();
            child.waitForFinished(5000);
        }
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(finished, "the program did not end after its window closed");
        QVERIFY2(out.contains(closingAt), qPrintable(out + err));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(err));
        QVERIFY2(child.exitCode() == 0, qPrintable(QStringLiteral("status %1\n").arg(child.exitCode()) + err));
        for (const char *report : {"Sanitizer", "runtime error", "leak"})
            QVERIFY2(!err.contains(QLatin1String(report), Qt::CaseInsensitive), qPrintable(err));
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--play-until") == 0)
        return playAndClose(argv[0], QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "module") == 0);
    QApplication app(argc, argv);
    CloseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "close_test.moc"
