// How late the game sees the music's beat: from the output sample at which a
// beat begins to the frame in which the game first reads the new beat count.
//
// The game runs its real frames in the Playing level (window, drawing, the
// present paced to 60 Hz, the game's banks and music). The sound kit's output
// is a manual one, pulled by a thread of this benchmark as a real-time output
// device would take it: 512-frame buffers at 48 kHz, each rendered once all
// of its samples are due (sample n is due n / 48000 s after the output
// started). Each buffer is rendered in slices of 4 frames, so the sample at
// which the count changes is known to within 4 samples (taken as the slice's
// first, the earlier bound).
//
// The frame's read is taken at the frame's start, or at the moment the beat
// reached the count when that came during the frame but before its update
// read it; the read itself follows within the frame's input stage.
//
// Goal: at most one buffer (10.7 ms) plus one frame (16.7 ms).
//   delivery_ms: from the beat's sample to the count changing (the buffer).
//   read_ms:     from the beat's sample to the frame reading it (the figure).
//   frame_ms:    the frames' length, present and pacing included.
//   over_goal:   beats read later than the goal; skipped_beats: beats no
//                frame saw (two within one frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "audio/AudioManager.h"
#include "bench/support/Measures.h"
#include "gameplay/Player.h"
#include "platform/Files.h"
#include "platform/soundkit/SoundKitTesting.h"
#include "tests/support/GameInProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 48000;
constexpr int kBufferFrames = 512;
constexpr int kSliceFrames = 4;
constexpr int kBeats = 300;
constexpr auto kWarmUp = std::chrono::seconds(2);

// A beat as the output rendered it.
struct Beat {
    int value;               // the new count
    long long sample;        // on the output's timeline
    Clock::time_point due;   // when that sample was due
    Clock::time_point seen;  // when the count changed
    bool read = false;
};

// Pulls the kit's output as a real-time device would, noting every change
// of the beat count.
class PacedOutput {
public:
    explicit PacedOutput(const std::atomic<int>& beatCount) : beatCount_(beatCount) {
        start_ = Clock::now();
        thread_ = std::thread([this] { Run(); });
    }
    ~PacedOutput() {
        stop_ = true;
        thread_.join();
    }
    // The latest change to `value`, marked read, unless it was read before.
    std::optional<Beat> Read(int value) {
        std::lock_guard lock(mutex_);
        for (auto it = beats_.rbegin(); it != beats_.rend(); ++it) {
            if (it->value == value) {
                if (it->read) {
                    return std::nullopt;
                }
                it->read = true;
                return *it;
            }
        }
        return std::nullopt;
    }
    std::vector<Beat> Beats() {
        std::lock_guard lock(mutex_);
        return beats_;
    }

private:
    Clock::time_point Due(long long sample) const {
        return start_ + std::chrono::nanoseconds(sample * 1'000'000'000LL / kRate);
    }
    void Run() {
        std::vector<float> slice(2 * kSliceFrames);
        int last = beatCount_.load();
        for (long long buffer = 0; !stop_; ++buffer) {
            const long long first = buffer * kBufferFrames;
            std::this_thread::sleep_until(Due(first + kBufferFrames));
            for (int at = 0; at < kBufferFrames; at += kSliceFrames) {
                soundkit::testing::PullOutput(slice.data(), kSliceFrames);
                const int now = beatCount_.load();
                if (now != last) {
                    std::lock_guard lock(mutex_);
                    // Bounded: the benchmark stops after a few hundred beats.
                    beats_.push_back({now, first + at, Due(first + at), Clock::now()});
                    last = now;
                }
            }
        }
    }

    const std::atomic<int>& beatCount_;
    Clock::time_point start_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;  // guards beats_
    std::vector<Beat> beats_;
    std::thread thread_;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BeatToFrameLatency(benchmark::State& state) {
    platform::SetContentRoot(QUILLFEN_SOURCE_DIR);
    testing_support::GameInProcess game(true);
    if (!game.Started() || !game.Enter(LevelIndex::Playing)) {
        state.SkipWithError("the game did not start (needs an X display)");
        return;
    }
    std::vector<double> read, delivery, frameMs;
    int frames = 0;
    long skipped = 0;
    for (auto _ : state) {
        PacedOutput output(game.engine.audio->beatCount);
        // The level's first frames (the music starting, the first draws)
        // are not what a beat in play waits for.
        const Clock::time_point warm = Clock::now() + kWarmUp;
        while (Clock::now() < warm && game.engine.nextLevel == LevelIndex::Playing) {
            game.player()->hp = 100.0f;
            RunFrame(game.engine);
        }
        output.Read(game.engine.audio->beatCount.load());
        int lastRead = game.player()->beatCopy;
        while (static_cast<int>(read.size()) < kBeats &&
               game.engine.nextLevel == LevelIndex::Playing) {
            game.player()->hp = 100.0f;  // a long enough game, whatever the enemies do
            const Clock::time_point frameStart = Clock::now();
            RunFrame(game.engine);
            ++frames;
            frameMs.push_back(Ms(Clock::now() - frameStart));
            const int copy = game.player()->beatCopy;
            if (copy == lastRead) {
                continue;
            }
            lastRead = copy;
            if (std::optional<Beat> beat = output.Read(copy)) {
                read.push_back(Ms(std::max(frameStart, beat->seen) - beat->due));
                delivery.push_back(Ms(beat->seen - beat->due));
            }
        }
        // Beats the game never saw: two within one frame.
        const std::vector<Beat> beats = output.Beats();
        auto first = std::find_if(beats.begin(), beats.end(), [](const Beat& b) { return b.read; });
        auto last =
            std::find_if(beats.rbegin(), beats.rend(), [](const Beat& b) { return b.read; });
        skipped = first == beats.end()
                      ? 0
                      : std::count_if(first, last.base(), [](const Beat& b) { return !b.read; });
    }
    const double goal = 1000.0 * kBufferFrames / kRate + 1000.0 / 60.0;
    state.counters["over_goal"] = static_cast<double>(
        std::count_if(read.begin(), read.end(), [&](double ms) { return ms > goal; }));
    state.counters["skipped_beats"] = static_cast<double>(skipped);
    state.counters["beats"] = static_cast<double>(read.size());
    state.counters["frames"] = frames;
    bench_support::Report(state, "read_ms", read);
    bench_support::Report(state, "delivery_ms", delivery);
    bench_support::Report(state, "frame_ms", frameMs);
    state.counters["goal_ms"] = goal;
}
BENCHMARK(BeatToFrameLatency)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
