#include "core/Stopwatch.h"

#include "platform/Clock.h"

namespace {
// The clock is a wrapping 32-bit tick; all arithmetic is done modulo 2^32 so
// a wrap between two readings still gives the right difference.
int Now() {
    return static_cast<int>(platform::MillisecondTime());
}
int Add(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int Sub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

Stopwatch::Stopwatch() {
    platform::RaiseTimerResolution();
}

void Stopwatch::Restart() {
    start = Now();
    accumulated = 0;
}

void Stopwatch::Pause() {
    accumulated = Add(accumulated, Sub(Now(), start));
    start = Now();
    paused = 1;
}

void Stopwatch::Resume() {
    // Resuming a running stopwatch would drop the time since its start.
    if (!paused) {
        return;
    }
    start = Now();
    paused = 0;
}

int Stopwatch::Elapsed() const {
    return Sub(Add(Now(), accumulated), start);
}

int Stopwatch::Lap() {
    lap = Elapsed();
    return lap;
}
