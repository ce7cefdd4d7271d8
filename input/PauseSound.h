#pragma once
// The music's pause and resume cues, posted on the "GameMusic" sound object.
#include <cstdint>

namespace pause_sound {
inline constexpr uint32_t kEventPause = 0xA89F763A;
inline constexpr uint32_t kEventResume = 0x65631B16;
inline constexpr uint32_t kGameMusicObject = 100;
}  // namespace pause_sound

// Posts the event on the music's sound object through the installed poster.
void PostPauseSound(uint32_t eventId);

// Where the post goes; none installed posts nothing. Tests record with it.
using SoundPoster = void (*)(uint32_t eventId, uint32_t soundObject);
void SetSoundPoster(SoundPoster poster);
