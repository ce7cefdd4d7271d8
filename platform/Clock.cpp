/*
 * Forwards the timing functions to the installed clock source, or to a steady clock built on first
 * use when none is installed. The source is looked up on each call, so a swap takes effect from
 * the next one.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class SteadyClock : public ClockSource {
public:
    uint32_t Milliseconds() override {
        auto since = std::chrono::steady_clock::now() - origin_;
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    // Counts from the steady clock's own epoch, not from origin_, so only differences between
    // readings are meaningful.
    int64_t Counter() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    int64_t CounterFrequency() override { return 1'000'000'000; }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

SteadyClock& Steady() {
    static SteadyClock clock;
    return clock;
}

std::atomic<ClockSource*> gSource{nullptr};

ClockSource& Source() {
    ClockSource* s = gSource.load(std::memory_order_acquire);
    return s ? *s : Steady();
}

}  // namespace

uint32_t MillisecondTime() {
    return Source().Milliseconds();
}
int64_t PerformanceCounter() {
    return Source().Counter();
}
int64_t PerformanceFrequency() {
    return Source().CounterFrequency();
}
void SleepMs(uint32_t ms) {
    Source().Sleep(ms);
}
// Takes no ownership, so the source must stay alive while installed. The release store pairs with
// the acquire load in Source.
void SetClockSource(ClockSource* source) {
    gSource.store(source, std::memory_order_release);
}

}  // namespace platform
