// The sound module: plays each run of beeps on one stream it keeps at the sound server, through libpulse.
//
// It lives in a library of its own, loaded when the first game starts, so that the title screen
// never pays for libpulse. Everything talking to the server runs on libpulse's threaded mainloop;
// the game's thread only takes the mainloop's lock for a moment to hand over a run or stop it.
//
// The stream is made as soon as the context is ready, and kept corked while nothing sounds, so
// that a run needs no round trip to the server before it is heard: the run is flushed in whole
// (the beep repeated, it is at most a couple of seconds) and the stream uncorked and drained. A
// stop or a replacing run flushes, which makes the server drop what it holds at once. Nothing is
// fed over time and nothing accumulates from one run to the next. A context the server has dropped
// is never used again: a new one is made after a short back-off, or at once by the next run, so
// once the server is back, that run is heard.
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

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// How long a dead server is left alone before the next try, doubled at each failure up to the
// last; a run does not wait for it, it connects at once.
constexpr pa_usec_t FirstRetryUs = 250 * PA_USEC_PER_MSEC;
constexpr pa_usec_t LastRetryUs = 4 * PA_USEC_PER_SEC;

// Silence written before a run where one is needed (see sendRun): on a stream's first run, and
// before a run that cuts another, as long as the gap between two beeps of a run.
constexpr int FreshLeadMs = 20;
constexpr int ReplacingLeadMs = 50;

} // namespace

struct strawlot_sound {
    pa_threaded_mainloop *loop = nullptr;
    pa_mainloop_api *api = nullptr;
    pa_context *context = nullptr;
    pa_stream *stream = nullptr;      // kept while the context holds; corked while nothing sounds
    pa_operation *drain = nullptr;    // waits for the run now sounding to be heard out
    pa_time_event *retry = nullptr;   // the next try at a server that went away
    pa_usec_t retryUs = FirstRetryUs;
    bool connectQueued = false;
    bool closing = false;             // set under the lock by close; nothing starts after it
    unsigned run = 0;                 // the run waiting or sounding; 0: none
    unsigned beeps = 0;
    bool written = false;             // the run went to the stream
    bool fresh = false;               // nothing was played on the stream yet
    bool replacing = false;           // the waiting run cuts one that was sounding
    std::vector<int16_t> beep;        // one beep, tone and gap
    std::vector<int16_t> lead;        // ReplacingLeadMs of silence
    int rate = 0;
    std::vector<char> application;
    strawlot_sound_report report = nullptr;
    void *listener = nullptr;
};

namespace {

using Sound = strawlot_sound;

void connectContext(Sound *s);

// Tells the game how the run ended; every run is reported at most once.
void finish(Sound *s, int event)
{
    const unsigned number = s->run;
    s->run = 0;
    s->written = s->replacing = false;
    if (number != 0)
        s->report(s->listener, number, event);
}

// The run is over one way or the other: the server either had it or never got it.
void lose(Sound *s)
{
    finish(s, s->written ? STRAWLOT_SOUND_LOST : STRAWLOT_SOUND_NO_SERVER);
}

void forget(pa_operation *operation)
{
    if (operation)
        pa_operation_unref(operation);
}

void cancelDrain(Sound *s)
{
    if (!s->drain)
        return;
    // A cancelled operation never calls back.
    pa_operation_cancel(s->drain);
    pa_operation_unref(s->drain);
    s->drain = nullptr;
}

bool streamReady(const Sound *s)
{
    return s->stream && pa_stream_get_state(s->stream) == PA_STREAM_READY;
}

// Silences what the stream still holds of a run, at once, and leaves it corked.
void silence(Sound *s)
{
    cancelDrain(s);
    if (s->written && streamReady(s)) {
        forget(pa_stream_cork(s->stream, 1, nullptr, nullptr));
        forget(pa_stream_flush(s->stream, nullptr, nullptr));
    }
    s->written = false;
}

// A stream and a context are let go of alike: no more state callbacks, disconnected if the
// connection still holds, and unreferenced.
void stopCallingBack(pa_stream *p) { pa_stream_set_state_callback(p, nullptr, nullptr); }
void stopCallingBack(pa_context *p) { pa_context_set_state_callback(p, nullptr, nullptr); }
bool connected(pa_stream *p)
{
    return PA_STREAM_IS_GOOD(pa_stream_get_state(p))
        && PA_CONTEXT_IS_GOOD(pa_context_get_state(pa_stream_get_context(p)));
}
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
    cancelDrain(s);
    letGo(s->stream);
}

