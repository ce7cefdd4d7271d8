/*
 * Gives the audio code compile-time names for the sound kit's ids and holds no state that changes.
 * A sound is triggered by posting an event id on an object id, while the music also follows the
 * state set on its group. The arrays gather the ids so that code can walk a whole set:
 * AudioManager registers the rows of kSoundObjects once the kit is up and walks the same table to
 * unregister them.
 */
#pragma once
// Every sound event, music state and sound object the game uses. The ids are
// the hashes the banks define them under.
#include <array>
#include <cstdint>

#include "platform/soundkit/SoundKit.h"

// Events.
inline constexpr soundkit::EventId EventMusicStart = 0xDEBE5002;
inline constexpr soundkit::EventId EventMusicStop = 0x85D0E20C;
inline constexpr soundkit::EventId EventPause = 0xA89F763A;
inline constexpr soundkit::EventId EventResume = 0x65631B16;
inline constexpr soundkit::EventId EventMute = 0x1390DECF;
inline constexpr soundkit::EventId EventUnmute = 0x1E2E23B4;
inline constexpr soundkit::EventId EventShot = 0xF29A2210;
inline constexpr soundkit::EventId EventEnemyCue1 = 0x22E45862;
inline constexpr soundkit::EventId EventWaveBanner = 0x3B5CBBAB;
inline constexpr soundkit::EventId EventClap = 0xE1A595D8;
inline constexpr soundkit::EventId EventEnemyCue2 = 0x62941360;
inline constexpr soundkit::EventId EventMenuHover = 0x7F7FE312;
inline constexpr soundkit::EventId EventDeathGong = 0x0A01A9F9;
inline constexpr soundkit::EventId EventBombBurst = 0xEB5FD147;
inline constexpr soundkit::EventId EventEnemyCue4 = 0x98439E39;
inline constexpr soundkit::EventId EventEnemyCue5 = 0x5D03C5CF;
inline constexpr soundkit::EventId EventEnemyCue3 = 0x2DAB728D;

// The extent is written by hand: an eighteenth entry does not compile, but removing one without
// lowering the 17 leaves a trailing id of 0, and an event missing from the list raises no error.
inline constexpr std::array<soundkit::EventId, 17> kAllEvents = {
    EventMusicStart, EventMusicStop, EventPause,     EventResume,     EventMute,
    EventUnmute,     EventShot,      EventEnemyCue1, EventWaveBanner, EventClap,
    EventEnemyCue2,  EventMenuHover, EventDeathGong, EventBombBurst,  EventEnemyCue4,
    EventEnemyCue5,  EventEnemyCue3,
};

// The music's state group and its states.
inline constexpr soundkit::StateGroupId MusicStateGroup = 0xA5DCD485;
inline constexpr soundkit::StateId MusicStatePlaying = 0x6E6F9C21;
inline constexpr soundkit::StateId MusicStateWaveClear = 0x73B15E72;
inline constexpr soundkit::StateId MusicStateDeath = 0xF7DA68A5;
inline constexpr soundkit::StateId MusicStateMenu = 0x9B6C25F0;

inline constexpr std::array<soundkit::StateId, 4> kAllMusicStates = {
    MusicStatePlaying, MusicStateWaveClear, MusicStateDeath, MusicStateMenu};

// The callbacks asked for with EventMusicStart: end of event, beat, bar,
// sync entry and sync exit.
inline constexpr std::uint32_t kMusicCallbackFlags = 0xF01;

// Sound objects, registered at start-up; every event is posted on one.
inline constexpr soundkit::GameObjectId SoundObjectGameMusic = 100;
// The ids run from 100 to 110 without a repeat; a repeated one would make two rows of
// kSoundObjects stand for the same object.
inline constexpr soundkit::GameObjectId SoundObjectWoodblock = 101;
inline constexpr soundkit::GameObjectId SoundObjectKoto = 102;
inline constexpr soundkit::GameObjectId SoundObjectClap = 103;
inline constexpr soundkit::GameObjectId SoundObjectFlute = 104;
inline constexpr soundkit::GameObjectId SoundObjectUI = 105;
inline constexpr soundkit::GameObjectId SoundObjectGong = 106;
inline constexpr soundkit::GameObjectId SoundObjectInk = 107;
inline constexpr soundkit::GameObjectId SoundObjectHarp = 108;
inline constexpr soundkit::GameObjectId SoundObjectMoon = 109;
inline constexpr soundkit::GameObjectId SoundObjectSquare = 110;

// The name is borrowed, not owned, so its text must outlive the row; the string literals below
// last for the whole program.
struct SoundObject {
    soundkit::GameObjectId id;
    const char* name;
};

// A new object needs a row here and a larger extent; Init and Term then pick it up without a
// change of their own.
inline constexpr std::array<SoundObject, 11> kSoundObjects = {{
    {SoundObjectGameMusic, "GameMusic"},
    {SoundObjectWoodblock, "Woodblock"},
    {SoundObjectKoto, "Koto"},
    {SoundObjectClap, "Clap"},
    {SoundObjectFlute, "Flute"},
    {SoundObjectUI, "UI"},
    {SoundObjectGong, "Gong"},
    {SoundObjectInk, "Ink"},
    {SoundObjectHarp, "Harp"},
    {SoundObjectMoon, "Moon"},
    {SoundObjectSquare, "Square"},
}};
