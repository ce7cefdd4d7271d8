#pragma once
// The device-independent mixer. The game thread queues commands (Submit);
// the audio thread calls Render, which applies them at the start of the
// buffer, plays voices and music, and reports notifications to the sink as
// the music timeline reaches them. Nothing here allocates while rendering:
// every table lives in MixerPools, reserved up front.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/soundkit/Bank.h"
#include "platform/soundkit/MediaCursor.h"
#include "platform/soundkit/Music.h"

namespace soundkit {

class NotificationSink {
public:
    virtual ~NotificationSink() = default;
    // info.cookie is left for the sink to fill in.
    virtual void Notify(CallbackType type, const CallbackInfo& info) = 0;
};

struct Command {
    enum class Kind { Post, SetState, StopObject };
    Kind kind = Kind::Post;
    std::shared_ptr<const Event> event;
    PlayingId playingId = kInvalidPlayingId;
    GameObjectId object = 0;
    bool notify = false;  // the poster wants callbacks
    StateGroupId group = 0;
    StateId state = 0;
};

struct Voice {
    std::shared_ptr<const Media> media;
    MediaCursor cursor;
    float gain = 1.0f;
    PlayingId playingId = kInvalidPlayingId;
    GameObjectId object = 0;
    std::uint64_t started = 0;  // start order, for giving way when full
    bool paused = false;
    bool Active() const { return media != nullptr; }
};

struct PlayingEntry {
    PlayingId id = kInvalidPlayingId;
    EventId event = 0;
    GameObjectId object = 0;
    int parts = 0;  // voices and music still sounding
    bool notify = false;
};

struct MixerPools {
    MixerPools(std::size_t voices = 64, std::size_t musicPlayers = 4, std::size_t commands = 1024);
    std::size_t commandCapacity;
    std::vector<Voice> voices;
    std::vector<MusicPlayer> music;
    std::vector<PlayingEntry> playing;
    std::vector<Command> inbox;
    std::vector<Command> work;
    std::vector<float> mix;
};

class Mixer : private MusicEvents {
public:
    static constexpr int kBlockFrames = 256;
    static constexpr int kMinRate = 8000;
    static constexpr int kMaxRate = 192000;

    Mixer(int outputRate, MixerPools& pools, NotificationSink& sink);
    ~Mixer();  // empties the pools: nothing plays on into a later mixer
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int SampleRate() const { return rate_; }
    // Only while nothing renders (before start, or under the device lock).
    void AttachMusic(MusicEngine* music) { music_ = music; }

    // Game thread: moves commands into the mixer's inbox, up to its capacity.
    // Returns how many it took from the front; the rest stay in `commands`.
    std::size_t Submit(std::vector<Command>& commands);

    // Audio thread: `frames` stereo frames, interleaved, into `stereo`.
    void Render(float* stereo, int frames);

    int ActiveVoices() const;

private:
    void TakeCommands();
    void Apply(const Command& command);
    void Post(const Command& command);
    void StartVoice(const Action& action, const Command& command);
    void StopObject(GameObjectId object);
    void PauseObject(GameObjectId object, bool pause);
    void RenderVoices(float* mix, int frames);
    void Output(const float* mix, float* stereo, int frames);
    void PartEnded(PlayingId id);
    PlayingEntry* Find(PlayingId id);
    void EndOfEvent(PlayingId id, EventId event, GameObjectId object);

    void MusicNotify(CallbackType type, PlayingId id, std::int64_t musicFrame) override;
    void MusicEnded(PlayingId id) override { PartEnded(id); }

    int rate_;
    MixerPools& pools_;
    NotificationSink& sink_;
    MusicEngine* music_ = nullptr;
    std::mutex inboxMutex_;
    std::uint64_t voiceOrder_ = 0;
    float gain_ = 1.0f;
    float gainTarget_ = 1.0f;
    float gainStep_;
};

}  // namespace soundkit
