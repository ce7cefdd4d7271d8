/*
 * Plugs fault injection, call recording and a hand-pulled output into the kit through its hooks.
 * The functions at the end read or write one shared State, and the installed TestHooks consults
 * the same State when the kit asks whether to fail, reports a call or opens its output. OpenOutput
 * chooses between a ManualOutput and a watched SDL device from the settings of that moment, so
 * they must be made before the Device stage starts. A ManualOutput enters itself in State, which
 * is how PullOutput finds it.
 */
#include "platform/soundkit/SoundKitTesting.h"

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "platform/soundkit/KitHooks.h"
#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/OutputDevice.h"

namespace soundkit::testing {
namespace {

constexpr std::size_t kMaxLoggedCalls = 100000;

class ManualOutput;

struct State {
    std::mutex mutex;  // guards everything below
    std::array<bool, kStageCount> failedStages{};
    // The transparent comparator lets FailBankLoad look up a string_view without building a
    // std::string.
    std::set<std::string, std::less<>> failedBanks;
    bool recording = false;
    std::vector<std::string> calls;
    bool manual = false;
    int manualRate = 48000;
    bool missingDefault = false;
    bool fallbackRunning = false;

    // The running manual output (the kit owns it); its own lock, so that a
    // pull never waits for the kit and the output is not deleted under it.
    std::mutex outputMutex;
    ManualOutput* output = nullptr;
};

// Never destroyed: the kit may still report its last calls while statics go.
State& TheState() {
    static State* state = new State();
    return *state;
}

// Renders only when pulled, on the puller's thread.
class ManualOutput final : public Output {
public:
    explicit ManualOutput(int rate) : rate_(rate) {
        std::lock_guard lock(TheState().outputMutex);
        TheState().output = this;
    }
    ~ManualOutput() override {
        std::lock_guard lock(TheState().outputMutex);
        // Clears the entry only if it is still this output's, so one that registered later is not
        // lost.
        if (TheState().output == this) {
            TheState().output = nullptr;
        }
    }

    int SampleRate() const override { return rate_; }
    void Attach(Mixer* mixer) override {
        std::lock_guard lock(mutex_);
        mixer_ = mixer;
    }
    // The same mutex is held by Pull while it renders, so holding the lock keeps the mixer still.
    // It is not recursive: locking from a callback inside a pull would deadlock.
    void Lock() override { mutex_.lock(); }
    void Unlock() override { mutex_.unlock(); }

    void Pull(float* stereo, int frames) {
        std::lock_guard lock(mutex_);
        if (mixer_ != nullptr) {
            mixer_->Render(stereo, frames);
        } else {
            // With no mixer attached a pull still yields defined samples: two floats a frame, so
            // 512 frames clear 1024 floats.
            std::memset(stereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
        }
    }

private:
    const int rate_;
    std::mutex mutex_;
    Mixer* mixer_ = nullptr;
};

// The real SDL device, watched for whether it is the silent fallback.
class WatchedDevice final : public Output {
public:
    explicit WatchedDevice(std::unique_ptr<OutputDevice> device) : device_(std::move(device)) {
        std::lock_guard lock(TheState().mutex);
        TheState().fallbackRunning = device_->UsedFallback();
    }
    ~WatchedDevice() override {
        // Closed before the mutex is taken, so State is not locked meanwhile and the flag drops
        // only once the device is gone.
        device_.reset();
        std::lock_guard lock(TheState().mutex);
        TheState().fallbackRunning = false;
    }

    int SampleRate() const override { return device_->SampleRate(); }
    void Attach(Mixer* mixer) override { device_->Attach(mixer); }
    void Lock() override { device_->Lock(); }
    void Unlock() override { device_->Unlock(); }

private:
    std::unique_ptr<OutputDevice> device_;
};

class TestHooks final : public KitHooks {
public:
    bool FailStart(Stage stage) override {
        std::lock_guard lock(TheState().mutex);
        return TheState().failedStages[static_cast<int>(stage)];
    }
    bool FailBankLoad(std::string_view fileName) override {
        std::lock_guard lock(TheState().mutex);
        return TheState().failedBanks.count(fileName) != 0;
    }
    void Called(const std::string& line) override {
        State& s = TheState();
        std::lock_guard lock(s.mutex);
        // Once the cap is reached, new lines are dropped and the earliest ones stay.
        if (s.recording && s.calls.size() < kMaxLoggedCalls) {
            s.calls.push_back(line);
        }
    }
    std::unique_ptr<Output> OpenOutput() override {
        bool manual = false, missingDefault = false;
        int rate = 0;
        {
            // Copied in a scope of its own because WatchedDevice's constructor takes this same
            // mutex and would deadlock if it were still held below.
            std::lock_guard lock(TheState().mutex);
            manual = TheState().manual;
            rate = TheState().manualRate;
            missingDefault = TheState().missingDefault;
        }
        if (manual) {
            return std::make_unique<ManualOutput>(rate);
        }
        std::unique_ptr<OutputDevice> device = OutputDevice::Open(missingDefault);
        if (device == nullptr) {
            return nullptr;
        }
        return std::make_unique<WatchedDevice>(std::move(device));
    }
};

// Whoever links these doubles gets them in the kit from the start.
TestHooks gHooks;
// The comma expression exists for its side effect during static initialization. It must stay below
// gHooks, since statics in one file are initialized in order.
[[maybe_unused]] const bool gInstalled = (SetKitHooks(&gHooks), true);

}  // namespace

void FailStage(Stage stage) {
    std::lock_guard lock(TheState().mutex);
    TheState().failedStages[static_cast<int>(stage)] = true;
}

void FailBankLoad(std::string_view fileName) {
    std::lock_guard lock(TheState().mutex);
    TheState().failedBanks.insert(std::string(fileName));
}

void ClearFaults() {
    std::lock_guard lock(TheState().mutex);
    TheState().failedStages = {};
    TheState().failedBanks.clear();
}

void RecordCalls(bool on) {
    std::lock_guard lock(TheState().mutex);
    TheState().recording = on;
}

std::vector<std::string> Calls() {
    std::lock_guard lock(TheState().mutex);
    return TheState().calls;
}

void ClearCalls() {
    std::lock_guard lock(TheState().mutex);
    TheState().calls.clear();
}

void UseManualOutput(bool on, int sampleRate) {
    std::lock_guard lock(TheState().mutex);
    TheState().manual = on;
    TheState().manualRate = sampleRate;
}

bool PullOutput(float* stereo, int frames) {
    // Held for the whole render. ~ManualOutput needs it too, so a stop on another thread waits
    // until the pull is over.
    std::lock_guard lock(TheState().outputMutex);
    if (TheState().output == nullptr) {
        return false;
    }
    TheState().output->Pull(stereo, frames);
    return true;
}

void SimulateMissingDefaultDevice(bool on) {
    std::lock_guard lock(TheState().mutex);
    TheState().missingDefault = on;
}

bool DeviceUsedFallback() {
    std::lock_guard lock(TheState().mutex);
    return TheState().fallbackRunning;
}

}  // namespace soundkit::testing
