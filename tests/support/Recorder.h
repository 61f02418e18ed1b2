// What a listener at a test's null sink would hear: parec on the sink's monitor, as raw samples.
#pragma once

#include "PulseServer.h"
#include "bursts.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace strawlot::test {

class Recorder {
public:
    static constexpr int Rate = 48000;
    static bursts::Format format() { return {bursts::Format::Float, 1, Rate}; }

    Recorder(const PulseServer &server, QString sink) : m_server(server), m_sink(std::move(sink)) {}
    ~Recorder() { finish(); }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    bool start()
    {
        m_parec.setProcessEnvironment(m_server.clientEnvironment());
        m_parec.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("--device=%1.monitor").arg(m_sink), QStringLiteral("--format=float32le"),
                       QStringLiteral("--channels=1"), QStringLiteral("--rate=%1").arg(Rate),
                       // Small fragments, so what was played is in our hands soon after.
                       QStringLiteral("--latency-msec=10")});
        if (!m_parec.waitForStarted(5000))
            return false;
        // Recording starts once the server lists the stream and silence flows.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && m_parec.state() == QProcess::Running) {
            if (m_parec.bytesAvailable() > 0 && m_server.countOf(QStringLiteral("source-outputs")) == 1)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    QByteArray finish()
    {
        if (m_parec.state() != QProcess::NotRunning) {
            m_parec.terminate();
            if (!m_parec.waitForFinished(5000)) {
                m_parec.kill();
                m_parec.waitForFinished(5000);
            }
        }
        return m_parec.readAllStandardOutput();
    }

private:
    const PulseServer &m_server;
    QString m_sink;
    QProcess m_parec;
};

} // namespace strawlot::test
