/*
 * Commands go in through Post, SetState or Submit, and Render then pulls frames out of the mixer
 * in chunks. Sound comes back as the left channel, while notifications land in the sink, each
 * stamped with the harness's running frame count. Only Render advances that count, so a test posts
 * its commands first and then renders to let time pass. The free functions build the shared,
 * read-only media, music and events that those commands carry.
 */
#pragma once
// Builds media, music and events in code and renders a Mixer by hand, so
// mixer behaviour is tested without banks, files or a sound device.
#include <memory>
#include <ostream>
#include <vector>

#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/Music.h"

namespace audio_test {

using namespace soundkit;

struct Note {
    CallbackType type;
    PlayingId id;
    std::int64_t musicFrame;
    std::int64_t renderedBefore;  // frames rendered before the Render call that reported it
    // Equality covers all four fields, so a comparison that should ignore timing has to level
    // renderedBefore first.
    bool operator==(const Note&) const = default;
};

// GoogleTest finds this through the namespace of Note and uses it in failure messages. The stream
// goes back to decimal after the type, or the id and frames would print in hex.
inline void PrintTo(const Note& note, std::ostream* os) {
    *os << "{type 0x" << std::hex << note.type << std::dec << ", id " << note.id << ", music "
        << note.musicFrame << ", rendered " << note.renderedBefore << "}";
}

class RecordingSink : public NotificationSink {
public:
    void Notify(CallbackType type, const CallbackInfo& info) override {
        notes.push_back({type, info.playingId, info.musicFrame, *rendered});
    }
    std::vector<Note> notes;
    // Must be set before the first notification, because Notify reads through it without a check.
    const std::int64_t* rendered = nullptr;
};

// Media of `frames` samples at `rate`; sample i is a slow ramp so that any
// jump in playback position changes the output.
inline std::shared_ptr<const Media> RampMedia(int rate, std::size_t frames, float level = 0.5f) {
    auto media = std::make_shared<Media>();
    media->sampleRate = rate;
    media->samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // The + 1 keeps every sample above zero for a positive level, so silence can't be mistaken
        // for media. At level 0.5 the ramp climbs from 0.0005 to 0.5, then starts again at sample
        // 1000.
        media->samples[i] = level * static_cast<float>((i % 1000) + 1) / 1000.0f;
    }
    return media;
}

inline std::shared_ptr<const Media> ConstantMedia(int rate, std::size_t frames, float level) {
    auto media = std::make_shared<Media>();
    media->sampleRate = rate;
    media->samples.assign(frames, level);
    return media;
}

inline std::shared_ptr<const Event> MakeEvent(EventId id, std::vector<Action> actions) {
    auto event = std::make_shared<Event>();
    event->id = id;
    event->actions = std::move(actions);
    return event;
}

inline Action Plain(Action::Kind kind) {
    Action action;
    action.kind = kind;
    return action;
}

inline Action PlaySound(std::shared_ptr<const Media> media, float volume = 1.0f) {
    Action action;
    action.kind = Action::Kind::PlaySound;
    action.media = std::move(media);
    action.volume = volume;
    return action;
}

inline Action PlayMusic(std::shared_ptr<const Music> music) {
    Action action;
    action.kind = Action::Kind::PlayMusic;
    action.music = std::move(music);
    return action;
}

constexpr StateGroupId kGroup = 0xA5DCD485;
constexpr GameObjectId kMusicObject = 100;
constexpr GameObjectId kUiObject = 105;

// 120 beats a minute, 16 to the bar, a 32-beat loop of media at 8 kHz.
inline std::shared_ptr<const Music> TestMusic(int tempo = 120) {
    auto music = std::make_shared<Music>();
    music->name = "test";
    music->tempo = tempo;
    music->beatsPerBar = 16;
    music->stateGroup = kGroup;
    // At 120 beats a minute this is 128000 frames, or 4000 a beat; at 480 it is 32000. The tempo
    // must not be zero.
    const std::size_t frames = static_cast<std::size_t>(32) * 8000 * 60 / tempo;
    music->segments.push_back({"main", RampMedia(8000, frames), 0, 32});
    return music;
}

class MixerHarness {
public:
    explicit MixerHarness(int rate = 48000)
        : pools(8, 2, 64), mixer(rate, pools, sink), music(pools.music, rate) {
        mixer.AttachMusic(&music);
        // The sink keeps the address of this object's own counter, so a harness has to stay where
        // it was built.
        sink.rendered = &rendered;
    }

    void Post(std::shared_ptr<const Event> event, GameObjectId object, PlayingId id,
              bool notify = true) {
        Command command;
        command.kind = Command::Kind::Post;
        command.event = std::move(event);
        command.object = object;
        command.playingId = id;
        command.notify = notify;
        Submit(std::move(command));
    }
    void SetState(StateId state) {
        Command command;
        command.kind = Command::Kind::SetState;
        command.group = kGroup;
        command.state = state;
        Submit(std::move(command));
    }
    void Submit(Command command) {
        std::vector<Command> commands;
        commands.push_back(std::move(command));
        mixer.Submit(commands);
    }

    // Renders `frames` frames in chunks; returns the left channel.
    std::vector<float> Render(std::int64_t frames, int chunk = 512) {
        std::vector<float> left;
        left.reserve(static_cast<std::size_t>(frames));
        std::vector<float> stereo(2 * static_cast<std::size_t>(chunk));
        while (frames > 0) {
            // The last chunk may be short: 1000 frames in chunks of 512 render as 512 and 488. A
            // chunk must be above zero, or the loop would never end.
            const int n = static_cast<int>(std::min<std::int64_t>(chunk, frames));
            mixer.Render(stereo.data(), n);
            for (int i = 0; i < n; ++i) {
                left.push_back(stereo[2 * i]);
            }
            // Counted only after the mixer returns, so notes made during a call carry the total
            // from before it.
            rendered += n;
            frames -= n;
        }
        return left;
    }

    std::int64_t rendered = 0;
    RecordingSink sink;
    // Members are built in the order declared here: the sink and pools must come before the mixer,
    // and the pools before the music engine, since their constructors are handed them.
    MixerPools pools;
    Mixer mixer;
    MusicEngine music;
};

}  // namespace audio_test
