/*
 * Plays posted events on a fixed pool of voices and a music player, driven by queued commands.
 * Submit moves commands into an inbox under a mutex; Render swaps the inbox out, applies its
 * commands in order, then mixes music and voices in mono blocks that Output scales and copies to
 * both channels. Only the inbox is locked, so the other playback state belongs to the thread that
 * calls Render. A playing entry counts the parts still running for one post, and PartEnded removes
 * it when that count reaches zero.
 */
#include "platform/soundkit/Mixer.h"

#include <algorithm>

namespace soundkit {

MixerPools::MixerPools(std::size_t voiceCount, std::size_t musicPlayers, std::size_t commands)
    : commandCapacity(commands), voices(voiceCount), music(musicPlayers) {
    playing.reserve(voiceCount + musicPlayers + 8);
    inbox.reserve(commands);
    work.reserve(commands);
    mix.resize(Mixer::kBlockFrames);
}

// At 48000 Hz the gain step is 200 / 48000, so a full ramp between 0 and 1 takes 240 frames.
Mixer::Mixer(int outputRate, MixerPools& pools, NotificationSink& sink)
    : rate_(std::clamp(outputRate, kMinRate, kMaxRate)),
      pools_(pools),
      sink_(sink),
      // Mute and unmute ramp over 5 ms rather than click.
      gainStep_(200.0f / static_cast<float>(rate_)) {}

// Lets go of the media and events the pools still hold. No lock is taken, so neither Render nor
// Submit may be running.
Mixer::~Mixer() {
    for (Voice& voice : pools_.voices) {
        voice.media.reset();
    }
    for (MusicPlayer& player : pools_.music) {
        player.Stop();
    }
    pools_.playing.clear();
    pools_.inbox.clear();
    pools_.work.clear();
}

// Commands that do not fit stay in the caller's vector, in order, for a later call: with room for
// 4, a batch of 10 leaves 6.
std::size_t Mixer::Submit(std::vector<Command>& commands) {
    std::lock_guard lock(inboxMutex_);
    const std::size_t room = pools_.commandCapacity - pools_.inbox.size();
    const std::size_t taken = std::min(room, commands.size());
    for (std::size_t i = 0; i < taken; ++i) {
        pools_.inbox.push_back(std::move(commands[i]));
    }
    commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
}

void Mixer::TakeCommands() {
    // Never wait on the game thread here: what cannot be taken now is taken
    // with the next buffer.
    std::unique_lock lock(inboxMutex_, std::try_to_lock);
    if (lock.owns_lock()) {
        // The last Render cleared work, so the swap hands the inbox an empty vector that keeps its
        // reserved storage.
        pools_.work.swap(pools_.inbox);
    }
}

void Mixer::Render(float* stereo, int frames) {
    TakeCommands();
    for (const Command& command : pools_.work) {
        Apply(command);
    }
    pools_.work.clear();

    float* mix = pools_.mix.data();
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, kBlockFrames);
        std::fill(mix, mix + n, 0.0f);
        if (music_ != nullptr) {
            music_->Render(mix, n, *this);
        }
        RenderVoices(mix, n);
        Output(mix, stereo + 2 * done, n);
        done += n;
    }
}

void Mixer::Apply(const Command& command) {
    switch (command.kind) {
        case Command::Kind::Post:
            Post(command);
            break;
        case Command::Kind::SetState:
            if (music_ != nullptr) {
                music_->SetState(command.group, command.state);
            }
            break;
        case Command::Kind::StopObject:
            StopObject(command.object);
            break;
    }
}

void Mixer::Post(const Command& command) {
    // The entry exists before the actions run, so a stop action in the same
    // event cannot end it twice.
    pools_.playing.push_back(
        {command.playingId, command.event->id, command.object, 1, command.notify});
    for (const Action& action : command.event->actions) {
        switch (action.kind) {
            case Action::Kind::PlaySound:
                StartVoice(action, command);
                break;
            case Action::Kind::PlayMusic:
                // Counted only when Start succeeds; a part that never began would never end, and
                // the entry would stay.
                if (music_ != nullptr &&
                    music_->Start(action.music, action.volume, command.playingId, command.object,
                                  command.notify)) {
                    ++Find(command.playingId)->parts;
                }
                break;
            case Action::Kind::Stop:
                // Also stops voices that earlier actions of this same event started.
                StopObject(command.object);
                break;
            case Action::Kind::Pause:
                PauseObject(command.object, true);
                break;
            case Action::Kind::Resume:
                PauseObject(command.object, false);
                break;
            case Action::Kind::Mute:
                gainTarget_ = 0.0f;
                break;
            case Action::Kind::Unmute:
                gainTarget_ = 1.0f;
                break;
        }
    }
    // An event that starts two sounds goes from 1 to 3 parts, drops to 2 here and ends when both
    // voices have finished. One that started nothing ends right here.
    PartEnded(command.playingId);  // the hold taken above
}

