// Tests of the synthesized beep runs, analysed as sound rather than compared byte by byte.
#include "sound/Beeper.h"
#include "bursts.h"

#include <QtTest>

using strawlot::ui::Beeper;
using bursts::durationMs;
using Format = Beeper::Format;
Q_DECLARE_METATYPE(Format)

namespace {

Format makeFormat(Format::Sample sample, int channels, int rate)
{
    return Format{sample, channels, rate};
}

// What the game asks for, one class of stick per run length.
const int StickClasses[] = {4, 9, 14, 19};

} // namespace

class SamplesTest : public QObject
{
    Q_OBJECT

private slots:
    void holdsOneCompleteBurstPerBeep_data();
    void holdsOneCompleteBurstPerBeep();
    void edgesAreRampedSoBurstsDoNotClick();
    void runsOfTheFourClassesAreClearlyDifferentInLength();
    void givesNothingForNoBeepsOrAnUnwritableFormat_data();
    void givesNothingForNoBeepsOrAnUnwritableFormat();
};

void SamplesTest::holdsOneCompleteBurstPerBeep_data()
{
    QTest::addColumn<int>("beeps");
    QTest::addColumn<Format>("format");

    const struct {
        const char *name;
        Format format;
    } formats[] = {
        {"int16 mono 48k", makeFormat(Format::Int16, 1, 48000)},
        {"float stereo 44.1k", makeFormat(Format::Float, 2, 44100)},
        {"int32 mono 22.05k", makeFormat(Format::Int32, 1, 22050)},
        {"uint8 stereo 8k", makeFormat(Format::UInt8, 2, 8000)},
    };
    for (const auto &f : formats) {
        for (int beeps : {1, 4, 9, 14, 19})
            QTest::addRow("%s, %d beeps", f.name, beeps) << beeps << f.format;
    }
}

void SamplesTest::holdsOneCompleteBurstPerBeep()
{
    QFETCH(int, beeps);
    QFETCH(Format, format);

    const QByteArray data = Beeper::samples(beeps, format);
    QVERIFY(!data.isEmpty());
    QCOMPARE(data.size() % format.bytesPerFrame(), 0);

    const QList<float> left = bursts::channel(data, format, 0);
    for (int c = 1; c < format.channels; ++c)
        QVERIFY2(bursts::channel(data, format, c) == left, "every channel must carry the beep");
    QVERIFY(*std::max_element(left.cbegin(), left.cend()) <= 1.0f);
    QVERIFY(*std::min_element(left.cbegin(), left.cend()) >= -1.0f);

    const QList<bursts::Burst> found = bursts::find(left, format.rate);
    QCOMPARE(found.size(), beeps);

    // The run is its first beep over and over, which is how the sound module plays it from the one
    // beep it is given; and it opens with that beep, with nothing to wait through.
    QCOMPARE(data, Beeper::samples(1, format).repeated(beeps));
    QVERIFY2(found.first().startMs <= Beeper::RampMs,
             qPrintable(QString("first burst starts at %1 ms").arg(found.first().startMs)));
    for (const bursts::Burst &b : found) {
        QVERIFY2(b.lengthMs >= Beeper::ToneMs - 12 && b.lengthMs <= Beeper::ToneMs + 4,
                 qPrintable(QString("burst at %1 ms lasts %2 ms").arg(b.startMs).arg(b.lengthMs)));
    }
    for (qsizetype i = 1; i < found.size(); ++i) {
        const double interval = found[i].startMs - found[i - 1].startMs;
        QVERIFY2(std::abs(interval - Beeper::PeriodMs) <= 4,
                 qPrintable(QString("beeps %1 and %2 are %3 ms apart").arg(i).arg(i + 1).arg(interval)));
    }
    // And it ends with a gap, so cutting the stream at its end cuts only silence.
    const bursts::Burst &last = found.last();
    QVERIFY(durationMs(data, format) - (last.startMs + last.lengthMs) >= Beeper::GapMs / 2.0);
}

void SamplesTest::edgesAreRampedSoBurstsDoNotClick()
{
    const Format format = makeFormat(Format::Float, 1, 48000);
    const QList<float> signal = bursts::channel(Beeper::samples(4, format), format);
    const qsizetype oneMs = format.rate / 1000;

    // Split at exact silence: the gaps between beeps are written as zeros.
    int checked = 0;
    for (qsizetype i = 0; i < signal.size();) {
        if (signal[i] == 0.0f) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < signal.size() && signal[end] != 0.0f)
            ++end;
        // A sine crosses zero mid-burst; only a stretch longer than a beep's edge is a burst.
        if (end - i > 10 * oneMs) {
            float peak = 0, head = 0, tail = 0;
            for (qsizetype j = i; j < end; ++j) {
                const float v = std::abs(signal[j]);
                peak = std::max(peak, v);
                if (j < i + oneMs)
                    head = std::max(head, v);
                if (j >= end - oneMs)
                    tail = std::max(tail, v);
            }
            QVERIFY2(head < peak / 4, qPrintable(QString("burst at frame %1 starts at %2 of its peak").arg(i).arg(head / peak)));
            QVERIFY2(tail < peak / 4, qPrintable(QString("burst at frame %1 stops at %2 of its peak").arg(i).arg(tail / peak)));
            ++checked;
        }
        i = end;
    }
    QCOMPARE(checked, 4);
}

void SamplesTest::runsOfTheFourClassesAreClearlyDifferentInLength()
{
    const Format format = makeFormat(Format::Int16, 1, 48000);
    double previousMs = -1;
    for (int beeps : StickClasses) {
        const QByteArray data = Beeper::samples(beeps, format);
        const QList<bursts::Burst> found = bursts::find(data, format);
        QVERIFY(!found.isEmpty());
        // What the player hears: from the start of the first beep to the end of the last.
        const double soundingMs = found.last().startMs + found.last().lengthMs - found.first().startMs;
        // Half a second apart is what an ear tells without counting.
        QVERIFY2(previousMs < 0 || soundingMs - previousMs >= 500,
                 qPrintable(QString("%1 beeps sound for %2 ms, the class below %3 ms").arg(beeps).arg(soundingMs).arg(previousMs)));
        previousMs = soundingMs;
        // Still a short signal: the longest run must not hold up the next pull.
        QVERIFY2(durationMs(data, format) <= 3000, qPrintable(QString("%1 beeps last %2 ms").arg(beeps).arg(durationMs(data, format))));
    }
}

void SamplesTest::givesNothingForNoBeepsOrAnUnwritableFormat_data()
{
    QTest::addColumn<int>("beeps");
    QTest::addColumn<Format>("format");

    const Format good = makeFormat(Format::Int16, 1, 48000);
    QTest::newRow("no beeps") << 0 << good;
    QTest::newRow("negative beeps") << -3 << good;
    QTest::newRow("unknown sample format") << 4 << makeFormat(Format::Unknown, 1, 48000);
    QTest::newRow("no sample rate") << 4 << makeFormat(Format::Int16, 1, 0);
    QTest::newRow("no channels") << 4 << makeFormat(Format::Int16, 0, 48000);
}

void SamplesTest::givesNothingForNoBeepsOrAnUnwritableFormat()
{
    QFETCH(int, beeps);
    QFETCH(Format, format);
    QVERIFY(Beeper::samples(beeps, format).isEmpty());
}

QTEST_GUILESS_MAIN(SamplesTest)
#include "samples_test.moc"
