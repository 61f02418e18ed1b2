// The sound server going away, at any moment, or coming back: the game goes on, its screen stays the same, and a server that is back is heard.
#include "PulseServer.h"
#include "Recorder.h"
#include "ScriptedGame.h"

#include <QApplication>

using namespace strawlot;
using namespace strawlot::test;
using ui::Beeper;

namespace {

const QString Sink = QStringLiteral("strawlot_faults");

enum class Moment { BeforeTheFirstBeep, WhileARunSounds, BetweenRuns, AndComesBack };

} // namespace

Q_DECLARE_METATYPE(Moment)

class SoundServerGoneTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Beeper::setModuleFile(QStringLiteral(STRAWLOT_SOUND_MODULE)); }

    // Each row runs in a process of its own, so that every one starts with the module unloaded.
    void theGameGoesOnAsIfSoundWereOff_data()
    {
        QTest::addColumn<Moment>("moment");
        QTest::addRow("dies before the first beep") << Moment::BeforeTheFirstBeep;
        QTest::addRow("crashes while a run sounds") << Moment::WhileARunSounds;
        QTest::addRow("stops between runs") << Moment::BetweenRuns;
        QTest::addRow("crashes and comes back") << Moment::AndComesBack;
    }
    void theGameGoesOnAsIfSoundWereOff()
    {
        QFETCH(Moment, moment);
        PulseServer server(QStringLiteral("sink_name=%1").arg(Sink));
        QString why;
        if (!server.start(&why))
            STRAWLOT_SKIP_WITHOUT_SERVER(QStringLiteral("no private pulseaudio: ") + why);
        // Read when the sound module connects, which nothing in this process has done yet.
        qputenv("PULSE_SERVER", server.address().toLocal8Bit());

        RealWindow loud, quiet;
        quiet->action(Control::mnusound)->trigger();
        invariants::Checker rules;
        int draws = 0;
        bool heardAgain = false;
        std::unique_ptr<Recorder> recorder;
        for (const Step &step : wholeGame()) {
            step.make(loud);
            step.make(quiet);
            const bool drew = step.what.startsWith(QStringLiteral("draw"));
            draws += drew;
            if (step.what == QStringLiteral("start") && moment == Moment::BeforeTheFirstBeep) {
                // Connected, then gone before anything was played.
                QTRY_VERIFY_WITH_TIMEOUT(loud->beeper().moduleLoaded(), 10000);
                QTRY_VERIFY_WITH_TIMEOUT(server.clientsOf(QCoreApplication::applicationPid()) > 0, 10000);
                server.kill();
            }
            if (drew && draws == 1 && moment != Moment::BeforeTheFirstBeep) {
                // The first result really sounds, through the server (the quiet window keeps a
                // stream too, idle).
                QCOMPARE(loud->beeper().output(), Beeper::Output::Audio);
                QTRY_COMPARE_WITH_TIMEOUT(server.streams(false), 1, 10000);
            }
            if (step.what == QStringLiteral("acknowledge") && draws == 1) {
                if (moment == Moment::BetweenRuns) {
                    QTRY_VERIFY_WITH_TIMEOUT(!loud->beeper().isPlaying(), 15000);
                    server.stop();
                } else if (moment != Moment::BeforeTheFirstBeep) {
                    QVERIFY(loud->beeper().isPlaying());
                    server.kill();
                }
            }
            if (moment == Moment::AndComesBack && step.what == QStringLiteral("acknowledge") && draws == 3) {
                // Two results went to no server; the third after it is back must be heard whole.
                QTRY_VERIFY_WITH_TIMEOUT(!loud->beeper().isPlaying(), 15000);
                QVERIFY2(server.start(&why), qPrintable(why));
                // Found again without waiting for a run to ask.
                QTRY_VERIFY_WITH_TIMEOUT(server.clientsOf(QCoreApplication::applicationPid()) > 0, 15000);
                recorder = std::make_unique<Recorder>(server, Sink);
                QVERIFY2(recorder->start(), "parec did not start recording");
            }
            if (moment == Moment::AndComesBack && drew && draws == 4) {
                const int beeps = loud->beeper().runLength();
                QVERIFY(beeps > 0);
                QTRY_VERIFY_WITH_TIMEOUT(!loud->beeper().isPlaying(), 15000);
                QTest::qWait(300);
                const QList<bursts::Burst> heard = bursts::find(recorder->finish(), Recorder::format());
                QVERIFY2(heard.size() == beeps,
                         qPrintable(QStringLiteral("%1 bursts for a run of %2").arg(heard.size()).arg(beeps)));
                heardAgain = true;
            }
            QCoreApplication::processEvents();
            const QString difference = soundShows(loud, quiet, rules);
            QVERIFY2(difference.isEmpty(), qPrintable(step.what + QStringLiteral(": ") + difference));
        }
        QCOMPARE(draws, 50);
        QCOMPARE(rules.tally().titles, 1);
        QCOMPARE(heardAgain, moment == Moment::AndComesBack);
        // Every run after the server went ends by itself rather than wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(!loud->beeper().isPlaying(), 15000);
    }
};

QTEST_MAIN(SoundServerGoneTest)
#include "sound_server_gone_test.moc"
