#pragma once
// What the game plays, read back from the file that SDL's disk audio driver
// writes: 32-bit float stereo frames as the sound kit renders them, appended
// as they are played, so the file's length is the sound's own clock.
//
// While a GameSound lives, games started by this process send their sound to
// its file (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE); the variables are put
// back and the file removed when it goes.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

class GameSound {
public:
    GameSound();
    ~GameSound();
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // Frames written so far.
    long Frames() const;
    // Waits until `frames` have been written; false when the time ran out.
    bool WaitForFrames(long frames, std::chrono::milliseconds timeout) const;
    // The loudest sample (absolute) of the frames from `from` up to `to`.
    float Peak(long from, long to) const;

    // A tenth of a second of frames at the kit's rate.
    static constexpr long kTenthOfASecond = 4800;

private:
    std::filesystem::path file_;
    std::optional<std::string> previousDriver_, previousFile_;
};

}  // namespace e2e
