// A pulseaudio daemon of the test's own with a null sink, reachable only through a socket in a temporary directory.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

// A test that cannot have its sound server: skipped here (ctest shows it so through its
// SKIP_REGULAR_EXPRESSION), failed where CI is set, so that no CI run passes without it.
#define STRAWLOT_SKIP_WITHOUT_SERVER(why)                                   \
    do {                                                                    \
        if (qEnvironmentVariableIsSet("CI"))                                \
            QFAIL(qPrintable(QStringLiteral("no sound server: ") + (why))); \
        QSKIP(qPrintable(QStringLiteral("no sound server: ") + (why)));     \
    } while (false)

namespace strawlot::test {

// The test neither needs nor disturbs a desktop session: the daemon's runtime, state and cookie
// stay in its own directory, and it answers only at its own socket.
class PulseServer {
public:
    // `nullSink` holds the arguments of its module-null-sink, such as "sink_name=x rate=48000".
    explicit PulseServer(QString nullSink) : m_nullSink(std::move(nullSink)) {}
    ~PulseServer() { stop(); }
    PulseServer(const PulseServer &) = delete;
    PulseServer &operator=(const PulseServer &) = delete;

    // False, with the reason in `why`, when no server could be had.
    bool start(QString *why)
    {
        for (const char *tool : {"pulseaudio", "pactl"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                *why = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
                return false;
            }
        }
        if (!m_dir.isValid()) {
            *why = QStringLiteral("no temporary directory");
            return false;
        }
        m_socket = m_dir.filePath(QStringLiteral("native"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Runtime and state files go to our directory; HOME too, since the daemon
        // looks for its cookie there. PULSE_SERVER must not point it at anyone.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        // Should the test crash, the daemon must not outlive it.
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_daemon.start(QStringLiteral("pulseaudio"), arguments());
        if (!m_daemon.waitForStarted(10000)) {
            *why = QStringLiteral("pulseaudio did not start: %1").arg(m_daemon.errorString());
            return false;
        }

        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000) {
            if (m_daemon.state() != QProcess::Running)
                break;
            bool ok = false;
            pactl({QStringLiteral("info")}, &ok);
            if (ok)
                return true;
            QTest::qWait(100);
        }
        *why = QStringLiteral("pulseaudio did not come up: %1")
                   .arg(QString::fromLocal8Bit(m_daemon.readAll().right(2000)));
        stop();
        return false;
    }

    // Gone in good order, as when the user stops it.
    void stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    // Gone at once, as when the server crashes.
    void kill()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    QString address() const { return QStringLiteral("unix:") + m_socket; }

    QString pactl(const QStringList &args, bool *ok = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(clientEnvironment());
        p.start(QStringLiteral("pactl"), args);
        const bool done = p.waitForFinished(5000);
        if (!done) {
            p.kill();
            p.waitForFinished(5000);
        }
        if (ok)
            *ok = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

    // Lines of `pactl list short <what>`; -1 if pactl failed, so a dead server never looks like an idle one.
    int countOf(const QString &what) const
    {
        bool ok = false;
        const QString out = pactl({QStringLiteral("list"), QStringLiteral("short"), what}, &ok);
        return ok ? int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) : -1;
    }

    // Playback streams at the server that are playing (`corked` false) or kept idle (true); -1 if
    // pactl failed.
    int streams(bool corked) const
    {
        bool ok = false;
        const QString out = pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &ok);
        return ok ? int(out.count(corked ? QStringLiteral("Corked: yes") : QStringLiteral("Corked: no"))) : -1;
    }

    // Clients of this process connected to the server; -1 if pactl failed.
    int clientsOf(qint64 pid) const
    {
        bool ok = false;
        const QString out = pactl({QStringLiteral("list"), QStringLiteral("clients")}, &ok);
        return ok ? int(out.count(QStringLiteral("application.process.id = \"%1\"").arg(pid))) : -1;
    }

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), address());
        return env;
    }

private:
    QStringList arguments() const
    {
        return {
            // Root is refused only with the default system-wide setup; a
            // per-user daemon without default.pa starts fine with a warning.
            QStringLiteral("--daemonize=no"),
            QStringLiteral("-n"),
            QStringLiteral("--use-pid-file=no"),
            QStringLiteral("--system=no"),
            QStringLiteral("--high-priority=no"),
            QStringLiteral("--realtime=no"),
            QStringLiteral("--no-cpu-limit=yes"),
            // Stays up while nobody plays; the tests stop it themselves.
            QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--log-target=stderr"),
            QStringLiteral("-L"),
            QStringLiteral("module-null-sink %1").arg(m_nullSink),
            QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_socket),
        };
    }

    QString m_nullSink;
    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_daemon;
};

} // namespace strawlot::test
