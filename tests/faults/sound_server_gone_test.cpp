// The sound server going away between two results: the game goes on, sound or not, and its screen stays the same.
#include "PulseServer.h"
#include "ScriptedGame.h"

#include <QApplication>

using namespace strawlot;
using namespace strawlot::test;

class SoundServerGoneTest : public QObject {
    Q_OBJECT
private slots:
    // Each row runs in a process of its own: Qt connects to the sound server once per process.
    void theGameGoesOnAsIfSoundWereOff_data()
    {
        QTest::addColumn<bool>("crash");
        QTest::addRow("crashes while a run sounds") << true;
        QTest::addRow("stops between runs") << false;
    }
    void theGameGoesOnAsIfSoundWereOff()
    {
        QFETCH(bool, crash);
        PulseServer server(QStringLiteral("sink_name=strawlot_faults"));
        QString why;
        if (!server.start(&why))
            QSKIP(qPrintable(QStringLiteral("no private pulseaudio: ") + why));
        // Read when Qt first connects, which nothing in this process has done yet.
        qputenv("PULSE_SERVER", server.address().toLocal8Bit());

        RealWindow loud, quiet;
        quiet->action(Control::mnusound)->trigger();
        invariants::Checker rules;
        int draws = 0;
        for (const Step &step : wholeGame()) {
            step.make(loud);
            step.make(quiet);
            if (step.what.startsWith(QStringLiteral("draw")) && ++draws == 1) {
                // The first result really sounds, through the server.
                QCOMPARE(loud->beeper().output(), Beeper::Output::Audio);
                QTRY_COMPARE_WITH_TIMEOUT(server.countOf(QStringLiteral("sink-inputs")), 1, 10000);
            }
            if (step.what == QStringLiteral("acknowledge") && draws == 1) {
                if (crash) {
                    QVERIFY(loud->beeper().isPlaying());
                    server.kill();
                } else {
                    QTRY_VERIFY_WITH_TIMEOUT(!loud->beeper().isPlaying(), 15000);
                    server.stop();
                }
            }
            QCoreApplication::processEvents();
            const QString difference = soundShows(loud, quiet, rules);
            QVERIFY2(difference.isEmpty(), qPrintable(step.what + QStringLiteral(": ") + difference));
        }
        QCOMPARE(draws, 50);
        QCOMPARE(rules.tally().titles, 1);
        // Every run after the server went ends by itself rather than wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(!loud->beeper().isPlaying(), 15000);
    }
};

QTEST_MAIN(SoundServerGoneTest)
#include "sound_server_gone_test.moc"
