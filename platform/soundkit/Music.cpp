/*
 * Plays music as segments that loop on whole beats and follow the state of a group. MusicEngine
 * keeps the group states and shares out a fixed set of players; its Render looks up the state for
 * a player's group and passes it down. The player mixes up to the next beat, lets OnBeat report it
 * and perhaps switch segment, then carries on, so a new state is heard from the next bar.
 */
#include "platform/soundkit/Music.h"

#include <algorithm>

namespace soundkit {

std::size_t ChooseSegment(const Music& music, StateId state) {
    std::size_t fallback = 0;
    bool haveFallback = false;
    for (std::size_t i = 0; i < music.segments.size(); ++i) {
        if (state != 0 && music.segments[i].state == state) {
            return i;
        }
        // The search goes on after this, since an exact match further along still wins: with
        // segment states 0 and 5, state 5 gives index 1.
        if (!haveFallback && music.segments[i].state == 0) {
            fallback = i;
            haveFallback = true;
        }
    }
    return fallback;
}

void MusicPlayer::Start(std::shared_ptr<const Music> music, float volume, PlayingId id,
                        GameObjectId object, bool notify, StateId state, int outputRate) {
    music_ = std::move(music);
    volume_ = volume;
    id_ = id;
    object_ = object;
    notify_ = notify;
    outputRate_ = outputRate;
    // A player stopped while paused keeps the flag, and its next music would start silent.
    paused = false;
    musicFrame_ = 0;
    // The move above has emptied `music`, so the choice reads music_.
    EnterSegment(ChooseSegment(*music_, state));
}

std::int64_t MusicPlayer::BeatFrame(std::int64_t beat) const {
    // Exact in integers: no rounding error builds up over a long game.
    return beat * outputRate_ * 60 / music_->tempo;
}

void MusicPlayer::EnterSegment(std::size_t segment) {
    segment_ = segment;
    segmentStart_ = true;
    beat_ = 0;
    position_ = 0;
    // Equal to position_, so Render calls OnBeat before it mixes the segment's first frame.
    nextBeatAt_ = 0;
    cursor_.Setup(music_->segments[segment_].media->sampleRate, outputRate_);
}

void MusicPlayer::Emit(CallbackType type, MusicEvents& events) const {
    if (notify_) {
        events.MusicNotify(type, id_, musicFrame_);
    }
}

void MusicPlayer::OnBeat(StateId state, MusicEvents& events) {
    const MusicSegment& current = music_->segments[segment_];
    // The beat count ends the loop, not the length of the media.
    if (beat_ == current.beats) {  // loop: the same segment again, in time
        beat_ = 0;
        position_ = 0;
        cursor_.Rewind();
    }
    if (beat_ % music_->beatsPerBar == 0) {
        // A segment that has just been entered plays its first bar before the state is looked at
        // again.
        if (!segmentStart_) {
            const std::size_t wanted = ChooseSegment(*music_, state);
            if (wanted != segment_) {
                // Sent before the switch; no frame is mixed in between, so exit and entry carry
                // the same musicFrame_.
                Emit(kMusicSyncExit, events);
                EnterSegment(wanted);
            }
        }
        if (segmentStart_) {
            Emit(kMusicSyncEntry, events);
            segmentStart_ = false;
        }
        Emit(kMusicBar, events);
    }
    Emit(kMusicBeat, events);
    ++beat_;
    nextBeatAt_ = BeatFrame(beat_);
}

void MusicPlayer::Render(float* mix, int frames, StateId state, MusicEvents& events) {
    int done = 0;
    while (done < frames && music_ != nullptr && !paused) {
        if (position_ == nextBeatAt_) {
            OnBeat(state, events);
            continue;
        }
        // Stops at the beat or the end of the buffer, whichever is nearer. With 512 frames wanted
        // and the beat 100 away, it mixes 100, calls OnBeat, then mixes 412.
        const int n =
            static_cast<int>(std::min<std::int64_t>(frames - done, nextBeatAt_ - position_));
        const Media& media = *music_->segments[segment_].media;
        cursor_.MixInto(media.samples, volume_, mix + done, n);
        position_ += n;
        musicFrame_ += n;
        done += n;
    }
}

MusicEngine::MusicEngine(std::vector<MusicPlayer>& players, int outputRate)
    : players_(players), outputRate_(outputRate) {}

void MusicEngine::SetState(StateGroupId group, StateId state) {
    for (std::size_t i = 0; i < groupCount_; ++i) {
        if (groups_[i] == group) {
            states_[i] = state;
            return;
        }
    }
    // When the table is full a new group is ignored, and State goes on giving 0 for it.
    if (groupCount_ < kMaxGroups) {
        groups_[groupCount_] = group;
        states_[groupCount_] = state;
        ++groupCount_;
    }
}

StateId MusicEngine::State(StateGroupId group) const {
    for (std::size_t i = 0; i < groupCount_; ++i) {
        if (groups_[i] == group) {
            return states_[i];
        }
    }
    return 0;
}

bool MusicEngine::Start(std::shared_ptr<const Music> music, float volume, PlayingId id,
                        GameObjectId object, bool notify) {
    for (MusicPlayer& player : players_) {
        if (!player.Active()) {
            // Read before the move below empties `music`.
            const StateId state = State(music->stateGroup);
            player.Start(std::move(music), volume, id, object, notify, state, outputRate_);
            return true;
        }
    }
    return false;
}

void MusicEngine::StopObject(GameObjectId object, MusicEvents& events) {
    for (MusicPlayer& player : players_) {
        if (player.Active() && player.Object() == object) {
            player.Stop();
            // Stop drops the music alone, so Id still names the playing that ended.
            events.MusicEnded(player.Id());
        }
    }
}

void MusicEngine::PauseObject(GameObjectId object, bool pause) {
    for (MusicPlayer& player : players_) {
        if (player.Active() && player.Object() == object) {
            player.paused = pause;
        }
    }
}

void MusicEngine::Render(float* mix, int frames, MusicEvents& events) {
    for (MusicPlayer& player : players_) {
        if (player.Active()) {
            player.Render(mix, frames, State(player.Group()), events);
        }
    }
}

}  // namespace soundkit
