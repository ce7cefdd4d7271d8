/*
 * Stores performance counter readings and divides their difference by the counter frequency to get
 * seconds.
 */
#pragma once
// Elapsed seconds on the high-resolution counter.
#include <cstdint>

#include "platform/Clock.h"

struct Timer {
    int64_t start = 0;
    int64_t stop = 0;
    int64_t frequency = 1;

    Timer() { Reset(); }

    void Reset() {
        frequency = platform::PerformanceFrequency();
        start = platform::PerformanceCounter();
        stop = platform::PerformanceCounter();
    }
    void Start() { start = platform::PerformanceCounter(); }
    void Stop() { stop = platform::PerformanceCounter(); }

    double GetSeconds() const {
        // Call Start, then Stop, before reading this. The casts keep fractions: 25 ticks at
        // frequency 10 give 2.5, not 2.
        return static_cast<long double>(stop - start) / static_cast<long double>(frequency);
    }
    double GetSecondsSinceStart() const {
        // Reads the counter afresh and ignores stop.
        return static_cast<long double>(platform::PerformanceCounter() - start) /
               static_cast<long double>(frequency);
    }
};
