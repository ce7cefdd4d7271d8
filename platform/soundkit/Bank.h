#pragma once
// What a loaded bank defines: decoded media, music, events and state groups.
// All of it is immutable once loaded, so the mixer can hold it by shared_ptr
// while a bank is unloaded under a playing sound.
#include <memory>
#include <string>
#include <vector>

#include "platform/soundkit/SoundKit.h"

namespace soundkit {

// Mono samples in [-1, 1] at their own rate.
struct Media {
    std::string name;
    int sampleRate = 0;
    std::vector<float> samples;
};

struct MusicSegment {
    std::string name;
    std::shared_ptr<const Media> media;
    StateId state = 0;  // 0: the segment played when no other matches
    int beats = 0;      // loop length, whole bars
};

struct Music {
    std::string name;
    int tempo = 0;  // beats per minute
    int beatsPerBar = 0;
    StateGroupId stateGroup = 0;
    std::vector<MusicSegment> segments;
};

struct Action {
    enum class Kind { PlaySound, PlayMusic, Stop, Pause, Resume, Mute, Unmute };
    Kind kind = Kind::Stop;
    float volume = 1.0f;
    std::shared_ptr<const Media> media;  // PlaySound
    std::shared_ptr<const Music> music;  // PlayMusic
};

struct Event {
    EventId id = 0;
    std::string name;
    std::vector<Action> actions;
};

struct StateGroup {
    StateGroupId id = 0;
    std::string name;
    std::vector<StateId> states;
    std::vector<std::string> stateNames;
};

struct BankData {
    std::string name;
    std::vector<StateGroup> stateGroups;
    std::vector<std::shared_ptr<const Event>> events;
    std::vector<std::shared_ptr<const Media>> media;
    std::vector<std::shared_ptr<const Music>> music;
};

}  // namespace soundkit
