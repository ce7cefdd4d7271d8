#pragma once
// Elapsed milliseconds on the millisecond clock, with pause, resume and lap.
#include <cstdint>

struct Stopwatch {
    uint8_t paused = 0;
    int start = 0;
    int lap = 0;
    int accumulated = 0;

    Stopwatch();

    void Restart();
    void Pause();
    void Resume();
    int Elapsed() const;
    int Lap();
    int GetLap() const { return lap; }
};