void dropContext(Sound *s)
{
    dropStream(s);
    letGo(s->context);
}

void cancelRetry(Sound *s)
{
    if (!s->retry)
        return;
    s->api->time_free(s->retry);
    s->retry = nullptr;
}

void onRetryDue(pa_mainloop_api *api, pa_time_event *event, const struct timeval *, void *userdata)
{
    auto *s = static_cast<Sound *>(userdata);
    api->time_free(event);
    s->retry = nullptr;
    // Close frees this event under the lock before it lets go, so it never comes after; the
    // check is for a reader who wonders.
    if (s->closing)
        return;
    // Here, outside the failed context's own callback, it can be let go of safely.
    if (s->context && !connected(s->context))
        dropContext(s);
    if (!s->context)
        connectContext(s);
}

// A server that went away is tried again after a while, so that the next run finds it if it is back.
void retryLater(Sound *s)
{
    if (s->retry || s->closing)
        return;
    struct timeval when;
    pa_timeval_add(pa_gettimeofday(&when), s->retryUs);
    s->retry = s->api->time_new(s->api, &when, onRetryDue, s);
    s->retryUs = std::min(s->retryUs * 2, LastRetryUs);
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
    // Idle until the next run: a corked stream keeps the server's output from running for nothing.
    forget(pa_stream_cork(stream, 1, nullptr, nullptr));
    finish(s, STRAWLOT_SOUND_HEARD);
}

// The waiting run goes to the ready stream: flushed in whole, then uncorked and drained.
void sendRun(Sound *s)
{
    cancelDrain(s);
    // A run still sounding stops at once: corked, its stream leaves the server's mix, which takes
    // back what it had mixed of it ahead.
    if (s->replacing)
        forget(pa_stream_cork(s->stream, 1, nullptr, nullptr));
    // Whatever a replaced run left in the server's buffer goes, and playback begins from the new one.
    pa_operation *flushed = pa_stream_flush(s->stream, nullptr, nullptr);
    if (!flushed) {
        lose(s);
        return;
    }
    pa_operation_unref(flushed);
    // A run on the kept stream begins with its first beep, with no silence before it, except in two
    // cases. A stream's first run: the start of a new stream is where servers drop audio (at a
    // PulseAudio null sink's monitor 6-10 ms of it went missing, 0-4 ms of a resumed stream's). And
    // a run that cuts one still sounding: without a pause the cut beep and the new run's first would
    // sound as one, and a server that had mixed the old run ahead may play some of it on before the
    // cut takes.
    if (s->fresh || s->replacing) {
        const size_t frames = s->replacing ? s->lead.size() : size_t(s->rate) * FreshLeadMs / 1000;
        if (pa_stream_write(s->stream, s->lead.data(), frames * sizeof(int16_t), nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            lose(s);
            return;
        }
        s->fresh = s->replacing = false;
    }
    const size_t bytes = s->beep.size() * sizeof(int16_t);
    for (unsigned i = 0; i < s->beeps; ++i) {
        if (pa_stream_write(s->stream, s->beep.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            lose(s);
            return;
        }
        s->written = true;
    }
    forget(pa_stream_cork(s->stream, 0, nullptr, nullptr));
    // Draining also starts playback of a run shorter than the server's prebuffer, and tells when
    // the run has been heard out.
    s->drain = pa_stream_drain(s->stream, onDrained, s);
    if (!s->drain)
        lose(s);
}

void onStreamState(pa_stream *stream, void *userdata)
{
    auto *s = static_cast<Sound *>(userdata);
    if (stream != s->stream)
        return;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        if (s->run != 0 && !s->written)
            sendRun(s);
        return;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        // The context may still hold: the next run makes a new stream.
        dropStream(s);
        lose(s);
        return;
    default:
        return;
    }
}

void makeStream(Sound *s)
{
    const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(s->rate), 1};
    s->stream = pa_stream_new(s->context, "beeps", &format, nullptr);
    if (!s->stream) {
        lose(s);
        return;
    }
    pa_stream_set_state_callback(s->stream, onStreamState, s);
    s->fresh = true;
    // The server's own buffer sizes: a run is written whole and may be longer than its target
    // length, which only a full buffer (maxlength, megabytes) would refuse.
    if (pa_stream_connect_playback(s->stream, nullptr, nullptr, PA_STREAM_START_CORKED, nullptr, nullptr) < 0) {
        dropStream(s);
        lose(s);
    }
}

