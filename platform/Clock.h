#pragma once
// Millisecond time and the high-resolution counter the game measures with.
// Both come from std::chrono::steady_clock unless a test installs its own
// clock source.
#include <cstdint>

namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint32_t Milliseconds() = 0;
    virtual int64_t Counter() = 0;
    virtual int64_t CounterFrequency() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

// A clock that only moves when told to; Sleep advances it.
class ManualClock : public ClockSource {
public:
    uint32_t Milliseconds() override { return ms; }
    int64_t Counter() override { return counter; }
    int64_t CounterFrequency() override { return kFrequency; }
    void Sleep(uint32_t sleepMs) override { Advance(sleepMs); }

    void Advance(uint32_t byMs) {
        ms += byMs;
        counter += static_cast<int64_t>(byMs) * (kFrequency / 1000);
    }
    void AdvanceSeconds(double seconds) {
        counter += static_cast<int64_t>(seconds * kFrequency);
        ms += static_cast<uint32_t>(seconds * 1000.0);
    }

    static constexpr int64_t kFrequency = 1'000'000;
    uint32_t ms = 0;
    int64_t counter = 0;
};

// Milliseconds since start-up; wraps after about 49 days like any 32-bit tick.
uint32_t MillisecondTime();
int64_t PerformanceCounter();
int64_t PerformanceFrequency();
void SleepMs(uint32_t ms);

// The game raises the timer resolution before timing; here every clock is
// already fine-grained, so this does nothing.
inline void RaiseTimerResolution() {}

// Installs a clock for tests; nullptr puts the real clock back.
void SetClockSource(ClockSource* source);

}  // namespace platform
