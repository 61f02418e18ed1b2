/* The C interface between the game and its sound module, libstrawlot-sound.so, which it loads at run time. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever anything below changes; the game refuses a module of another version. */
#define STRAWLOT_SOUND_VERSION 2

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
       `beep` is one beep as it repeats in a run, tone then gap: `frames` mono 16-bit samples at
       `rate`, copied here once so that a run costs the caller nothing to make. Null when not even
       the thread could be had. */
    strawlot_sound *(*open)(const char *application, const int16_t *beep, size_t frames, int rate,
                            strawlot_sound_report report, void *listener);
    /* Plays `beeps` beeps back to back as run number `run`, replacing any run still sounding;
       returns at once. Every run gets one report. */
    void (*play)(strawlot_sound *sound, unsigned run, unsigned beeps);
    /* Silences the run still sounding, at once; it gets no report. */
    void (*stop)(strawlot_sound *sound);
    /* Stops the module's thread and lets go of the server; no report comes after it returns. */
    void (*close)(strawlot_sound *sound);
};

typedef const struct strawlot_sound_module *(*strawlot_sound_entry)(void);

#ifdef __cplusplus
}
#endif