void onContextState(pa_context *context, void *userdata)
{
    auto *s = static_cast<Sound *>(userdata);
    if (context != s->context)
        return;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        s->retryUs = FirstRetryUs;
        makeStream(s);
        return;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // The stream went with it. The context itself stays until the retry or the next run
        // replaces it: unreferencing a context inside its own callback is not safe.
        dropStream(s);
        lose(s);
        retryLater(s);
        return;
    default:
        return;
    }
}

// On the mainloop's thread: making a context reads the client configuration and may ask the X
// server where the sound server is, which the game's thread must not wait for.
void connectContext(Sound *s)
{
    cancelRetry(s);
    s->context = pa_context_new(s->api, s->application.data());
    if (!s->context) {
        lose(s);
        return;
    }
    pa_context_set_state_callback(s->context, onContextState, s);
    // Never start a sound server: a desktop without one gets the bell.
    if (pa_context_connect(s->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        lose(s);
        retryLater(s);
    }
}

void onConnectDue(pa_mainloop_api *, void *userdata)
{
    auto *s = static_cast<Sound *>(userdata);
    s->connectQueued = false;
    // Close may have run between this being dispatched and the lock being had: nothing may be
    // made that the close would not let go of.
    if (s->closing)
        return;
    if (!s->context)
        connectContext(s);
}

// Has the mainloop's thread connect as soon as it runs; a connect already queued serves.
void queueConnect(Sound *s)
{
    if (s->connectQueued)
        return;
    s->connectQueued = true;
    pa_mainloop_api_once(s->api, onConnectDue, s);
}

strawlot_sound *openSound(const char *application, const int16_t *beep, size_t frames, int rate,
                          strawlot_sound_report report, void *listener)
{
    if (frames == 0 || rate <= 0)
        return nullptr;
    auto *s = new (std::nothrow) Sound;
    if (!s)
        return nullptr;
    s->application.assign(application, application + std::strlen(application) + 1);
    s->beep.assign(beep, beep + frames);
    s->lead.assign(size_t(rate) * ReplacingLeadMs / 1000, 0);
    s->rate = rate;
    s->report = report;
    s->listener = listener;
    s->loop = pa_threaded_mainloop_new();
    if (!s->loop || pa_threaded_mainloop_start(s->loop) < 0) {
        if (s->loop)
            pa_threaded_mainloop_free(s->loop);
        delete s;
        return nullptr;
    }
    s->api = pa_threaded_mainloop_get_api(s->loop);
    // Connect now, so that the first run finds the stream ready.
    pa_threaded_mainloop_lock(s->loop);
    queueConnect(s);
    pa_threaded_mainloop_unlock(s->loop);
    return s;
}

void playRun(strawlot_sound *s, unsigned number, unsigned beeps)
{
    pa_threaded_mainloop_lock(s->loop);
    // The replaced run gets no report.
    cancelDrain(s);
    s->replacing = s->written;
    s->run = number;
    s->beeps = beeps;
    s->written = false;
    if (s->context && !connected(s->context))
        dropContext(s);
    if (!s->context)
        queueConnect(s);
    else if (streamReady(s))
        sendRun(s);
    else if (!s->stream && pa_context_get_state(s->context) == PA_CONTEXT_READY)
        makeStream(s);
    // Otherwise the context or the stream is still on its way, and the run goes when it is ready.
    pa_threaded_mainloop_unlock(s->loop);
}

void stopRun(strawlot_sound *s)
{
    pa_threaded_mainloop_lock(s->loop);
    silence(s);
    s->run = 0;
    s->replacing = false;
    pa_threaded_mainloop_unlock(s->loop);
}

void closeSound(strawlot_sound *s)
{
    pa_threaded_mainloop_lock(s->loop);
    // From here on the mainloop's thread makes nothing: a connect already dispatched finds the
    // flag when it gets the lock, one not yet dispatched is freed with the mainloop unrun.
    s->closing = true;
    s->run = 0;
    cancelRetry(s);
    dropContext(s);
    pa_threaded_mainloop_unlock(s->loop);
    // Joins the thread.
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
