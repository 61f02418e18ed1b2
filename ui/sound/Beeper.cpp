// Beeper hands its runs of beeps to the sound module, which has the beep's samples from the start, or rings the bell.
#include "Beeper.h"

#include "sound/SoundModule.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace strawlot::ui {

namespace {

// Give up waiting for the server to report a run heard this long after it should have been;
// a server that stops answering must not pin a run forever.
constexpr int DrainLimitMs = 5000;

QString &moduleOverride()
{
    static QString file;
    return file;
}

qint64 framesFor(int sampleRate, int ms)
{
    return qint64(sampleRate) * ms / 1000;
}

int bytesPerSample(Beeper::Format::Sample sample)
{
    switch (sample) {
    case Beeper::Format::UInt8: return 1;
    case Beeper::Format::Int16: return 2;
    case Beeper::Format::Int32: return 4;
    case Beeper::Format::Float: return 4;
    default: return 0;
    }
}

template <typename T>
char *put(char *out, T value)
{
    std::memcpy(out, &value, sizeof value);
    return out + sizeof value;
}

// `value` is in [-1, 1].
char *writeSample(char *out, Beeper::Format::Sample sample, double value)
{
    switch (sample) {
    case Beeper::Format::UInt8:
        return put(out, quint8(std::lround(128.0 + value * 127.0)));
    case Beeper::Format::Int16:
        return put(out, qint16(std::lround(value * 32767.0)));
    case Beeper::Format::Int32:
        return put(out, qint32(std::llround(value * 2147483647.0)));
    case Beeper::Format::Float:
        return put(out, float(value));
    default:
        Q_UNREACHABLE();
        return out;
    }
}

} // namespace

struct Beeper::Loaded {
    const strawlot_sound_module *module = nullptr;
    strawlot_sound *sound = nullptr;
};

int Beeper::Format::bytesPerFrame() const
{
    return bytesPerSample(sample) * channels;
}

Beeper::Beeper(QObject *parent)
    : QObject(parent)
{
    // Nothing here loads the sound module: the title screen needs no sound, and a game that is
    // never played with sound never pays for it.
    // Re-armed after each bell rather than repeating: a repeating timer that fires late catches up
    // with an early tick, and two bells run together sound like one.
    bellTimer.setSingleShot(true);
    bellTimer.setInterval(PeriodMs);
    connect(&bellTimer, &QTimer::timeout, this, &Beeper::ringNextBell);
    overdue.setSingleShot(true);
    connect(&overdue, &QTimer::timeout, this, [this] {
        if (where != Output::Audio)
            return;
        halt();
        emit finished();
    });
}

Beeper::~Beeper()
{
    bellTimer.stop();
    overdue.stop();
    if (loader) {
        loader->wait();
        delete loader;
        module = loading->module;
        sound = loading->sound;
    }
    // No report comes after close(), and those already posted go with this object.
    if (sound)
        module->close(sound);
}

QString Beeper::moduleFile()
{
    if (!moduleOverride().isEmpty())
        return moduleOverride();
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../lib/strawlot/libstrawlot-sound.so"));
}

void Beeper::setModuleFile(const QString &file)
{
    moduleOverride() = file;
}

QByteArray Beeper::samples(int beeps, const Format &format)
{
    if (beeps <= 0 || format.rate <= 0 || format.channels <= 0 || bytesPerSample(format.sample) == 0)
        return {};
    beeps = std::min(beeps, MaxBeeps);

    const int rate = format.rate;
    const qint64 tone = framesFor(rate, ToneMs);
    const qint64 period = framesFor(rate, PeriodMs);
    const qint64 ramp = std::max<qint64>(1, framesFor(rate, RampMs));
    const qint64 frames = beeps * period;

    QByteArray data(frames * format.bytesPerFrame(), Qt::Uninitialized);
    char *out = data.data();
    const double step = 2.0 * std::numbers::pi * ToneHz / rate;

    for (qint64 i = 0; i < frames; ++i) {
        double value = 0.0;
        const qint64 pos = i % period;
        if (pos < tone) {
            // Raised-cosine edges: a tone that starts or stops at full level clicks.
            const qint64 edge = std::min(pos, tone - 1 - pos);
            const double gain = edge >= ramp ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / ramp);
            // A little third harmonic makes the beep cut through like a buzzer
            // without the harshness of a true square wave.
            const double phase = step * pos;
            value = 0.4 * gain * (std::sin(phase) + 0.25 * std::sin(3.0 * phase));
        }
        for (int c = 0; c < format.channels; ++c)
            out = writeSample(out, format.sample, value);
    }
    return data;
}

void Beeper::gameStarts()
{
    stop();
    load();
}

