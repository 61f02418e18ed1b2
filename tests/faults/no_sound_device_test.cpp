// With no sound server, or no sound module, a whole game with sound on looks exactly like the same game with sound off, and rings the bell.
#include "ScriptedGame.h"

#include <QApplication>
#include <QFileInfo>
#include <QSignalSpy>

using namespace strawlot;
using namespace strawlot::test;
using ui::Beeper;

class NoSoundDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // CMake points PULSE_SERVER at a socket that does not exist; a server there would make this test moot.
        const QString server = qEnvironmentVariable("PULSE_SERVER");
        QVERIFY2(server.startsWith(QStringLiteral("unix:")) && !QFileInfo::exists(server.mid(5)),
                 "a sound server may be reachable");
    }

    void aWholeGameLooksTheSameWithSoundOnAndOff_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addRow("no sound server") << QStringLiteral(STRAWLOT_SOUND_MODULE);
        QTest::addRow("no sound module") << QStringLiteral("/nonexistent/lib/strawlot/libstrawlot-sound.so");
    }
    void aWholeGameLooksTheSameWithSoundOnAndOff()
    {
        QFETCH(QString, module);
        Beeper::setModuleFile(module);
        RealWindow loud, quiet;
        quiet->action(Control::mnusound)->trigger();
        QCOMPARE(quiet.rules.state().soundOff, 1);
        QSignalSpy runs(&loud->beeper(), &Beeper::started);
        QSignalSpy bells(&loud->beeper(), &Beeper::bellRung);
        invariants::Checker rules;

        for (const Step &step : wholeGame()) {
            step.make(loud);
            step.make(quiet);
            // Nothing to play on: every run goes to the bell as soon as that is known.
            QTRY_VERIFY_WITH_TIMEOUT(loud->beeper().output() != Beeper::Output::Audio, 10000);
            QCoreApplication::processEvents();
            const QString difference = soundShows(loud, quiet, rules);
            QVERIFY2(difference.isEmpty(), qPrintable(step.what + QStringLiteral(": ") + difference));
        }
        QCOMPARE(runs.size(), 50);
        QVERIFY(bells.size() >= 50);
        QCOMPARE(rules.tally().gameOvers, 1);
        QCOMPARE(rules.tally().titles, 1);
        // The runs end by themselves, as the bell does them.
        QTRY_VERIFY_WITH_TIMEOUT(!loud->beeper().isPlaying(), 15000);
    }
};

QTEST_MAIN(NoSoundDeviceTest)
#include "no_sound_device_test.moc"
