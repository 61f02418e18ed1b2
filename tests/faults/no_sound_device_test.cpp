// With no audio output at all, a whole game with sound on looks exactly like the same game with sound off.
#include "ScriptedGame.h"

#include <QApplication>
#include <QMediaDevices>
#include <QSignalSpy>

using namespace strawlot;
using namespace strawlot::test;

class NoSoundDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // CMake points PULSE_SERVER at nothing; an output showing up anyway would make this test moot.
        QVERIFY2(QMediaDevices::defaultAudioOutput().isNull(), "an audio output is reachable");
    }

    void aWholeGameLooksTheSameWithSoundOnAndOff()
    {
        RealWindow loud, quiet;
        quiet->action(Control::mnusound)->trigger();
        QCOMPARE(quiet->game().state().soundOff, 1);
        QSignalSpy runs(&loud->beeper(), &Beeper::started);
        invariants::Checker rules;

        for (const Step &step : wholeGame()) {
            step.make(loud);
            step.make(quiet);
            QCoreApplication::processEvents();
            const QString difference = soundShows(loud, quiet, rules);
            QVERIFY2(difference.isEmpty(), qPrintable(step.what + QStringLiteral(": ") + difference));
            // Nothing to play on, so nothing ever goes to an audio stream.
            QVERIFY(loud->beeper().output() != Beeper::Output::Audio);
        }
        QCOMPARE(runs.size(), 50);
        QCOMPARE(rules.tally().gameOvers, 1);
        QCOMPARE(rules.tally().titles, 1);
        // The runs end by themselves, as the bell does them.
        QTRY_VERIFY_WITH_TIMEOUT(!loud->beeper().isPlaying(), 15000);
    }
};

QTEST_MAIN(NoSoundDeviceTest)
#include "no_sound_device_test.moc"
