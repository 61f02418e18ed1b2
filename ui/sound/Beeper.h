// Beeper sounds the run of short beeps that announces the class of a pulled stick.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

struct strawlot_sound;
struct strawlot_sound_module;
class QThread;

namespace strawlot::ui {

// A run goes to the sound server through the game's sound module, which is loaded on a thread of
// its own when the first game starts; without the module or a server that answers, the run rings
// the system bell instead, once per beep. Nothing here ever waits for the server.
class Beeper : public QObject {
    Q_OBJECT

public:
    // Where the run now playing goes.
    enum class Output { None, Audio, Bell };
    Q_ENUM(Output)

    // Shape of one run, in milliseconds. The period (tone + gap) sets how long
    // runs of 4, 9, 14 and 19 beeps last, which is what the player listens for.
    static constexpr int ToneMs = 70;
    static constexpr int GapMs = 50;   // also the tail after the last beep
    static constexpr int RampMs = 5;   // raised-cosine edges, so no click at either end
    static constexpr int ToneHz = 880;
    static constexpr int PeriodMs = ToneMs + GapMs;
    static constexpr int MaxBeeps = 64; // anything longer is a caller bug, not a sound
    static constexpr int SampleRate = 48000;

    // How raw frames are laid out; every channel carries the same signal.
    struct Format {
        enum Sample { Unknown, UInt8, Int16, Int32, Float };
        Sample sample = Int16;
        int channels = 1;
        int rate = SampleRate;
        int bytesPerFrame() const;
    };

    explicit Beeper(QObject *parent = nullptr);
    ~Beeper() override;

    // A game starts: a run still sounding stops, and the sound module starts loading if it has not.
    void gameStarts();
    void play(int beeps); // starts a run of `beeps` beeps, asynchronously; returns at once
    void stop();          // silences a run still playing

    bool isPlaying() const { return where != Output::None; }
    Output output() const { return where; }
    int runLength() const { return length; } // beeps in the run now playing, 0 if none
    bool moduleLoaded() const { return module != nullptr; }

    // The whole run as raw frames: `beeps` tone bursts each followed by a gap; the sound module
    // repeats the first of them. Empty for beeps <= 0 or a format it cannot write.
    static QByteArray samples(int beeps, const Format &format);

    // The sound module: beside the game's library folder, relative to the executable, in the build
    // tree and when installed. Tests elsewhere in the build tree name it themselves.
    static QString moduleFile();
    static void setModuleFile(const QString &file);

signals:
    void started(int beeps);
    void finished(); // the run ended or was stopped; not emitted when a new run replaces it
    void bellRung(); // once per QApplication::beep() of the fallback

private:
    enum class Module { Unloaded, Loading, Ready, Missing };
    struct Loaded; // what the loading thread hands over

    void load();
    void loaded();
    void sendRun();
    // Called through the event queue, by name: see report().
    Q_INVOKABLE void runEnded(unsigned number, int event);
    void startBell(int beeps);
    void ringNextBell();
    enum class Handover { None, ToNextRun };
    void halt(Handover handover = Handover::None);
    void endRun();
    static void report(void *listener, unsigned number, int event);

    Module state = Module::Unloaded;
    QThread *loader = nullptr;
    std::shared_ptr<Loaded> loading;
    const strawlot_sound_module *module = nullptr;
    strawlot_sound *sound = nullptr;

    Output where = Output::None;
    int length = 0;
    unsigned run = 0;      // number of the run now playing through the module, or last played
    bool waiting = false;  // the run now playing waits for the module to load
    int bellsLeft = 0;
    QTimer bellTimer;
    QTimer overdue;
};

} // namespace strawlot::ui