// Takes the first free voice, or else the one with the lowest started number, which began longest
// ago.
void Mixer::StartVoice(const Action& action, const Command& command) {
    Voice* slot = nullptr;
    for (Voice& voice : pools_.voices) {
        if (!voice.Active()) {
            slot = &voice;
            break;
        }
        if (slot == nullptr || voice.started < slot->started) {
            slot = &voice;
        }
    }
    if (slot == nullptr) {
        return;
    }
    if (slot->Active()) {  // all busy: the oldest gives way
        const PlayingId old = slot->playingId;
        slot->media.reset();
        PartEnded(old);
    }
    slot->media = action.media;
    slot->cursor.Setup(action.media->sampleRate, rate_);
    slot->gain = action.volume;
    slot->playingId = command.playingId;
    slot->object = command.object;
    slot->started = ++voiceOrder_;
    slot->paused = false;
    // Find cannot return null: the hold from Post keeps the entry alive even if the voice just
    // taken belonged to the same post.
    ++Find(command.playingId)->parts;
}

void Mixer::StopObject(GameObjectId object) {
    for (Voice& voice : pools_.voices) {
        if (voice.Active() && voice.object == object) {
            voice.media.reset();
            PartEnded(voice.playingId);
        }
    }
    if (music_ != nullptr) {
        music_->StopObject(object, *this);
    }
}

void Mixer::PauseObject(GameObjectId object, bool pause) {
    for (Voice& voice : pools_.voices) {
        if (voice.Active() && voice.object == object) {
            voice.paused = pause;
        }
    }
    if (music_ != nullptr) {
        music_->PauseObject(object, pause);
    }
}

void Mixer::RenderVoices(float* mix, int frames) {
    for (Voice& voice : pools_.voices) {
        if (!voice.Active() || voice.paused) {
            continue;
        }
        voice.cursor.MixInto(voice.media->samples, voice.gain, mix, frames);
        // Tested right after mixing, so a voice frees its slot in the same block that used its
        // last sample.
        if (voice.cursor.AtEnd(voice.media->samples)) {
            voice.media.reset();
            PartEnded(voice.playingId);
        }
    }
}

void Mixer::Output(const float* mix, float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        // min and max land exactly on the target, which ends the ramp. gain_ carries over from
        // block to block.
        if (gain_ != gainTarget_) {
            gain_ = gain_ < gainTarget_ ? std::min(gainTarget_, gain_ + gainStep_)
                                        : std::max(gainTarget_, gain_ - gainStep_);
        }
        // Voices simply add up, so 0.8 and 0.7 at full gain make 1.5 and are clipped to 1.
        const float v = std::clamp(mix[i] * gain_, -1.0f, 1.0f);
        stereo[2 * i] = v;
        stereo[2 * i + 1] = v;
    }
}

// Use the pointer before the next PartEnded, which may move the last entry into a freed place.
PlayingEntry* Mixer::Find(PlayingId id) {
    for (PlayingEntry& entry : pools_.playing) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

void Mixer::PartEnded(PlayingId id) {
    PlayingEntry* entry = Find(id);
    if (entry == nullptr || --entry->parts > 0) {
        return;
    }
    // Copied because its slot is overwritten next. The sink is told after the removal, so Find no
    // longer knows the id by then.
    const PlayingEntry ended = *entry;
    *entry = pools_.playing.back();
    pools_.playing.pop_back();
    if (ended.notify) {
        EndOfEvent(ended.id, ended.event, ended.object);
    }
}

void Mixer::EndOfEvent(PlayingId id, EventId event, GameObjectId object) {
    CallbackInfo info;
    info.playingId = id;
    info.eventId = event;
    info.gameObject = object;
    sink_.Notify(kEndOfEvent, info);
}

void Mixer::MusicNotify(CallbackType type, PlayingId id, std::int64_t musicFrame) {
    const PlayingEntry* entry = Find(id);
    if (entry == nullptr) {
        return;
    }
    CallbackInfo info;
    info.playingId = id;
    info.eventId = entry->event;
    info.gameObject = entry->object;
    info.musicFrame = musicFrame;
    sink_.Notify(type, info);
}

// Paused voices count too, since they keep their media.
int Mixer::ActiveVoices() const {
    return static_cast<int>(std::count_if(pools_.voices.begin(), pools_.voices.end(),
                                          [](const Voice& voice) { return voice.Active(); }));
}

}  // namespace soundkit
