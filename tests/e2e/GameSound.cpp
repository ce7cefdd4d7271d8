/*
 * Points SDL's audio settings in this process's own environment at a raw file, then measures what
 * lands there. A GameProcess copies the environment when constructed, so a GameSound has to exist
 * before the game starts. The file's size serves for waiting; its samples are read only to find a
 * peak.
 */
#include "tests/e2e/GameSound.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// Two channels of 4 bytes each: 8 bytes a frame.
constexpr long kBytesPerFrame = 2 * sizeof(float);

std::optional<std::string> Get(const char* name) {
    // Copied into a string, since a later setenv may invalidate the pointer getenv returned.
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void PutBack(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

}  // namespace

GameSound::GameSound()
    : file_(std::filesystem::temp_directory_path() /
            ("quillfen-sound-" + std::to_string(getpid()) + ".raw")),
      previousDriver_(Get("SDL_AUDIODRIVER")),
      previousFile_(Get("SDL_DISKAUDIOFILE")) {
    // A leftover file under the same process id would count as frames already played.
    std::filesystem::remove(file_);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
}

GameSound::~GameSound() {
    PutBack("SDL_AUDIODRIVER", previousDriver_);
    PutBack("SDL_DISKAUDIOFILE", previousFile_);
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

long GameSound::Frames() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file_, error);
    // No file yet counts as 0 frames; a frame half written is dropped, so 20 bytes give 2.
    return error ? 0 : static_cast<long>(bytes) / kBytesPerFrame;
}

bool GameSound::WaitForFrames(long frames, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Frames() < frames) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

float GameSound::Peak(long from, long to) const {
    std::ifstream in(file_, std::ios::binary);
    if (!in || to <= from) {
        return 0.0f;
    }
    in.seekg(from * kBytesPerFrame);
    std::vector<float> samples(static_cast<size_t>(to - from) * 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    // The file may end before `to`: only whole samples that arrived count, and with none the peak
    // stays 0.
    samples.resize(static_cast<size_t>(in.gcount()) / sizeof(float));
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

}  // namespace e2e
