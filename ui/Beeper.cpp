// Beeper synthesizes its runs of beeps in memory and plays them through the default audio output.
#include "Beeper.h"

#include <QApplication>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// How much audio the sound server may hold ahead of the listener. The sink is
// fed from the GUI thread, so this is how long that thread (or a sound server
// starved of CPU) may fall behind before part of a beep is lost; at 200 ms a
// busy two-core machine lost some. A stopped or replaced run goes quiet at once
// regardless: disconnecting a stream discards what the server holds of it.
constexpr int BufferMs = 400;

// How often we ask the sink how much of the run was heard.
constexpr int DrainPollMs = 40;

// Give up waiting for the server to report the run as heard this long after
// it should have been; a sink that never reports must not pin a run forever.
constexpr int DrainLimitMs = 5000;

qint64 framesFor(int sampleRate, int ms)
{
    return qint64(sampleRate) * ms / 1000;
}

bool canWrite(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
    case QAudioFormat::Int16:
    case QAudioFormat::Int32:
    case QAudioFormat::Float:
        return true;
    default:
        return false;
    }
}

template <typename T>
char *put(char *out, T value)
{
    std::memcpy(out, &value, sizeof value);
    return out + sizeof value;
}

// `value` is in [-1, 1].
char *writeSample(char *out, QAudioFormat::SampleFormat format, double value)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return put(out, quint8(std::lround(128.0 + value * 127.0)));
    case QAudioFormat::Int16:
        return put(out, qint16(std::lround(value * 32767.0)));
    case QAudioFormat::Int32:
        return put(out, qint32(std::llround(value * 2147483647.0)));
    case QAudioFormat::Float:
        return put(out, float(value));
    default:
        Q_UNREACHABLE();
        return out;
    }
}

QAudioFormat formatFor(const QAudioDevice &device)
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format))
        return format;
    format = device.preferredFormat();
    if (!canWrite(format.sampleFormat()))
        format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

Beeper::Beeper(QObject *parent)
    : QObject(parent)
{
    // Nothing here touches Qt Multimedia: connecting to the sound server costs
    // start-up time, and a game that is never played with sound never pays it.
    // Re-armed after each bell rather than repeating: a repeating timer that fires late catches up
    // with an early tick, and two bells run together sound like one.
    m_bellTimer.setSingleShot(true);
    m_bellTimer.setInterval(PeriodMs);
    connect(&m_bellTimer, &QTimer::timeout, this, &Beeper::ringNextBell);
    m_drainTimer.setInterval(DrainPollMs);
    connect(&m_drainTimer, &QTimer::timeout, this, &Beeper::checkDrained);
}

Beeper::~Beeper()
{
    m_bellTimer.stop();
    m_drainTimer.stop();
    dropSink();
    m_buffer.reset();
}

QByteArray Beeper::samples(int beeps, const QAudioFormat &format)
{
    if (beeps <= 0 || !format.isValid() || !canWrite(format.sampleFormat()))
        return {};
    beeps = std::min(beeps, MaxBeeps);

    const int rate = format.sampleRate();
    const int channels = format.channelCount();
    const qint64 lead = framesFor(rate, LeadMs);
    const qint64 tone = framesFor(rate, ToneMs);
    const qint64 period = framesFor(rate, PeriodMs);
    const qint64 ramp = std::max<qint64>(1, framesFor(rate, RampMs));
    const qint64 frames = lead + beeps * period;

    QByteArray data(frames * format.bytesPerFrame(), Qt::Uninitialized);
    char *out = data.data();
    const double step = 2.0 * std::numbers::pi * ToneHz / rate;

    for (qint64 i = 0; i < frames; ++i) {
        double value = 0.0;
        const qint64 pos = (i - lead) % period;
        if (i >= lead && pos < tone) {
            // Raised-cosine edges: a tone that starts or stops at full level clicks.
            const qint64 edge = std::min(pos, tone - 1 - pos);
            const double gain = edge >= ramp ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / ramp);
            // A little third harmonic makes the beep cut through like a buzzer
            // without the harshness of a true square wave.
            const double phase = step * pos;
            value = 0.4 * gain * (std::sin(phase) + 0.25 * std::sin(3.0 * phase));
        }
        for (int c = 0; c < channels; ++c)
            out = writeSample(out, format.sampleFormat(), value);
    }
    return data;
}

