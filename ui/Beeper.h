// Beeper sounds the run of short beeps that announces the class of a pulled stick.
#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class QAudioSink;
class QBuffer;

class Beeper : public QObject
{
    Q_OBJECT

public:
    // Where the run now playing goes.
    enum class Output { None, Audio, Bell };
    Q_ENUM(Output)

    // Shape of one run, in milliseconds. The period (tone + gap) sets how long
    // runs of 4, 9, 14 and 19 beeps last, which is what the player listens for.
    static constexpr int LeadMs = 20;     // some outputs swallow the first few ms of a new stream
    static constexpr int ToneMs = 70;
    static constexpr int GapMs = 50;      // also the tail after the last beep
    static constexpr int RampMs = 5;      // raised-cosine edges, so no click at either end
    static constexpr int ToneHz = 880;
    static constexpr int PeriodMs = ToneMs + GapMs;
    static constexpr int MaxBeeps = 64;   // anything longer is a caller bug, not a sound

    explicit Beeper(QObject *parent = nullptr);
    ~Beeper() override;

    void play(int beeps);   // starts a run of `beeps` beeps, asynchronously; returns at once
    void stop();            // silences a run still playing

    bool isPlaying() const { return m_output != Output::None; }
    Output output() const { return m_output; }
    int runLength() const { return m_runLength; } // beeps in the run now playing, 0 if none

    // The whole run as raw frames in `format`: leading silence, then `beeps`
    // tone bursts each followed by a gap. Empty for beeps <= 0 or a format we
    // cannot write. Every channel carries the same signal.
    static QByteArray samples(int beeps, const QAudioFormat &format);

signals:
    void started(int beeps);
    void finished();   // the run ended or was stopped; not emitted when a new run replaces it
    void bellRung();   // once per QApplication::beep() of the fallback

private:
    bool startAudio(int beeps);
    void startBell(int beeps);
    void ringNextBell();
    void checkDrained();
    void finishAudio();
    void halt();
    void endRun();
    void dropSink();

    // Declared before the sink so the sink, which reads from it, goes first.
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
    QAudioDevice m_device;
    QAudioFormat m_format;

    Output m_output = Output::None;
    int m_runLength = 0;
    int m_bellsLeft = 0;
    qint64 m_runMs = 0;
    QElapsedTimer m_clock;
    QTimer m_bellTimer;
    QTimer m_drainTimer;
};
