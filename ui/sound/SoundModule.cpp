// The sound module: plays each run of beeps as one fresh stream on the sound server, through libpulse.
//
// It lives in a library of its own, loaded when the first game starts, so that the title screen
// never pays for libpulse. Everything talking to the server runs on libpulse's threaded mainloop;
// the game's thread only takes the mainloop's lock for a moment to hand over a run or stop it.
//
// A run is at most a couple of seconds of audio, so it is written to its stream whole, the moment
// the stream is ready, and the stream is drained: nothing is fed over time, nothing accumulates from
// one run to the next, and a stopped or replaced run goes quiet at once because disconnecting a
// stream makes the server drop what it holds of it. A context the server has dropped is never used
// again: the next run makes a new one, so once the server is back, that run is heard.
//
// Why not Qt Multimedia's QAudioSink, which the game used before. On Qt 6.4, one sink restarted
// with stop() and start() for each run gets a smaller buffer at every start (21120, 12480, 8160, ...
// down to 1068 bytes, with "Buffer underflow"), so within a few results the runs go silent, and a
// sink whose server has gone never reconnects. On Qt 6.8 its PulseAudio sink drains the stream at
// stop() while the GUI thread waits (under strace, 175 such waits took 101 s of a 110 s game), and
// when the server has died it waits on the null operation that pa_stream_drain() then returns:
// libpulse aborts the program with "Assertion 'o' failed ... pa_operation_get_state()". The
// smallest case: start a QAudioSink on a QBuffer of a second of audio, kill the server, call stop().
#include "SoundModule.h"

#include <pulse/pulseaudio.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

struct Run {
    unsigned number = 0;
    std::vector<int16_t> samples;
    int rate = 0;
};

} // namespace

struct strawlot_sound {
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    pa_stream *stream = nullptr;      // the run now sounding or about to
    pa_operation *drain = nullptr;    // waits for `stream` to be heard out
    bool written = false;             // the run's samples went to `stream`
    bool connectQueued = false;
    Run run;                          // run.number 0: none
    std::vector<char> application;
    strawlot_sound_report report = nullptr;
    void *listener = nullptr;
};

namespace {

using Sound = strawlot_sound;

void startStream(Sound *s);

// Tells the game how run `number` ended; every run is reported at most once.
void finish(Sound *s, int event)
{
    const unsigned number = s->run.number;
    s->run = {};
    if (number != 0)
        s->report(s->listener, number, event);
}

// A stream and a context are let go of alike: no more state callbacks, disconnected if the
// connection still holds, and unreferenced.
void stopCallingBack(pa_stream *p) { pa_stream_set_state_callback(p, nullptr, nullptr); }
void stopCallingBack(pa_context *p) { pa_context_set_state_callback(p, nullptr, nullptr); }
bool connected(pa_stream *p) { return PA_STREAM_IS_GOOD(pa_stream_get_state(p)); }
bool connected(pa_context *p) { return PA_CONTEXT_IS_GOOD(pa_context_get_state(p)); }
void disconnect(pa_stream *p) { pa_stream_disconnect(p); }
void disconnect(pa_context *p) { pa_context_disconnect(p); }
void unref(pa_stream *p) { pa_stream_unref(p); }
void unref(pa_context *p) { pa_context_unref(p); }

template <typename Object>
void letGo(Object *&object)
{
    if (!object)
        return;
    stopCallingBack(object);
    if (connected(object))
        disconnect(object);
    unref(object);
    object = nullptr;
}

void dropStream(Sound *s)
{
    if (s->drain) {
        // A cancelled operation never calls back.
        pa_operation_cancel(s->drain);
        pa_operation_unref(s->drain);
        s->drain = nullptr;
    }
    letGo(s->stream);
    s->written = false;
}

void dropContext(Sound *s)
{
    dropStream(s);
    letGo(s->context);
}

// The run is over one way or the other: the server either had it all or never got it.
void lose(Sound *s)
{
    const bool sounded = s->written;
    dropStream(s);
    finish(s, sounded ? STRAWLOT_SOUND_LOST : STRAWLOT_SOUND_NO_SERVER);
}

void onDrained(pa_stream *stream, int success, void *userdata)
{
    auto *s = static_cast<Sound *>(userdata);
    if (stream != s->stream)
        return;
    pa_operation_unref(s->drain);
    s->drain = nullptr;
    if (!success) {
        lose(s);
        return;
    }
    dropStream(s);
    finish(s, STRAWLOT_SOUND_HEARD);
}

void onStreamState(pa_stream *stream, void *userdata)
{
    auto *s = static_cast<Sound *>(userdata);
    if (stream != s->stream)
        return;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY: {
        const size_t bytes = s->run.samples.size() * sizeof(int16_t);
        if (pa_stream_write(stream, s->run.samples.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            lose(s);
            return;
        }
        s->written = true;
        s->run.samples = {};
        // Draining also starts playback of a run shorter than the server's prebuffer.
        s->drain = pa_stream_drain(stream, onDrained, s);
        if (!s->drain)
            lose(s);
        return;
    }
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        lose(s);
        return;
    default:
        return;
    }
}

void startStream(Sound *s)
{
    const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(s->run.rate), 1};
    s->stream = pa_stream_new(s->context, "beeps", &format, nullptr);
    if (!s->stream) {
        lose(s);
        return;
    }
    pa_stream_set_state_callback(s->stream, onStreamState, s);
    // The whole run fits the server's buffer, so it takes all of it at once; playback starts
    // as soon as it is there.
    const uint32_t bytes = uint32_t(s->run.samples.size() * sizeof(int16_t));
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = bytes;
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(s->stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
        lose(s);
}

void onContextState(pa_context *context, void *userdata)
{
    auto *s = static_cast<Sound *>(userdata);
    if (context != s->context)
        return;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (s->run.number != 0 && !s->stream)
            startStream(s);
        return;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // Left in place until the next run replaces it: unreferencing a context inside its own
        // callback is not safe, and reconnecting at once would spin while the server is away.
        if (s->run.number != 0)
            lose(s);
        return;
    default:
        return;
    }
}

