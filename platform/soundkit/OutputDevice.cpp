#include "platform/soundkit/OutputDevice.h"

#include <cstring>
#include <optional>

#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/QuietAlsa.h"

namespace soundkit {

std::unique_ptr<OutputDevice> OutputDevice::Open(bool skipDefault) {
    std::unique_ptr<OutputDevice> out(new OutputDevice());
    const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const bool driverNamed = named != nullptr && *named != '\0';
    if (!skipDefault) {
        // Without a sound card ALSA explains at length on standard error why
        // it cannot open one; unless the player chose the driver, the silent
        // output follows and there is nothing to explain.
        std::optional<QuietAlsa> quiet;
        if (!driverNamed) {
            quiet.emplace();
        }
        if (out->OpenSdl(nullptr)) {
            return out;
        }
        out->CloseSdl();
    }
    // A player without a sound card still gets the game and its beat.
    if (!driverNamed && out->OpenSdl("dummy")) {
        out->usedFallback_ = true;
        return out;
    }
    out->CloseSdl();
    return nullptr;
}

OutputDevice::~OutputDevice() {
    Attach(nullptr);
    CloseSdl();
}

bool OutputDevice::OpenSdl(const char* driver) {
    if (SDL_AudioInit(driver) != 0) {
        return false;
    }
    audioInitialised_ = true;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kCallbackFrames;
    want.callback = &OutputDevice::SdlCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The mixer runs at whatever rate the device prefers. The buffer size is
    // not negotiable: a device that wants larger buffers gets them from SDL's
    // own queue, and the callback still renders 512 frames at a time.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0 || have.freq < Mixer::kMinRate || have.freq > Mixer::kMaxRate) {
        return false;
    }
    rate_ = have.freq;
    return true;
}

void OutputDevice::CloseSdl() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (audioInitialised_) {
        SDL_AudioQuit();
        audioInitialised_ = false;
    }
}

void OutputDevice::Lock() {
    if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
}

void OutputDevice::Unlock() {
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

void OutputDevice::Attach(Mixer* mixer) {
    if (mixer == nullptr && device_ != 0) {
        SDL_PauseAudioDevice(device_, 1);
    }
    Locked([&] { mixer_ = mixer; });
    if (mixer != nullptr && device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
    }
}

void OutputDevice::SdlCallback(void* user, Uint8* stream, int bytes) {
    // SDL holds the device lock around this call.
    auto* self = static_cast<OutputDevice*>(user);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (self->mixer_ != nullptr) {
        self->mixer_->Render(reinterpret_cast<float*>(stream), frames);
    } else {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
    }
}

}  // namespace soundkit
