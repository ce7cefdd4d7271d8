#pragma once
// The sound output: an SDL2 audio device whose callback renders the attached
// mixer, or, for tests, a manual output that renders only when pulled.
#include <SDL.h>

#include <memory>
#include <mutex>

namespace soundkit {

class Mixer;

class OutputDevice {
public:
    struct Options {
        bool manual = false;
        int manualRate = 48000;
        bool simulateMissingDefault = false;  // tests: the default device "fails"
    };
    // Null when no output could be opened. With no driver named, a failing
    // default device falls back to SDL's "dummy" driver (silent, real-time).
    static std::unique_ptr<OutputDevice> Open(const Options& options);
    ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    int SampleRate() const { return rate_; }
    bool UsedFallback() const { return usedFallback_; }

    // Plays the mixer (or silence for null). When Attach returns, any render
    // of a previously attached mixer has finished.
    void Attach(Mixer* mixer);
    // Runs fn while no render can be in progress.
    template <typename Fn>
    void Locked(Fn fn) {
        Lock();
        fn();
        Unlock();
    }

    // Manual output only: renders `frames` stereo frames now.
    bool Pull(float* stereo, int frames);

private:
    OutputDevice() = default;
    bool OpenSdl(const char* driver);
    void CloseSdl();
    void Lock();
    void Unlock();
    static void SdlCallback(void* user, Uint8* stream, int bytes);

    bool manual_ = false;
    bool audioInitialised_ = false;
    bool usedFallback_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    std::mutex manualMutex_;
    Mixer* mixer_ = nullptr;
};

}  // namespace soundkit
