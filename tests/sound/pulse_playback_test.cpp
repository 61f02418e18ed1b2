// Tests that a Beeper's runs really reach a sound server: a private pulseaudio with a null sink, recorded from its monitor.
#include "sound/Beeper.h"
#include "PulseServer.h"
#include "Recorder.h"
#include "bursts.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>


using strawlot::test::PulseServer;
using strawlot::test::Recorder;
using strawlot::ui::Beeper;

namespace {

const QString SinkName = QStringLiteral("strawlot_test");
constexpr int RecordRate = strawlot::test::Recorder::Rate;

bursts::Format recordFormat()
{
    return strawlot::test::Recorder::format();
}

QString describe(const QList<bursts::Burst> &found)
{
    QStringList parts;
    for (const bursts::Burst &b : found)
        parts << QStringLiteral("%1+%2").arg(qRound(b.startMs)).arg(qRound(b.lengthMs));
    return QStringLiteral("%1 bursts (start+length ms): %2").arg(found.size()).arg(parts.join(QLatin1Char(' ')));
}

} // namespace

class PulsePlaybackTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // First: no Beeper in this process may have loaded the sound module yet.
    void opensNoAudioBeforeTheFirstRun();
    void everyBeepOfARunReachesTheServer_data();
    void everyBeepOfARunReachesTheServer();
    void runsFollowOneAnotherOnTheStreamKeptForThem();
    void aNewRunReplacesTheOnePlaying();
    void stopSilencesARun();
    void destroyingAPlayingBeeperReleasesItsStream();
    // Last: it takes the server down.
    void survivesTheServerGoingAway();

private:
    int ourClients() const;
    QStringList streams() const;
    int idleStreams() const;

    PulseServer m_server{QStringLiteral("sink_name=%1 rate=%2 channels=1").arg(SinkName).arg(RecordRate)};
};

void PulsePlaybackTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        STRAWLOT_SKIP_WITHOUT_SERVER(QStringLiteral("parec is not installed"));
    QString why;
    if (!m_server.start(&why))
        STRAWLOT_SKIP_WITHOUT_SERVER(QStringLiteral("cannot run a private pulseaudio: ") + why);
    // libpulse reads this when the sound module connects, which no Beeper has done yet.
    qputenv("PULSE_SERVER", m_server.address().toLocal8Bit());
    Beeper::setModuleFile(QStringLiteral(STRAWLOT_SOUND_MODULE));
}

void PulsePlaybackTest::cleanupTestCase()
{
    m_server.stop();
}

int PulsePlaybackTest::ourClients() const
{
    return m_server.clientsOf(QCoreApplication::applicationPid());
}

// The server's playback streams, by index.
QStringList PulsePlaybackTest::streams() const
{
    QStringList indices;
    const QString out = m_server.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        indices << line.section(QLatin1Char('\t'), 0, 0);
    return indices;
}

// Streams kept at the server with nothing to play: corked, so its output may rest.
int PulsePlaybackTest::idleStreams() const
{
    return m_server.streams(true);
}

void PulsePlaybackTest::opensNoAudioBeforeTheFirstRun()
{
    Beeper beeper;
    QTest::qWait(200);
    QCOMPARE(ourClients(), 0);
    QVERIFY(!beeper.moduleLoaded());

    QSignalSpy finished(&beeper, &Beeper::finished);
    beeper.play(1);
    QCOMPARE(beeper.output(), Beeper::Output::Audio);
    QTRY_VERIFY_WITH_TIMEOUT(ourClients() > 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(beeper.moduleLoaded(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
}

void PulsePlaybackTest::everyBeepOfARunReachesTheServer_data()
{
    QTest::addColumn<int>("beeps");
    QTest::newRow("4") << 4;
    QTest::newRow("9") << 9;
    QTest::newRow("19") << 19;
}

void PulsePlaybackTest::everyBeepOfARunReachesTheServer()
{
    QFETCH(int, beeps);
    Recorder recorder(m_server, SinkName);
    QVERIFY2(recorder.start(), "parec did not start recording");

    Beeper beeper;
    QSignalSpy finished(&beeper, &Beeper::finished);
    QElapsedTimer clock;
    clock.start();
    beeper.play(beeps);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("play() took %1 ms").arg(clock.elapsed())));
    QCOMPARE(beeper.output(), Beeper::Output::Audio);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.countOf(QStringLiteral("sink-inputs")), 1, 5000);

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(!beeper.isPlaying());
    // A finished run leaves its stream idle at the server, ready for the next.
    QTRY_COMPARE_WITH_TIMEOUT(idleStreams(), 1, 5000);
    QCOMPARE(m_server.countOf(QStringLiteral("sink-inputs")), 1);
    QTest::qWait(300);

    const QList<bursts::Burst> found = bursts::find(recorder.finish(), recordFormat());
    QVERIFY2(found.size() == beeps, qPrintable(describe(found)));
    // The start of a new stream is where Qt and servers like to drop audio:
    // the first beep must be heard whole, as long as the others.
    for (const bursts::Burst &b : found) {
        QVERIFY2(std::abs(b.lengthMs - Beeper::ToneMs) <= 15, qPrintable(describe(found)));
    }
    if (beeps > 1)
        QVERIFY2(found.first().lengthMs >= bursts::medianLength(found) - 6, qPrintable(describe(found)));
}

