#include "platform/soundkit/OutputDevice.h"

#include <cstring>

#include "platform/soundkit/Mixer.h"

namespace soundkit {

std::unique_ptr<OutputDevice> OutputDevice::Open(const Options& options) {
    std::unique_ptr<OutputDevice> out(new OutputDevice());
    if (options.manual) {
        out->manual_ = true;
        out->rate_ = options.manualRate;
        return out;
    }
    const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const bool driverNamed = named != nullptr && *named != '\0';
    if (!options.simulateMissingDefault && out->OpenSdl(nullptr)) {
        return out;
    }
    out->CloseSdl();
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
    want.samples = 512;
    want.callback = &OutputDevice::SdlCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The mixer runs at whatever rate the device prefers; SDL converts the
    // sample format and channel count when it must.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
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
    if (manual_) {
        manualMutex_.lock();
    } else if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
}

void OutputDevice::Unlock() {
    if (manual_) {
        manualMutex_.unlock();
    } else if (device_ != 0) {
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

bool OutputDevice::Pull(float* stereo, int frames) {
    if (!manual_) {
        return false;
    }
    std::lock_guard lock(manualMutex_);
    if (mixer_ != nullptr) {
        mixer_->Render(stereo, frames);
    } else {
        std::memset(stereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    }
    return true;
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
