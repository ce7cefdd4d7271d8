/*
 * Brings the sound kit up in a fixed order and takes it down in reverse, with stagesStarted_
 * recording how far start-up got. Init raises that count, and Term uses it to decide what there is
 * to undo, so a partial start can be cleaned up too. Apart from this, the music callback keeps the
 * beat and bar counters in atomics.
 */
#include "audio/AudioManager.h"

#include <array>

namespace {

// Term compares its count of started stages with the enumerator value of SoundEngine, so that
// stage's place in this list must equal its value.
constexpr std::array<soundkit::Stage, soundkit::kStageCount> kStartOrder = {
    soundkit::Stage::Memory,      soundkit::Stage::Streaming,   soundkit::Stage::Device,
    soundkit::Stage::SoundEngine, soundkit::Stage::MusicEngine, soundkit::Stage::Codec,
};

}  // namespace

AudioManager::~AudioManager() {
    Term();
}

bool AudioManager::Init() {
    // Also refuses a retry after a partial start: Term has to bring the count back to 0 first.
    if (stagesStarted_ != 0) {
        return false;
    }
    for (soundkit::Stage stage : kStartOrder) {
        if (!soundkit::Start(stage)) {
            return false;
        }
        // Counted only after success, so Term never stops the stage that failed. If Device fails,
        // the count is 2 and Term stops Streaming, then Memory.
        ++stagesStarted_;
    }
    // A failed registration only costs that object's sounds.
    for (const SoundObject& object : kSoundObjects) {
        RegisterGameObject(object.id, object.name);
    }
    return true;
}

bool AudioManager::LoadBanks() {
    // Must come before the loads, which pass bare file names.
    soundkit::SetBankBasePath(kBankFolder);
    return soundkit::LoadBank(kInitBank) && soundkit::LoadBank(kGameBank);
}

void AudioManager::Term() {
    if (stagesStarted_ == 0) {
        return;
    }
    // A count of n means places 0 to n - 1 are up, hence the strict comparison: SoundEngine is
    // fourth, so a count of 3 means it did not start.
    const bool soundEngine = stagesStarted_ > static_cast<int>(soundkit::Stage::SoundEngine);
    if (soundEngine) {
        for (const SoundObject& object : kSoundObjects) {
            soundkit::UnregisterGameObject(object.id);
        }
        soundkit::UnloadBank(kGameBank);
        soundkit::UnloadBank(kInitBank);
    }
    while (stagesStarted_ > 0) {
        // Lowered first, so the count becomes the index of the last started stage: 6 turns into 5,
        // which is Codec.
        --stagesStarted_;
        soundkit::Stop(kStartOrder[stagesStarted_]);
    }
}

bool AudioManager::RegisterGameObject(soundkit::GameObjectId id, const char* name) {
    return soundkit::RegisterGameObject(id, name);
}

void AudioManager::MusicCallback(soundkit::CallbackType type, const soundkit::CallbackInfo& info) {
    auto* manager = static_cast<AudioManager*>(info.cookie);
    if (manager == nullptr) {
        return;
    }
    // Only this callback writes the counters, so load-then-store is enough.
    constexpr auto relaxed = std::memory_order_relaxed;
    switch (type) {
        case soundkit::kEndOfEvent:
            manager->beatCount.store(0, relaxed);
            manager->barCount.store(0, relaxed);
            break;
        case soundkit::kMusicBeat:
            manager->beatCount.store(manager->beatCount.load(relaxed) + 1, relaxed);
            break;
        // A bar restarts the beat count, so beats reported after it read 1, 2, 3 and so on until
        // the next bar.
        case soundkit::kMusicBar:
            manager->beatCount.store(0, relaxed);
            manager->barCount.store(manager->barCount.load(relaxed) + 1, relaxed);
            break;
        // Takes one bar back but stops at zero: 3 becomes 2, and 0 stays 0.
        case soundkit::kMusicSyncEntry:
            if (const int bar = manager->barCount.load(relaxed); bar != 0) {
                manager->barCount.store(bar - 1, relaxed);
            }
            break;
        default:
            break;
    }
}
