#pragma once
// The game's side of the sound kit: starts and stops it in order, loads the
// two banks, registers the sound objects and keeps the music's beat and bar
// counters, which the music callback advances on the audio thread.
//
// Music, as the Playing level drives it:
//   start: SetState(MusicStateGroup, MusicStatePlaying); then
//          musicPlayingId = PostEvent(EventMusicStart, SoundObjectGameMusic,
//              kMusicCallbackFlags, &AudioManager::MusicCallback, audio);
//   stop:  CancelEventCallback(musicPlayingId) (synchronous), beatCount = 0,
//          barCount = 0, then PostEvent(EventMusicStop, SoundObjectGameMusic).
#include <array>
#include <atomic>
#include <cstdint>

#include "audio/AudioEvents.h"
#include "platform/soundkit/SoundKit.h"

// Where the banks live, relative to the content root.
inline constexpr const char* kBankFolder = "Assets/Audio/quillfen/GeneratedSoundBanks/Windows/";
inline constexpr const char* kInitBank = "Init.bnk";
inline constexpr const char* kGameBank = "Quillfen.bnk";

class AudioManager {
public:
    AudioManager() = default;
    ~AudioManager();  // stops whatever Init started and Term did not
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Starts the kit stage by stage; false at the first that fails (the
    // stages started before it stay up until Term). Then registers the
    // sound objects.
    bool Init();
    // "Init.bnk", then "Quillfen.bnk"; a failed first load skips the second.
    bool LoadBanks();
    // Unregisters the objects, unloads the banks, stops what Init started
    // in reverse order. Safe to call more than once.
    void Term();
    bool RegisterGameObject(soundkit::GameObjectId id, const char* name);

    // The music event's callback; the cookie is the AudioManager.
    static void MusicCallback(soundkit::CallbackType type, const soundkit::CallbackInfo& info);

    // One-shot arming of sound cues, by byte: 0 type-1 enemy, 1 menu hover,
    // 2 type-4, 3 type-2, 4 type-3, 5 wave banner, 6 type-5 enemy.
    std::array<std::uint8_t, 7> cueArmed{1, 1, 1, 1, 1, 1, 1};
    int lastType2CueBar = 0;
    std::uint8_t optionFlag = 0;  // 1 while muted
    // Written by the audio thread, read by the game thread.
    std::atomic<int> beatCount{0};
    std::atomic<int> barCount{0};
    // The playing id of the running music event (0 when none).
    soundkit::PlayingId musicPlayingId = soundkit::kInvalidPlayingId;

private:
    int stagesStarted_ = 0;
};
