#pragma once
// Placeholder until the sound kit lands: it cannot start, so the game ends
// before its first level.
#include <atomic>

class AudioManager {
public:
    bool Init() { return false; }
    bool LoadBanks() { return false; }
    void Term() {}
    static void RenderAudio() {}

    std::atomic<int> beatCount{0};
    std::atomic<int> barCount{0};
};
