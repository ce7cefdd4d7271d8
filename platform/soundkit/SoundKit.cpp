/*
 * Keeps the game's side of the sound engine in one Kit, which the free functions at the end call.
 * Stages start in order, each needing those before it, and stopping one first stops the later
 * ones. Loading a bank fills the event table, PostEvent and SetState queue commands in pending_,
 * and RenderAudio hands these to the mixer, which the output device renders. mutex_ guards the
 * tables and the queue; callbacks are kept in registry_, which is also the mixer's notification
 * sink.
 */
#include "platform/soundkit/SoundKit.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Files.h"
#include "platform/soundkit/BankReader.h"
#include "platform/soundkit/CallbackRegistry.h"
#include "platform/soundkit/Codec.h"
#include "platform/soundkit/KitHooks.h"
#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/Music.h"
#include "platform/soundkit/OutputDevice.h"

namespace soundkit {
namespace {

// PostEvent and SetState fail once this many commands wait for RenderAudio.
constexpr std::size_t kMaxPendingCommands = 1024;
// 8 MiB, measured on the file as stored, before decoding.
constexpr std::uintmax_t kMaxMediaFileBytes = 8u << 20;

// What one bank added to events_ and groups_, so that UnloadBank can take out the same entries.
struct LoadedBank {
    std::string file;
    std::vector<EventId> events;
    std::vector<StateGroupId> groups;
};

// Atomic because some calls log before they take mutex_. The pointer is not owned.
std::atomic<KitHooks*> gHooks{nullptr};

KitHooks* Hooks() {
    return gHooks.load(std::memory_order_acquire);
}

// The line is made only when someone listens.
template <typename MakeLine>
void Log(MakeLine makeLine) {
    if (KitHooks* hooks = Hooks()) {
        // Several callers hold mutex_ here, and it is not recursive: a hook that calls back into
        // the kit from Called would deadlock.
        hooks->Called(makeLine());
    }
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

class Kit {
public:
    // Memory is the first stage, so this stops whatever still runs, in reverse order.
    ~Kit() { Stop(Stage::Memory); }

    bool Start(Stage stage) {
        std::lock_guard lock(mutex_);
        const bool ok = StartLocked(stage);
        Log([&] { return std::string("Start ") + StageName(stage) + (ok ? "" : " failed"); });
        return ok;
    }

    void Stop(Stage stage) {
        std::lock_guard lock(mutex_);
        // Later stages hold pointers or references into earlier ones, so they go first: stopping
        // SoundEngine ends Codec and MusicEngine before it.
        for (int s = kStageCount - 1; s >= static_cast<int>(stage); --s) {
            if (started_[s]) {
                StopLocked(static_cast<Stage>(s));
                started_[s] = false;
                Log([&] { return std::string("Stop ") + StageName(static_cast<Stage>(s)); });
            }
        }
    }

    bool IsStarted(Stage stage) {
        std::lock_guard lock(mutex_);
        return started_[static_cast<int>(stage)];
    }

    int OutputSampleRate() {
        std::lock_guard lock(mutex_);
        return device_ ? device_->SampleRate() : 0;
    }

    // The folder is put in front of file names as it is, so it needs its own trailing separator.
    // Starting or stopping Streaming clears it, so set it after that stage has started.
    void SetBankBasePath(std::string_view folder) {
        std::lock_guard lock(mutex_);
        basePath_ = folder;
    }

    bool LoadBank(std::string_view file) {
        std::lock_guard lock(mutex_);
        const bool ok = LoadBankLocked(file);
        Log([&] { return "LoadBank " + std::string(file) + (ok ? "" : " failed"); });
        return ok;
    }

    // The name must be spelled as it was for LoadBank. Commands already queued share ownership of
    // their event, so erasing it from the table does not take it from them.
    bool UnloadBank(std::string_view file) {
        std::lock_guard lock(mutex_);
        Log([&] { return "UnloadBank " + std::string(file); });
        for (auto it = banks_.begin(); it != banks_.end(); ++it) {
            if (it->file == file) {
                for (EventId id : it->events) {
                    events_.erase(id);
                }
                for (StateGroupId group : it->groups) {
                    std::erase(groups_, group);
                }
                banks_.erase(it);
                return true;
            }
        }
        return false;
    }

    bool RegisterGameObject(GameObjectId id, std::string_view name) {
        std::lock_guard lock(mutex_);
        Log([&] { return "RegisterGameObject " + std::to_string(id) + " " + std::string(name); });
        if (!Running()) {
            return false;
        }
        // Registering an id again replaces its name and still succeeds.
        objects_[id] = std::string(name);
        return true;
    }

    bool UnregisterGameObject(GameObjectId id) {
        std::lock_guard lock(mutex_);
        Log([&] { return "UnregisterGameObject " + std::to_string(id); });
        if (!Running() || objects_.erase(id) == 0) {
            return false;
        }
        // What still plays on it stops (its ends are reported as usual).
        if (pending_.size() < kMaxPendingCommands) {
            // The stop goes behind posts already queued for this object, so it reaches the mixer
            // after them.
            Command command;
            command.kind = Command::Kind::StopObject;
            command.object = id;
            pending_.push_back(std::move(command));
        }
        return true;
    }

    // Returns the id at once, but the mixer hears of the event no earlier than the next
    // RenderAudio. An unknown event or object, a full queue or a stopped engine gives
    // kInvalidPlayingId.
    PlayingId PostEvent(EventId event, GameObjectId object, std::uint32_t flags,
                        EventCallback callback, void* cookie) {
        Log([&] { return "PostEvent " + Hex(event) + " " + std::to_string(object); });
        std::lock_guard lock(mutex_);
        if (!Running() || pending_.size() >= kMaxPendingCommands || objects_.count(object) == 0) {
            return kInvalidPlayingId;
        }
        auto found = events_.find(event);
        if (found == events_.end()) {
            return kInvalidPlayingId;
        }
        Command command;
        command.kind = Command::Kind::Post;
        command.event = found->second;
        command.object = object;
        command.playingId = NextPlayingId();
        // With no callback or no flags the registry is left alone, and the mixer is told not to
        // report.
        command.notify = callback != nullptr && flags != 0;
        // Registered before the command is queued, so no notification can come ahead of its
        // callback. If the registry refuses, the event is not played at all.
        if (command.notify && !registry_.Register(command.playingId, flags, callback, cookie)) {
            return kInvalidPlayingId;
        }
        pending_.push_back(std::move(command));
        // The command has been moved from, so the id is read from the queue.
        return pending_.back().playingId;
    }

    // States share the queue with posts and keep their order: a state set before a post is applied
    // before it. The group is not checked against the loaded banks.
    bool SetState(StateGroupId group, StateId state) {
        Log([&] { return "SetState " + Hex(group) + " " + Hex(state); });
        std::lock_guard lock(mutex_);
        if (!Running() || pending_.size() >= kMaxPendingCommands) {
            return false;
        }
        Command command;
        command.kind = Command::Kind::SetState;
        command.group = group;
        command.state = state;
        pending_.push_back(std::move(command));
        return true;
    }

    // Goes straight to the registry: it neither waits for RenderAudio nor for mutex_, which
    // LoadBank holds while it reads and decodes files. No command is sent to the mixer.
    void CancelEventCallback(PlayingId id) {
        Log([&] { return "CancelEventCallback " + std::to_string(id); });
        registry_.Cancel(id);
    }

    // Renders nothing itself; the sound is made in the device's callback. Until this is called,
    // posts, states and stops stay in pending_.
    void RenderAudio() {
        std::lock_guard lock(mutex_);
        if (mixer_ != nullptr && !pending_.empty()) {
            mixer_->Submit(pending_);  // what does not fit waits for the next frame
        }
    }

    std::size_t RegisteredCallbacks() { return registry_.Size(); }

private:
    bool Running() const { return started_[static_cast<int>(Stage::SoundEngine)]; }

    PlayingId NextPlayingId() {
        // 0 means "nothing plays"; 100 is what some callers pass to cancel by
        // mistake (the music's object id), so it never names a real playing.
        do {
            // After 99 comes 101.
            ++lastPlayingId_;
        } while (lastPlayingId_ == kInvalidPlayingId || lastPlayingId_ == 100);
        return lastPlayingId_;
    }

    // Fails for a stage that already runs as well as for one started too early. started_ is set
    // last, so a stage that fails part way does not count as running.
    bool StartLocked(Stage stage) {
        const int index = static_cast<int>(stage);
        if (started_[index]) {
            return false;
        }
        if (KitHooks* hooks = Hooks(); hooks && hooks->FailStart(stage)) {
            return false;
        }
        for (int before = 0; before < index; ++before) {
            if (!started_[before]) {
                return false;
            }
        }
        switch (stage) {
            case Stage::Memory:
                // The pools are reserved here in one go; running out of memory becomes a failed
                // start, not an exception.
                try {
                    pools_ = std::make_unique<MixerPools>();
                } catch (const std::bad_alloc&) {
                    return false;
                }
                break;
            case Stage::Streaming:
                basePath_.clear();
                break;
            case Stage::Device:
                // Hooks installed before this stage starts can supply their own output in place of
                // the real device.
                if (KitHooks* hooks = Hooks()) {
                    device_ = hooks->OpenOutput();
                } else {
                    device_ = OutputDevice::Open();
                }
                if (device_ == nullptr) {
                    return false;
                }
                break;
            case Stage::SoundEngine:
                // The mixer works at the device's rate and keeps references to the pools and the
                // registry, so both must outlive it.
                mixer_ = std::make_unique<Mixer>(device_->SampleRate(), *pools_, registry_);
                device_->Attach(mixer_.get());
                break;
            case Stage::MusicEngine:
                music_ = std::make_unique<MusicEngine>(pools_->music, mixer_->SampleRate());
                // The device may already be rendering, so the pointer changes under its lock, once
                // the engine is fully built.
                device_->Locked([this] { mixer_->AttachMusic(music_.get()); });
                break;
            case Stage::Codec:
                // Vorbis media is refused until this is set; WAV files load without it.
                vorbis_ = true;
                break;
        }
        started_[index] = true;
        return true;
    }

    void StopLocked(Stage stage) {
        switch (stage) {
            case Stage::Codec:
                vorbis_ = false;
                break;
            case Stage::MusicEngine:
                // Detached under the lock before it is destroyed, so that no render can still be
                // using it.
                device_->Locked([this] { mixer_->AttachMusic(nullptr); });
                music_.reset();
                break;
            case Stage::SoundEngine:
                device_->Attach(nullptr);  // no render runs past this point
                // Cleared after rendering has ended, so the mixer cannot report to it meanwhile.
                registry_.Clear();
                // The mixer empties the pools as it goes, so it must be destroyed while they still
                // exist.
                mixer_.reset();
                pending_.clear();
                objects_.clear();
                banks_.clear();
                events_.clear();
                groups_.clear();
                break;
            case Stage::Device:
                device_.reset();
                break;
            case Stage::Streaming:
                basePath_.clear();
                break;
            case Stage::Memory:
                pools_.reset();
                break;
        }
    }

    bool ReadFile(const std::string& gamePath, std::uintmax_t maxBytes, std::string& contents) {
        std::error_code ec;
        // With an error code, a missing file makes the read fail without throwing. The size is
        // checked first to avoid reading a huge file, and again on what was really read.
        const std::uintmax_t size = std::filesystem::file_size(platform::ContentPath(gamePath), ec);
        return !ec && size <= maxBytes && platform::ReadContentFile(gamePath, contents) &&
               contents.size() <= maxBytes;
    }

    // Builds everything in `data` first and touches the kit's tables after the last check, so a
    // failed load leaves them as they were.
    bool LoadBankLocked(std::string_view file) {
        if (!Running() || !started_[static_cast<int>(Stage::Streaming)]) {
            return false;
        }
        if (KitHooks* hooks = Hooks(); hooks && hooks->FailBankLoad(file)) {
            return false;
        }
        for (const LoadedBank& bank : banks_) {
            if (bank.file == file) {
                // Loads are not counted: after two of them, one UnloadBank removes the bank.
                return true;  // already loaded: nothing to do
            }
        }
        std::string text;
        if (!ReadFile(basePath_ + std::string(file), kMaxBankBytes, text)) {
            return false;
        }
        // ReadBank calls this for media, with mutex_ already held. Names are relative to the same
        // base path as the bank.
        const MediaLoader loader = [this](const std::string& name, Media& out) {
            std::string bytes;
            if (!ReadFile(basePath_ + name, kMaxMediaFileBytes, bytes)) {
                return false;
            }
            // The ending decides the decoder and is case-sensitive; any other name is taken as
            // Vorbis.
            if (name.ends_with(".wav")) {
                return DecodeWav(bytes, out);
            }
            return vorbis_ && DecodeVorbis(bytes, out);
        };
        BankData data;
        if (!ReadBank(text, loader, groups_, data)) {
            return false;
        }
        // All ids are checked before the first is added; otherwise a clash would leave half a bank
        // in events_.
        for (const auto& event : data.events) {
            if (events_.count(event->id) != 0) {
                return false;  // another bank owns this event
            }
        }
        LoadedBank loaded{std::string(file), {}, {}};
        for (auto& event : data.events) {
            loaded.events.push_back(event->id);
            events_[event->id] = event;
        }
        for (const StateGroup& group : data.stateGroups) {
            loaded.groups.push_back(group.id);
            groups_.push_back(group.id);
        }
        banks_.push_back(std::move(loaded));
        return true;
    }

    // Guards the members below, except registry_, which CancelEventCallback and
    // RegisteredCallbacks reach without it.
    std::mutex mutex_;
    std::array<bool, kStageCount> started_{};
    std::unique_ptr<MixerPools> pools_;
    std::string basePath_;
    std::unique_ptr<Output> device_;
    CallbackRegistry registry_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<MusicEngine> music_;
    bool vorbis_ = false;
    std::vector<LoadedBank> banks_;
    // Shared with queued commands, which may outlast the bank.
    std::unordered_map<EventId, std::shared_ptr<const Event>> events_;
    std::vector<StateGroupId> groups_;
    std::map<GameObjectId, std::string> objects_;
    // In call order; RenderAudio takes from the front, and what the mixer has no room for stays.
    std::vector<Command> pending_;
    // Not reset by Stop, so a restarted engine goes on counting and does not hand out recent ids
    // again.
    PlayingId lastPlayingId_ = 0;
};

// Built on first use, which the language makes thread-safe, and stopped by its destructor when the
// program exits.
Kit& TheKit() {
    static Kit kit;
    return kit;
}

}  // namespace

const char* StageName(Stage stage) {
    switch (stage) {
        case Stage::Memory:
            return "Memory";
        case Stage::Streaming:
            return "Streaming";
        case Stage::Device:
            return "Device";
        case Stage::SoundEngine:
            return "SoundEngine";
        case Stage::MusicEngine:
            return "MusicEngine";
        case Stage::Codec:
            return "Codec";
    }
    // Reached for a value that is none of the stages.
    return "?";
}

bool Start(Stage stage) {
    return TheKit().Start(stage);
}
// Also stops every later stage that is running.
void Stop(Stage stage) {
    TheKit().Stop(stage);
}
bool IsStarted(Stage stage) {
    return TheKit().IsStarted(stage);
}
int OutputSampleRate() {
    return TheKit().OutputSampleRate();
}
void SetBankBasePath(std::string_view folder) {
    TheKit().SetBankBasePath(folder);
}
bool LoadBank(std::string_view fileName) {
    return TheKit().LoadBank(fileName);
}
bool UnloadBank(std::string_view fileName) {
    return TheKit().UnloadBank(fileName);
}
bool RegisterGameObject(GameObjectId id, std::string_view name) {
    return TheKit().RegisterGameObject(id, name);
}
bool UnregisterGameObject(GameObjectId id) {
    return TheKit().UnregisterGameObject(id);
}
PlayingId PostEvent(EventId event, GameObjectId object, std::uint32_t flags, EventCallback callback,
                    void* cookie) {
    return TheKit().PostEvent(event, object, flags, callback, cookie);
}
bool SetState(StateGroupId group, StateId state) {
    return TheKit().SetState(group, state);
}
void CancelEventCallback(PlayingId playingId) {
    TheKit().CancelEventCallback(playingId);
}
void RenderAudio() {
    TheKit().RenderAudio();
}

std::size_t RegisteredCallbacks() {
    return TheKit().RegisteredCallbacks();
}

// The default hooks fail nothing, log nothing and open the real device, so an implementation
// overrides just what it needs.
bool KitHooks::FailStart(Stage) {
    return false;
}
bool KitHooks::FailBankLoad(std::string_view) {
    return false;
}
void KitHooks::Called(const std::string&) {}
std::unique_ptr<Output> KitHooks::OpenOutput() {
    return OutputDevice::Open();
}

// The caller keeps ownership and must keep the hooks alive while they are set; null removes them.
// The release store pairs with the acquire in Hooks, so other threads see a fully built object.
void SetKitHooks(KitHooks* hooks) {
    gHooks.store(hooks, std::memory_order_release);
}

}  // namespace soundkit
