// Tests of the Beeper with no sound to go through (no sound module, or no server): it rings the system bell instead, without blocking.
#include "sound/Beeper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

using strawlot::ui::Beeper;

class BellFallbackTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void ringsTheBellOncePerBeepAsARun_data();
    void ringsTheBellOncePerBeepAsARun();
    void aNewRunReplacesTheOneRinging();
    void stopSilencesTheBell();
};

// Every case runs twice: with the sound module missing, and with the module loaded but no sound
// server to answer it (CMake points PULSE_SERVER at a socket that does not exist).
void BellFallbackTest::init()
{
    const bool module = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("no server"));
    Beeper::setModuleFile(module ? QStringLiteral(STRAWLOT_SOUND_MODULE) : QStringLiteral("/nonexistent/libstrawlot-sound.so"));
    QVERIFY(QFileInfo::exists(QStringLiteral(STRAWLOT_SOUND_MODULE)));
}

void BellFallbackTest::ringsTheBellOncePerBeepAsARun_data()
{
    QTest::addColumn<int>("beeps");
    for (const char *why : {"no module", "no server"}) {
        QTest::addRow("%s, 1", why) << 1;
        QTest::addRow("%s, 4", why) << 4;
        QTest::addRow("%s, 9", why) << 9;
    }
}

void BellFallbackTest::ringsTheBellOncePerBeepAsARun()
{
    QFETCH(int, beeps);
    Beeper beeper;
    QSignalSpy bells(&beeper, &Beeper::bellRung);
    QSignalSpy finished(&beeper, &Beeper::finished);
    QList<qint64> ringAt;
    QElapsedTimer clock;
    clock.start();
    connect(&beeper, &Beeper::bellRung, this, [&] { ringAt.append(clock.elapsed()); });

    beeper.play(beeps);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString("play() took %1 ms").arg(clock.elapsed())));
    QCOMPARE(beeper.runLength(), beeps);
    QVERIFY(beeper.isPlaying());
    // Without a module at once; with one, as soon as it finds no server.
    QTRY_COMPARE_WITH_TIMEOUT(beeper.output(), Beeper::Output::Bell, 10000);

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(bells.size(), beeps);
    QVERIFY(!beeper.isPlaying());
    QCOMPARE(beeper.runLength(), 0);

    // Bells rung back to back merge into one; spaced like the synthesized beeps
    // the run keeps its length, which is what tells the stick's class.
    for (qsizetype i = 1; i < ringAt.size(); ++i) {
        QVERIFY2(ringAt[i] - ringAt[i - 1] >= Beeper::PeriodMs * 3 / 4,
                 qPrintable(QString("bells %1 and %2 only %3 ms apart").arg(i).arg(i + 1).arg(ringAt[i] - ringAt[i - 1])));
    }

    QTest::qWait(3 * Beeper::PeriodMs);
    QCOMPARE(bells.size(), beeps);
    QCOMPARE(finished.size(), 1);
}

void BellFallbackTest::aNewRunReplacesTheOneRinging()
{
    Beeper beeper;
    QSignalSpy bells(&beeper, &Beeper::bellRung);
    QSignalSpy finished(&beeper, &Beeper::finished);

    beeper.play(19);
    QTRY_VERIFY_WITH_TIMEOUT(bells.size() >= 2, 5000);
    const qsizetype before = bells.size();
    beeper.play(4);
    QCOMPARE(beeper.runLength(), 4);
    QVERIFY(beeper.isPlaying());
    QCOMPARE(finished.size(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    // Four bells of the new run, and of the old run nothing more.
    QCOMPARE(bells.size() - before, 4);
    QTest::qWait(3 * Beeper::PeriodMs);
    QCOMPARE(bells.size() - before, 4);
}

void BellFallbackTest::stopSilencesTheBell()
{
    Beeper beeper;
    QSignalSpy bells(&beeper, &Beeper::bellRung);
    QSignalSpy finished(&beeper, &Beeper::finished);

    beeper.play(19);
    QTRY_VERIFY_WITH_TIMEOUT(bells.size() >= 2, 5000);
    beeper.stop();
    const qsizetype rung = bells.size();
    QVERIFY(!beeper.isPlaying());
    QCOMPARE(finished.size(), 1);

    QTest::qWait(4 * Beeper::PeriodMs);
    QCOMPARE(bells.size(), rung);
    beeper.stop();
    QCOMPARE(finished.size(), 1);
}

QTEST_MAIN(BellFallbackTest)
#include "bell_fallback_test.moc"