// On the mainloop's thread: making a context reads the client configuration and may ask the X
// server where the sound server is, which the game's thread must not wait for.
void connectContext(Sound *s)
{
    s->context = pa_context_new(pa_threaded_mainloop_get_api(s->loop), s->application.data());
    if (!s->context) {
        finish(s, STRAWLOT_SOUND_NO_SERVER);
        return;
    }
    pa_context_set_state_callback(s->context, onContextState, s);
    // Never start a sound server: a desktop without one gets the bell.
    if (pa_context_connect(s->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        finish(s, STRAWLOT_SOUND_NO_SERVER);
}

void onConnectDue(pa_mainloop_api *api, pa_time_event *event, const struct timeval *, void *userdata)
{
    auto *s = static_cast<Sound *>(userdata);
    api->time_free(event);
    s->connectQueued = false;
    if (!s->context)
        connectContext(s);
    else if (s->run.number != 0 && !s->stream && pa_context_get_state(s->context) == PA_CONTEXT_READY)
        startStream(s);
}

// Has the mainloop's thread connect, or start the waiting run's stream, as soon as it runs.
void queueConnect(Sound *s)
{
    if (s->connectQueued)
        return;
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(s->loop);
    const struct timeval now{0, 0}; // already due
    if (api->time_new(api, &now, onConnectDue, s))
        s->connectQueued = true;
    else
        finish(s, STRAWLOT_SOUND_NO_SERVER);
}

strawlot_sound *openSound(const char *application, strawlot_sound_report report, void *listener)
{
    auto *s = new (std::nothrow) Sound;
    if (!s)
        return nullptr;
    s->application.assign(application, application + std::strlen(application) + 1);
    s->report = report;
    s->listener = listener;
    s->loop = pa_threaded_mainloop_new();
    if (!s->loop || pa_threaded_mainloop_start(s->loop) < 0) {
        if (s->loop)
            pa_threaded_mainloop_free(s->loop);
        delete s;
        return nullptr;
    }
    // Connect now, so that the first run does not wait for it.
    pa_threaded_mainloop_lock(s->loop);
    queueConnect(s);
    pa_threaded_mainloop_unlock(s->loop);
    return s;
}

void playRun(strawlot_sound *s, unsigned number, const int16_t *samples, size_t frames, int rate)
{
    pa_threaded_mainloop_lock(s->loop);
    // The replaced run gets no report.
    dropStream(s);
    s->run.number = number;
    s->run.samples.assign(samples, samples + frames);
    s->run.rate = rate;
    if (s->context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(s->context)))
        dropContext(s);
    if (!s->context)
        queueConnect(s);
    else if (pa_context_get_state(s->context) == PA_CONTEXT_READY)
        startStream(s);
    // Otherwise the context is still connecting, and starts the stream when it is ready.
    pa_threaded_mainloop_unlock(s->loop);
}

void stopRun(strawlot_sound *s)
{
    pa_threaded_mainloop_lock(s->loop);
    dropStream(s);
    s->run = {};
    pa_threaded_mainloop_unlock(s->loop);
}

void closeSound(strawlot_sound *s)
{
    pa_threaded_mainloop_lock(s->loop);
    s->run = {};
    dropContext(s);
    pa_threaded_mainloop_unlock(s->loop);
    // Joins the thread; a queued connect is freed with the mainloop.
    pa_threaded_mainloop_stop(s->loop);
    pa_threaded_mainloop_free(s->loop);
    delete s;
}

constexpr strawlot_sound_module module{STRAWLOT_SOUND_VERSION, openSound, playRun, stopRun, closeSound};

} // namespace

extern "C" __attribute__((visibility("default"))) const strawlot_sound_module *strawlot_sound_load()
{
    return &module;
}