void Beeper::play(int beeps)
{
    const bool wasPlaying = isPlaying();
    halt();
    beeps = std::clamp(beeps, 0, MaxBeeps);
    if (beeps == 0) {
        if (wasPlaying)
            emit finished();
        return;
    }
    if (!startAudio(beeps))
        startBell(beeps);
    emit started(beeps);
}

void Beeper::stop()
{
    const bool wasPlaying = isPlaying();
    halt();
    if (wasPlaying)
        emit finished();
}

bool Beeper::startAudio(int beeps)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        dropSink();
        return false;
    }

    // A sink that failed (typically: the sound server went away) stays failed,
    // and a sink for an output the user has since switched away from is stale.
    // An underrun is no failure: it is how every run ends.
    if (m_sink && ((m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError)
                   || device.id() != m_device.id()))
        dropSink();

    if (!m_sink) {
        m_device = device;
        m_format = formatFor(device);
        m_sink = std::make_unique<QAudioSink>(device, m_format);
        m_sink->setBufferSize(m_format.bytesForDuration(qint64(BufferMs) * 1000));
    }

    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(samples(beeps, m_format));
    m_buffer->open(QIODevice::ReadOnly);

    m_sink->start(m_buffer.get());

    if (m_sink->state() == QAudio::StoppedState || m_sink->error() != QAudio::NoError) {
        dropSink();
        m_buffer.reset();
        return false;
    }

    m_output = Output::Audio;
    m_runLength = beeps;
    m_runMs = LeadMs + qint64(beeps) * PeriodMs;
    m_clock.start();
    m_drainTimer.start();
    return true;
}

void Beeper::startBell(int beeps)
{
    m_output = Output::Bell;
    m_runLength = beeps;
    m_bellsLeft = beeps;
    ringNextBell();
}

void Beeper::ringNextBell()
{
    if (m_bellsLeft == 0) {
        // One period after the last bell, so isPlaying() covers its sound too.
        m_bellTimer.stop();
        endRun();
        emit finished();
        return;
    }
    --m_bellsLeft;
    // Without a GUI application there is no platform to ring.
    if (qGuiApp)
        QApplication::beep();
    m_bellTimer.start();
    emit bellRung();
}

void Beeper::checkDrained()
{
    if (m_output != Output::Audio || !m_sink)
        return;
    // Stopped unasked means the stream died (the server went away). An
    // exhausted buffer is not the end yet: the server still holds the last
    // beeps, so we wait until it reports them heard, up to the gap after the
    // last one. Polling rather than reacting to the sink's state signals also
    // keeps us out of its signal emissions, where replacing it would crash.
    const bool died = m_sink->state() == QAudio::StoppedState;
    const bool heard = m_buffer->atEnd() && m_sink->processedUSecs() >= (m_runMs - GapMs / 2) * 1000;
    const bool overdue = m_clock.elapsed() > m_runMs + DrainLimitMs;
    if (died || heard || overdue)
        finishAudio();
}

void Beeper::finishAudio()
{
    if (m_output != Output::Audio)
        return;
    halt();
    emit finished();
}

void Beeper::halt()
{
    m_bellTimer.stop();
    m_drainTimer.stop();
    m_bellsLeft = 0;
    if (m_sink && m_output == Output::Audio)
        m_sink->stop();
    endRun();
}

void Beeper::endRun()
{
    m_output = Output::None;
    m_runLength = 0;
}

void Beeper::dropSink()
{
    if (!m_sink)
        return;
    m_sink->stop();
    m_sink.reset();
    m_device = {};
}
