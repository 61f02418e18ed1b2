/* The C interface between the game and its sound module, libstrawlot-sound.so, which it loads at run time. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever anything below changes; the game refuses a module of another version. */
#define STRAWLOT_SOUND_VERSION 1

/* The one symbol the game looks up in the module. */
#define STRAWLOT_SOUND_ENTRY "strawlot_sound_load"

/* What the module reports of a run, from its own thread. */
enum strawlot_sound_event {
    STRAWLOT_SOUND_HEARD = 0,     /* the server has played the whole run */
    STRAWLOT_SOUND_NO_SERVER = 1, /* no server took the run: nothing of it sounded */
    STRAWLOT_SOUND_LOST = 2       /* the server went away while the run sounded */
};

/* Called on the module's thread, or on the caller's inside play(); must not call back into the module. */
typedef void (*strawlot_sound_report)(void *listener, unsigned run, int event);

typedef struct strawlot_sound strawlot_sound;

struct strawlot_sound_module {
    int version;
    /* Starts the module's thread and begins connecting to the sound server; never waits for it.
       Null when not even the thread could be had. */
    strawlot_sound *(*open)(const char *application, strawlot_sound_report report, void *listener);
    /* Plays `frames` mono 16-bit samples at `rate` as run number `run`, replacing any run still
       sounding; copies the samples and returns at once. Every run gets one report. */
    void (*play)(strawlot_sound *sound, unsigned run, const int16_t *samples, size_t frames, int rate);
    /* Silences the run still sounding, at once; it gets no report. */
    void (*stop)(strawlot_sound *sound);
    /* Stops the module's thread and lets go of the server; no report comes after it returns. */
    void (*close)(strawlot_sound *sound);
};

typedef const struct strawlot_sound_module *(*strawlot_sound_entry)(void);

#ifdef __cplusplus
}
#endif