void Beeper::play(int beeps)
{
    const bool wasPlaying = isPlaying();
    beeps = std::clamp(beeps, 0, MaxBeeps);
    // A run through the module is replaced by the module itself, which then knows to set the two
    // apart; anything else is stopped first.
    halt(beeps > 0 && state == Module::Ready ? Handover::ToNextRun : Handover::None);
    if (beeps == 0) {
        if (wasPlaying)
            emit finished();
        return;
    }
    load();
    length = beeps;
    if (state == Module::Missing) {
        startBell(beeps);
    } else {
        where = Output::Audio;
        overdue.start(beeps * PeriodMs + DrainLimitMs);
        if (state == Module::Ready)
            sendRun();
        else
            waiting = true; // played as soon as the module is in
    }
    emit started(beeps);
}

void Beeper::stop()
{
    const bool wasPlaying = isPlaying();
    halt();
    if (wasPlaying)
        emit finished();
}

void Beeper::load()
{
    if (state != Module::Unloaded)
        return;
    const QString file = moduleFile();
    if (!QFileInfo::exists(file)) {
        state = Module::Missing;
        return;
    }
    state = Module::Loading;
    // Loading libpulse and what it needs takes longer than a frame; the window goes on meanwhile.
    loading = std::make_shared<Loaded>();
    const QByteArray application = QCoreApplication::applicationName().toUtf8();
    loader = QThread::create([this, file, application, result = loading] {
        // dlopen itself, not QLibrary: the module is never unloaded, so QtCore's registry of
        // libraries has nothing to add, and its entry for the module was now and then left behind
        // at exit, unfreed, for LeakSanitizer to report.
        void *library = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        const auto entry = reinterpret_cast<strawlot_sound_entry>(dlsym(library, STRAWLOT_SOUND_ENTRY));
        const strawlot_sound_module *found = entry ? entry() : nullptr;
        if (!found || found->version != STRAWLOT_SOUND_VERSION) {
            dlclose(library);
            return;
        }
        // The one beep every run repeats, made here once: a click computes nothing of its run.
        const QByteArray beep = samples(1, Format{Format::Int16, 1, SampleRate});
        result->sound = found->open(application.constData(), reinterpret_cast<const int16_t *>(beep.constData()),
                                    size_t(beep.size()) / sizeof(int16_t), SampleRate, &Beeper::report, this);
        if (result->sound)
            result->module = found;
        // The module stays loaded for the rest of the run.
    });
    connect(loader, &QThread::finished, this, &Beeper::loaded);
    loader->start();
}

void Beeper::loaded()
{
    loader->wait();
    delete loader;
    loader = nullptr;
    module = loading->module;
    sound = loading->sound;
    loading.reset();
    state = sound ? Module::Ready : Module::Missing;
    if (!waiting)
        return;
    waiting = false;
    if (state == Module::Ready) {
        sendRun();
    } else {
        overdue.stop();
        startBell(length);
    }
}

void Beeper::sendRun()
{
    module->play(sound, ++run, unsigned(length));
}

void Beeper::report(void *listener, unsigned number, int event)
{
    // On the module's thread: the answer waits in the event queue, and goes with the Beeper.
    // Queued by name, so that Qt copies the two numbers into the event itself: a queued lambda
    // would be written here and read on the game's thread with nothing between them that a
    // ThreadSanitizer build can see (the event queue's lock is Qt's own).
    QMetaObject::invokeMethod(static_cast<Beeper *>(listener), "runEnded", Qt::QueuedConnection,
                              Q_ARG(unsigned, number), Q_ARG(int, event));
}

void Beeper::runEnded(unsigned number, int event)
{
    if (where != Output::Audio || waiting || number != run)
        return; // a run since replaced or stopped
    if (event == STRAWLOT_SOUND_NO_SERVER) {
        // Nothing of it sounded: the bell rings the whole run, as with no sound server at all.
        overdue.stop();
        startBell(length);
        return;
    }
    halt();
    emit finished();
}

void Beeper::startBell(int beeps)
{
    where = Output::Bell;
    length = beeps;
    bellsLeft = beeps;
    ringNextBell();
}

void Beeper::ringNextBell()
{
    if (bellsLeft == 0) {
        // One period after the last bell, so isPlaying() covers its sound too.
        bellTimer.stop();
        endRun();
        emit finished();
        return;
    }
    --bellsLeft;
    // Without a GUI application there is no platform to ring.
    if (qGuiApp)
        QApplication::beep();
    bellTimer.start();
    emit bellRung();
}

void Beeper::halt(Handover handover)
{
    bellTimer.stop();
    overdue.stop();
    bellsLeft = 0;
    waiting = false;
    if (where == Output::Audio && sound && handover == Handover::None)
        module->stop(sound);
    endRun();
}

void Beeper::endRun()
{
    where = Output::None;
    length = 0;
}

} // namespace strawlot::ui