void PulsePlaybackTest::runsFollowOneAnotherOnTheStreamKeptForThem()
{
    Recorder recorder(m_server, SinkName);
    QVERIFY2(recorder.start(), "parec did not start recording");

    Beeper beeper;
    QSignalSpy finished(&beeper, &Beeper::finished);
    QStringList kept;
    for (int beeps : {4, 9, 4}) {
        beeper.play(beeps);
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() > 0 && !beeper.isPlaying(), 15000);
        finished.clear();
        QTRY_COMPARE_WITH_TIMEOUT(idleStreams(), 1, 5000);
        if (kept.isEmpty())
            kept = streams();
        QCOMPARE(streams(), kept);
    }
    QTest::qWait(300);

    // Each run whole after the last: nothing of one is lost to the stream's idle time, nor left over
    // for the next.
    const QList<bursts::Burst> found = bursts::find(recorder.finish(), recordFormat());
    QVERIFY2(found.size() == 4 + 9 + 4, qPrintable(describe(found)));
    for (const bursts::Burst &b : found)
        QVERIFY2(std::abs(b.lengthMs - Beeper::ToneMs) <= 15, qPrintable(describe(found)));
}

void PulsePlaybackTest::aNewRunReplacesTheOnePlaying()
{
    Recorder recorder(m_server, SinkName);
    QVERIFY2(recorder.start(), "parec did not start recording");

    Beeper beeper;
    QSignalSpy started(&beeper, &Beeper::started);
    QSignalSpy finished(&beeper, &Beeper::finished);
    beeper.play(19);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.countOf(QStringLiteral("sink-inputs")), 1, 5000);
    QTest::qWait(300);

    QElapsedTimer clock;
    clock.start();
    beeper.play(4);
    QCOMPARE(beeper.output(), Beeper::Output::Audio);
    QCOMPARE(beeper.runLength(), 4);
    QCOMPARE(started.size(), 2);
    QCOMPARE(started.last().first().toInt(), 4);
    QCOMPARE(finished.size(), 0);
    // One stream, not the old one still going beside the new.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.countOf(QStringLiteral("sink-inputs")), 1, 5000);

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    // The run of 19 would take over two seconds more.
    QVERIFY2(clock.elapsed() < (19 * Beeper::PeriodMs) * 3 / 4,
             qPrintable(QStringLiteral("the run of 4 ended %1 ms after it began").arg(clock.elapsed())));
    QTest::qWait(300);

    const QList<bursts::Burst> found = bursts::find(recorder.finish(), recordFormat());
    QVERIFY2(found.size() > 4 && found.size() < 19, qPrintable(describe(found)));
    // The run of 4 ends the recording, whole and evenly spaced.
    for (qsizetype i = found.size() - 4; i < found.size(); ++i) {
        QVERIFY2(std::abs(found[i].lengthMs - Beeper::ToneMs) <= 15, qPrintable(describe(found)));
        if (i > found.size() - 4)
            QVERIFY2(std::abs(found[i].startMs - found[i - 1].startMs - Beeper::PeriodMs) <= 20, qPrintable(describe(found)));
    }
}

void PulsePlaybackTest::stopSilencesARun()
{
    Recorder recorder(m_server, SinkName);
    QVERIFY2(recorder.start(), "parec did not start recording");

    Beeper beeper;
    QSignalSpy finished(&beeper, &Beeper::finished);
    beeper.play(19);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.countOf(QStringLiteral("sink-inputs")), 1, 5000);
    QTest::qWait(400);
    beeper.stop();
    QVERIFY(!beeper.isPlaying());
    QCOMPARE(beeper.runLength(), 0);
    QCOMPARE(finished.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(idleStreams(), 1, 5000);
    QTest::qWait(600);

    const QByteArray recorded = recorder.finish();
    const QList<bursts::Burst> found = bursts::find(recorded, recordFormat());
    const double recordedMs = bursts::durationMs(recorded, recordFormat());
    QVERIFY2(!found.isEmpty() && found.size() < 19, qPrintable(describe(found)));
    QVERIFY2(found.last().startMs + found.last().lengthMs < recordedMs - 500,
             qPrintable(QStringLiteral("recorded %1 ms; %2").arg(recordedMs).arg(describe(found))));
    QCOMPARE(finished.size(), 1);
}

void PulsePlaybackTest::destroyingAPlayingBeeperReleasesItsStream()
{
    auto beeper = std::make_unique<Beeper>();
    beeper->play(19);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.countOf(QStringLiteral("sink-inputs")), 1, 5000);
    QTest::qWait(200);
    beeper.reset();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.countOf(QStringLiteral("sink-inputs")), 0, 5000);
}

void PulsePlaybackTest::survivesTheServerGoingAway()
{
    Beeper beeper;
    QSignalSpy finished(&beeper, &Beeper::finished);
    beeper.play(19);
    QCOMPARE(beeper.output(), Beeper::Output::Audio);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.countOf(QStringLiteral("sink-inputs")), 1, 5000);

    // Mid-run: the run has to end by itself rather than wait for a stream that is gone.
    m_server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!beeper.isPlaying(), 10000);
    QCOMPARE(finished.size(), 1);

    // And the runs after it: a bell or silence are both fine, blocking is not.
    for (int round = 1; round <= 2; ++round) {
        QElapsedTimer clock;
        clock.start();
        beeper.play(4);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QStringLiteral("play() took %1 ms").arg(clock.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(!beeper.isPlaying(), 10000);
        QCOMPARE(finished.size(), 1 + round);
    }
}

QTEST_MAIN(PulsePlaybackTest)
#include "pulse_playback_test.moc"
