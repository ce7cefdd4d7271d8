#pragma once
// The music engine: looping, beat-timed segments chosen by a state group.
// Time is counted in rendered output frames only, so the beat follows the
// sound exactly, however the output is cut into buffers.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/soundkit/Bank.h"
#include "platform/soundkit/MediaCursor.h"

namespace soundkit {

// What music tells the mixer, from inside Render.
class MusicEvents {
public:
    virtual ~MusicEvents() = default;
    virtual void MusicNotify(CallbackType type, PlayingId id, std::int64_t musicFrame) = 0;
    virtual void MusicEnded(PlayingId id) = 0;
};

// One playing music event.
class MusicPlayer {
public:
    void Start(std::shared_ptr<const Music> music, float volume, PlayingId id, GameObjectId object,
               bool notify, StateId state, int outputRate);
    // Adds `frames` frames into mix (nothing while paused).
    void Render(float* mix, int frames, StateId state, MusicEvents& events);
    void Stop() { music_.reset(); }

    bool Active() const { return music_ != nullptr; }
    PlayingId Id() const { return id_; }
    GameObjectId Object() const { return object_; }
    StateGroupId Group() const { return music_ ? music_->stateGroup : 0; }
    bool paused = false;

private:
    std::int64_t BeatFrame(std::int64_t beat) const;
    void EnterSegment(std::size_t segment);
    void OnBeat(StateId state, MusicEvents& events);
    void Emit(CallbackType type, MusicEvents& events) const;

    std::shared_ptr<const Music> music_;
    float volume_ = 1.0f;
    PlayingId id_ = 0;
    GameObjectId object_ = 0;
    bool notify_ = false;
    int outputRate_ = 0;
    std::size_t segment_ = 0;
    bool segmentStart_ = false;  // the next beat opens a segment
    std::int64_t beat_ = 0;      // next beat of the segment
    std::int64_t position_ = 0;  // frames into the segment's current loop
    std::int64_t nextBeatAt_ = 0;
    std::int64_t musicFrame_ = 0;  // frames played since the start
    MediaCursor cursor_;
};

// The segment a music plays in a state: the one for that state, else the
// one without a state, else the first.
std::size_t ChooseSegment(const Music& music, StateId state);

class MusicEngine {
public:
    MusicEngine(std::vector<MusicPlayer>& players, int outputRate);

    void SetState(StateGroupId group, StateId state);
    StateId State(StateGroupId group) const;

    // False when every player is busy.
    bool Start(std::shared_ptr<const Music> music, float volume, PlayingId id, GameObjectId object,
               bool notify);
    void StopObject(GameObjectId object, MusicEvents& events);
    void PauseObject(GameObjectId object, bool pause);
    void Render(float* mix, int frames, MusicEvents& events);

private:
    static constexpr std::size_t kMaxGroups = 32;
    std::vector<MusicPlayer>& players_;
    int outputRate_;
    std::array<StateGroupId, kMaxGroups> groups_{};
    std::array<StateId, kMaxGroups> states_{};
    std::size_t groupCount_ = 0;
};

}  // namespace soundkit
