/*
 * Forwards cues to one process-wide callback; setting null turns posting off again.
 */
#include "input/PauseSound.h"

namespace {
SoundPoster gPoster = nullptr;
}

void PostPauseSound(uint32_t eventId) {
    if (gPoster) {
        gPoster(eventId, pause_sound::kGameMusicObject);
    }
}

void SetSoundPoster(SoundPoster poster) {
    gPoster = poster;
}
