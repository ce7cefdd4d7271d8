#pragma once
// Test doubles of the sound kit, built on its hooks (KitHooks.h) and linked
// only into tests and benchmarks: make stages and bank loads fail, record
// what the kit was asked to do, and render the mixer by hand instead of
// through the SDL device.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soundkit/SoundKit.h"

namespace soundkit::testing {

// Start(stage) fails (starting nothing) until ClearFaults.
void FailStage(Stage stage);
// LoadBank(fileName) fails until ClearFaults.
void FailBankLoad(std::string_view fileName);
void ClearFaults();

// While on, the kit records each call as one line of text:
//   "Start Memory", "Start Device failed", "Stop Memory",
//   "LoadBank Init.bnk", "LoadBank Quillfen.bnk failed", "UnloadBank Init.bnk",
//   "RegisterGameObject 101 Woodblock", "UnregisterGameObject 101",
//   "PostEvent 0xF29A2210 101", "SetState 0xA5DCD485 0x6E6F9C21",
//   "CancelEventCallback 7".
// Recording is off at start; at most 100000 lines are kept.
void RecordCalls(bool on);
std::vector<std::string> Calls();
void ClearCalls();

// The Device stage opens a manual output at `sampleRate` instead of SDL;
// PullOutput then renders the mixer on the calling thread. Applies to the
// next Start(Stage::Device).
void UseManualOutput(bool on, int sampleRate = 48000);
// False when no manual output is running.
bool PullOutput(float* stereo, int frames);

// The Device stage's first attempt (the default driver) fails, as on a
// machine without a sound card. Applies to the next Start(Stage::Device).
void SimulateMissingDefaultDevice(bool on);
// True when the running device is SDL's "dummy" fallback.
bool DeviceUsedFallback();

// Playing ids whose callbacks are still registered.
inline std::size_t RegisteredCallbacks() {
    return soundkit::RegisteredCallbacks();
}

}  // namespace soundkit::testing
