// The sound module through its C interface alone: runs played, replaced and stopped at a real server, the
// server dying and coming back, and closes at any moment, with no thread of Qt's in between (so that
// ThreadSanitizer sees every hand-over).
#include "sound/Beeper.h"
#include "PulseServer.h"
#include "Recorder.h"
#include "sound/SoundModule.h"

#include <QDir>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using strawlot::test::PulseServer;
using strawlot::test::Recorder;
using strawlot::ui::Beeper;

namespace {

const QString Sink = QStringLiteral("strawlot_module");

constexpr int Rounds = 200;

// A close lets go of the module's lock and then stops the mainloop's thread. Between the two, that
// thread may run what was queued for it: a moment of a few instructions, which the race tests
// stretch (in every round) so that a queued connect always runs in it.
std::atomic<bool> stretchTheClose{false};

} // namespace

struct pa_threaded_mainloop;

// The module finds libpulse's function through the executable, which exports this one in its place.
extern "C" __attribute__((visibility("default"))) void pa_threaded_mainloop_stop(pa_threaded_mainloop *loop)
{
    static const auto stop = [] {
        void *pulse = dlopen("libpulse.so.0", RTLD_NOW | RTLD_NOLOAD);
        return reinterpret_cast<void (*)(pa_threaded_mainloop *)>(pulse ? dlsym(pulse, "pa_threaded_mainloop_stop") : nullptr);
    }();
    if (stretchTheClose)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    stop(loop);
}

namespace {

// What the module reported, from its own thread.
struct Reports {
    std::atomic<int> count{0};
    std::atomic<bool> closed{false};
    std::atomic<int> afterClose{0};
    std::mutex lock;
    std::vector<std::pair<unsigned, int>> runs; // run, event

    std::vector<std::pair<unsigned, int>> seen()
    {
        std::lock_guard guard(lock);
        return runs;
    }
};

void report(void *listener, unsigned run, int event)
{
    auto *r = static_cast<Reports *>(listener);
    ++r->count;
    if (r->closed)
        ++r->afterClose;
    std::lock_guard guard(r->lock);
    r->runs.emplace_back(run, event);
}

using Seen = std::vector<std::pair<unsigned, int>>;

QByteArray beep()
{
    return Beeper::samples(1, Beeper::Format{Beeper::Format::Int16, 1, Beeper::SampleRate});
}

// Starts the server and points the module's next connections at it.
bool serve(PulseServer &server, QString *why)
{
    if (!server.start(why))
        return false;
    qputenv("PULSE_SERVER", server.address().toLocal8Bit());
    return true;
}

QString describe(const QList<bursts::Burst> &found)
{
    QStringList parts;
    for (const bursts::Burst &b : found)
        parts << QStringLiteral("%1+%2").arg(qRound(b.startMs)).arg(qRound(b.lengthMs));
    return QStringLiteral("%1 bursts (start+length ms): %2").arg(found.size()).arg(parts.join(QLatin1Char(' ')));
}

int openFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// A server that takes connections and never answers: a context to it waits for ever, socket open.
class SilentServer {
public:
    bool listen(const QString &path)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        return ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && ::listen(fd, 4096) == 0;
    }
    ~SilentServer()
    {
        if (fd >= 0)
            ::close(fd);
    }

private:
    int fd = -1;
};

} // namespace

class ModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLibrary library(QStringLiteral(STRAWLOT_SOUND_MODULE));
        const auto entry = reinterpret_cast<strawlot_sound_entry>(library.resolve(STRAWLOT_SOUND_ENTRY));
        QVERIFY2(entry, qPrintable(library.errorString()));
        module = entry();
        QCOMPARE(module->version, STRAWLOT_SOUND_VERSION);
        QVERIFY(dir.isValid());
        QVERIFY(silent.listen(dir.filePath(QStringLiteral("silent"))));
    }

    void playsReplacesAndStopsOnOneKeptStream();
    void aServerThatDiesIsFoundAgainWithoutARun();
    void closingWhileARunSoundsReleasesTheStream();

    void nothingOutlivesTheClose_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("withRun");
        // The connect queued by opening, and the one a run queues once the first has failed.
        QTest::addRow("server slow, closed after opening") << "silent" << false;
        QTest::addRow("server slow, closed with a run waiting") << "silent" << true;
        QTest::addRow("server absent, closed after opening") << "absent" << false;
        QTest::addRow("server absent, closed with a run waiting") << "absent" << true;
    }

    void nothingOutlivesTheClose()
    {
        QFETCH(QString, server);
        QFETCH(bool, withRun);
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + dir.filePath(server)).toLocal8Bit());
        Reports reports;
        // The library's own lasting files (its configuration, the first mainloop's) are opened once.
        module->close(open(&reports));
        const int filesBefore = openFiles();

        stretchTheClose = true;
        for (int round = 0; round < Rounds; ++round) {
            strawlot_sound *sound = open(&reports);
            QVERIFY(sound);
            // From no wait to a little more than a failed connect takes, so that the close meets
            // the connect at every stage.
            std::this_thread::sleep_for(std::chrono::microseconds(round % 20 * 50));
            if (withRun)
                module->play(sound, unsigned(round + 1), 4);
            module->close(sound);
        }
        stretchTheClose = false;
        reports.closed = true;
        // Anything left behind would call in now, or hold a socket.
        QTest::qWait(300);
        QCOMPARE(reports.afterClose.load(), 0);
        QCOMPARE(openFiles(), filesBefore);
        // Each run waiting at the close goes unreported, and one that found no server was reported
        // once: never more reports than runs.
        QVERIFY(reports.count <= (withRun ? Rounds : 0));
    }

