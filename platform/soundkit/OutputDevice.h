#pragma once
// The SDL2 audio device: its callback renders the attached mixer in buffers
// of kCallbackFrames whatever the device prefers (SDL buffers and converts),
// so music notifications keep their timing on every sound server.
#include <SDL.h>

#include <memory>

#include "platform/soundkit/Output.h"

namespace soundkit {

class OutputDevice final : public Output {
public:
    static constexpr int kCallbackFrames = 512;

    // Null when no output could be opened. With no driver named, SDL's own
    // choice is tried quietly and, when it fails (no sound card), SDL's
    // silent "dummy" driver, which still keeps real time. A named driver
    // that fails is a failure. skipDefault goes straight to the fallback, as
    // on a machine whose default device fails.
    static std::unique_ptr<OutputDevice> Open(bool skipDefault = false);
    ~OutputDevice() override;
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    int SampleRate() const override { return rate_; }
    void Attach(Mixer* mixer) override;
    void Lock() override;
    void Unlock() override;
    bool UsedFallback() const { return usedFallback_; }

private:
    OutputDevice() = default;
    bool OpenSdl(const char* driver);
    void CloseSdl();
    static void SdlCallback(void* user, Uint8* stream, int bytes);

    bool audioInitialised_ = false;
    bool usedFallback_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    Mixer* mixer_ = nullptr;
};

}  // namespace soundkit
