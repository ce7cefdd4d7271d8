#pragma once
// Quillfen's sound kit: banks of events, one-shot sounds and beat-timed music,
// mixed in software and played through an SDL2 audio device.
//
// Start-up, in this order (each stage needs the ones before it; Start fails
// when a stage is already running or one it needs is not):
//   Stage::Memory       reserves the mixer's fixed pools (voices, music
//                       players, command queues), so nothing grows while
//                       sound plays.
//   Stage::Streaming    the bank file reader (content-root relative paths,
//                       platform/Files.h); SetBankBasePath names its folder.
//   Stage::Device       opens the SDL audio output. With no driver named
//                       (SDL_AUDIODRIVER unset) and no usable default device,
//                       it falls back to SDL's silent "dummy" driver, which
//                       still runs the music clock in real time.
//   Stage::SoundEngine  creates the mixer and starts the device callback.
//   Stage::MusicEngine  attaches the music players (music actions do nothing
//                       without it).
//   Stage::Codec        registers the Ogg Vorbis decoder (banks with Vorbis
//                       media fail to load without it; PCM needs none).
// Stop(stage) stops that stage and every later one still running, in
// reverse. After Stop(SoundEngine) returns, no callback runs any more.
//
// Banks (need Streaming and SoundEngine): LoadBank reads <base path><file>
// synchronously and fails on a missing or malformed bank (BankReader.h
// describes the format). Game objects are registered by id before events can
// be posted on them.
//
// Posting, from the game thread:
//   PostEvent(event, object, flags, callback, cookie) -> playing id: never 0
//     or 100 on success; 0 (nothing plays) for an unknown event, an
//     unregistered object, a full queue, or while the kit is not running.
//     The command reaches the mixer at the next RenderAudio.
//   SetState(group, state): kept by the music players; music started later
//     picks its segment from it, and playing music switches at its next bar.
//   CancelEventCallback(playingId): synchronous; when it returns, that
//     playing id's callback is never called again (and is not running).
//   RenderAudio(): once per frame, hands the queued commands to the mixer.
//     A no-op while the kit is not running. It never calls callbacks.
//
// Callbacks run on the audio thread, timed by the music timeline in rendered
// samples. They must be short and must not call the kit. Music order: at a
// segment start MusicSyncEntry, MusicBar, MusicBeat; at later downbeats
// MusicBar, MusicBeat; otherwise MusicBeat; MusicSyncExit when a state
// switch leaves a segment; EndOfEvent exactly once when everything the event
// started has ended (at once for events that start nothing).
//
// Tests: KitHooks.h is the seam (faults, the calls, the output); the doubles
// built on it are in SoundKitTesting.h, outside the game.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace soundkit {

using PlayingId = std::uint32_t;
using EventId = std::uint32_t;
using StateGroupId = std::uint32_t;
using StateId = std::uint32_t;
using GameObjectId = std::uint64_t;

constexpr PlayingId kInvalidPlayingId = 0;

enum class Stage : int { Memory, Streaming, Device, SoundEngine, MusicEngine, Codec };
constexpr int kStageCount = 6;
const char* StageName(Stage stage);

// Callback kinds; PostEvent's flags are the sum of those wanted.
enum CallbackType : std::uint32_t {
    kEndOfEvent = 0x1,
    kMusicBeat = 0x100,
    kMusicBar = 0x200,
    kMusicSyncEntry = 0x400,
    kMusicSyncExit = 0x800,
};

struct CallbackInfo {
    void* cookie = nullptr;
    PlayingId playingId = kInvalidPlayingId;
    EventId eventId = 0;
    GameObjectId gameObject = 0;
    // Music notifications: frames of music played since the event started
    // (paused time not counted), at the output rate.
    std::int64_t musicFrame = 0;
};

using EventCallback = void (*)(CallbackType type, const CallbackInfo& info);

bool Start(Stage stage);
void Stop(Stage stage);
bool IsStarted(Stage stage);
// The output sample rate while the device runs, else 0.
int OutputSampleRate();

void SetBankBasePath(std::string_view contentFolder);
bool LoadBank(std::string_view fileName);
bool UnloadBank(std::string_view fileName);

bool RegisterGameObject(GameObjectId id, std::string_view name);
bool UnregisterGameObject(GameObjectId id);

PlayingId PostEvent(EventId event, GameObjectId object, std::uint32_t flags = 0,
                    EventCallback callback = nullptr, void* cookie = nullptr);
bool SetState(StateGroupId group, StateId state);
void CancelEventCallback(PlayingId playingId);
void RenderAudio();
// Playing ids whose callbacks are still registered.
std::size_t RegisteredCallbacks();

}  // namespace soundkit