private:
    strawlot_sound *open(Reports *reports)
    {
        const QByteArray samples = beep();
        return module->open("module test", reinterpret_cast<const int16_t *>(samples.constData()),
                            size_t(samples.size()) / sizeof(int16_t), Beeper::SampleRate, report, reports);
    }

    const strawlot_sound_module *module = nullptr;
    QTemporaryDir dir;
    SilentServer silent;
};

QTEST_GUILESS_MAIN(ModuleTest)
#include "module_test.moc"

void ModuleTest::playsReplacesAndStopsOnOneKeptStream()
{
    PulseServer server(QStringLiteral("sink_name=%1 rate=%2 channels=1").arg(Sink).arg(Recorder::Rate));
    QString why;
    if (!serve(server, &why))
        STRAWLOT_SKIP_WITHOUT_SERVER(why);
    Recorder recorder(server, Sink);
    QVERIFY2(recorder.start(), "parec did not start recording");

    Reports reports;
    strawlot_sound *sound = open(&reports);
    QVERIFY(sound);
    // The stream is there before any run asks for it.
    QTRY_COMPARE_WITH_TIMEOUT(server.countOf(QStringLiteral("sink-inputs")), 1, 10000);

    module->play(sound, 1, 4);
    QTRY_COMPARE_WITH_TIMEOUT(reports.seen(), (Seen{{1, STRAWLOT_SOUND_HEARD}}), 10000);
    module->play(sound, 2, 19);
    QTest::qWait(400);
    module->play(sound, 3, 4); // replaces run 2, which is never reported
    QTRY_COMPARE_WITH_TIMEOUT(reports.seen().size(), size_t(2), 10000);
    module->play(sound, 4, 19);
    QTest::qWait(400);
    module->stop(sound);
    QTest::qWait(800);
    QCOMPARE(reports.seen(), (Seen{{1, STRAWLOT_SOUND_HEARD}, {3, STRAWLOT_SOUND_HEARD}}));
    QCOMPARE(server.countOf(QStringLiteral("sink-inputs")), 1);
    module->close(sound);
    QTRY_COMPARE_WITH_TIMEOUT(server.countOf(QStringLiteral("sink-inputs")), 0, 5000);

    // Run 1 whole, run 2 cut after a few beeps by run 3, which is whole, then run 4 cut by the stop:
    // every beep whole, and quiet well before the end.
    const QByteArray recorded = recorder.finish();
    const QList<bursts::Burst> found = bursts::find(recorded, Recorder::format());
    QVERIFY2(found.size() >= 4 + 1 + 4 + 1 && found.size() <= 4 + 5 + 4 + 5, qPrintable(describe(found)));
    for (const bursts::Burst &b : found.mid(0, 4))
        QVERIFY2(std::abs(b.lengthMs - Beeper::ToneMs) <= 15, qPrintable(describe(found)));
    QVERIFY2(found.last().startMs + found.last().lengthMs < bursts::durationMs(recorded, Recorder::format()) - 500,
             qPrintable(describe(found)));
}

void ModuleTest::aServerThatDiesIsFoundAgainWithoutARun()
{
    PulseServer server(QStringLiteral("sink_name=%1").arg(Sink));
    QString why;
    if (!serve(server, &why))
        STRAWLOT_SKIP_WITHOUT_SERVER(why);
    Reports reports;
    strawlot_sound *sound = open(&reports);
    QVERIFY(sound);
    QTRY_COMPARE_WITH_TIMEOUT(server.countOf(QStringLiteral("sink-inputs")), 1, 10000);

    module->play(sound, 1, 19);
    QTest::qWait(300);
    server.kill();
    QTRY_COMPARE_WITH_TIMEOUT(reports.seen(), (Seen{{1, STRAWLOT_SOUND_LOST}}), 10000);
    // With no server, a run is reported unheard, so the game can ring the bell.
    module->play(sound, 2, 4);
    QTRY_COMPARE_WITH_TIMEOUT(reports.seen().size(), size_t(2), 10000);
    QCOMPARE(reports.seen().back(), (std::pair<unsigned, int>{2, STRAWLOT_SOUND_NO_SERVER}));

    QVERIFY2(server.start(&why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(server.countOf(QStringLiteral("sink-inputs")), 1, 15000);
    module->play(sound, 3, 4);
    QTRY_COMPARE_WITH_TIMEOUT(reports.seen().size(), size_t(3), 10000);
    QCOMPARE(reports.seen().back(), (std::pair<unsigned, int>{3, STRAWLOT_SOUND_HEARD}));
    module->close(sound);
}

void ModuleTest::closingWhileARunSoundsReleasesTheStream()
{
    PulseServer server(QStringLiteral("sink_name=%1").arg(Sink));
    QString why;
    if (!serve(server, &why))
        STRAWLOT_SKIP_WITHOUT_SERVER(why);
    // Closed at every stage of the connect and of the run.
    for (int round = 0; round < 40; ++round) {
        Reports reports;
        strawlot_sound *sound = open(&reports);
        QVERIFY(sound);
        module->play(sound, 1, 19);
        QTest::qWait(round % 10 * 20);
        module->close(sound);
        reports.closed = true;
        QCOMPARE(reports.afterClose.load(), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.countOf(QStringLiteral("sink-inputs")), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(server.clientsOf(QCoreApplication::applicationPid()), 0, 5000);
}
