// A pulseaudio daemon of the test's own, reachable only through a socket in a temporary directory.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace strawlot::test {

class PrivatePulse {
public:
    ~PrivatePulse() { stop(); }

    // Empty on success, else why the server could not be had.
    QString start()
    {
        for (const char *tool : {"pulseaudio", "pactl"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
        if (!dir.isValid())
            return QStringLiteral("no temporary directory");
        socket = dir.filePath(QStringLiteral("native"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Its runtime and state files stay in our directory, HOME too for the cookie it looks for.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        daemon.setProcessEnvironment(env);
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        // Should the test crash, the daemon must not outlive it.
        daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // As root a per-user daemon without default.pa starts, with a warning, when told all of this.
        daemon.start(QStringLiteral("pulseaudio"),
                     {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--use-pid-file=no"),
                      QStringLiteral("--system=no"), QStringLiteral("--high-priority=no"),
                      QStringLiteral("--realtime=no"), QStringLiteral("--no-cpu-limit=yes"),
                      QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--log-target=stderr"),
                      QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=strawlot_faults"),
                      QStringLiteral("-L"),
                      QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket)});
        if (!daemon.waitForStarted(10000))
            return QStringLiteral("pulseaudio did not start: ") + daemon.errorString();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000 && daemon.state() == QProcess::Running) {
            if (count(QStringLiteral("sinks")) >= 1)
                return {};
            QTest::qWait(100);
        }
        const QString log = QString::fromLocal8Bit(daemon.readAll().right(2000));
        stop();
        return QStringLiteral("pulseaudio did not come up: ") + log;
    }

    // Gone at once, as when the server crashes.
    void kill()
    {
        daemon.kill();
        daemon.waitForFinished(5000);
    }

    // Gone in good order, as when the user stops it.
    void stop()
    {
        if (daemon.state() == QProcess::NotRunning)
            return;
        daemon.terminate();
        if (!daemon.waitForFinished(5000)) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
    }

    QString address() const { return QStringLiteral("unix:") + socket; }

    // Lines of `pactl list short <what>`, -1 when pactl cannot reach the server.
    int count(const QString &what) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), address());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), what});
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
            return -1;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return -1;
        return int(QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

private:
    QTemporaryDir dir;
    QString socket;
    QProcess daemon;
};

} // namespace strawlot::test
