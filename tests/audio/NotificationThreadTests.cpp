// The beat as the game sees it: the real SDL output (the dummy driver in
// tests) calls the music callback on its own thread while the game thread
// reads the counters, cancels and shuts down. Built for ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "platform/soundkit/SoundKit.h"
#include "platform/soundkit/SoundKitTesting.h"
#include "tests/support/TestContent.h"

namespace {

namespace kit = soundkit;
using namespace std::chrono_literals;

// Waits for a condition the audio thread brings about; the generous limit
// only keeps a broken build from hanging (the music gives 8 beats a second).
bool WaitFor(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class AudioThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::testing::UseManualOutput(false);
        content.CopyFromRepository("Assets/Audio");
        ASSERT_TRUE(manager.Init());
        ASSERT_TRUE(manager.LoadBanks());
        ASSERT_GT(kit::OutputSampleRate(), 0);
    }
    void TearDown() override { manager.Term(); }

    void StartMusic() {
        kit::SetState(MusicStateGroup, MusicStatePlaying);
        manager.musicPlayingId =
            kit::PostEvent(EventMusicStart, SoundObjectGameMusic, kMusicCallbackFlags,
                           &AudioManager::MusicCallback, &manager);
        ASSERT_NE(manager.musicPlayingId, kit::kInvalidPlayingId);
    }

    testing_support::ScratchContent content;
    AudioManager manager;
};

TEST_F(AudioThreadTest, BeatsArriveBetweenFramesAndStopWhenCancelled) {
    StartMusic();
    // A game loop: the beat changes between frames, never inside RenderAudio.
    int changesSeen = 0;
    int last = manager.beatCount.load(std::memory_order_relaxed);
    ASSERT_TRUE(WaitFor([&] {
        const int before = manager.beatCount.load(std::memory_order_relaxed);
        kit::RenderAudio();
        kit::PostEvent(EventShot, SoundObjectWoodblock);
        if (before != last) {
            ++changesSeen;
            last = before;
        }
        return manager.barCount.load(std::memory_order_relaxed) >= 2 && changesSeen >= 4;
    }));

    // The Playing level's shut-down: once Cancel returns nothing moves them.
    kit::CancelEventCallback(manager.musicPlayingId);
    manager.beatCount.store(0, std::memory_order_relaxed);
    manager.barCount.store(0, std::memory_order_relaxed);
    kit::PostEvent(EventMusicStop, SoundObjectGameMusic);
    for (int frame = 0; frame < 20; ++frame) {
        kit::RenderAudio();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(manager.beatCount.load(std::memory_order_relaxed), 0);
    EXPECT_EQ(manager.barCount.load(std::memory_order_relaxed), 0);
}

std::atomic<int> gCalls{0};

void CountingCallback(kit::CallbackType, const kit::CallbackInfo&) {
    gCalls.fetch_add(1, std::memory_order_relaxed);
}

TEST_F(AudioThreadTest, NothingCallsBackAfterTerm) {
    gCalls = 0;
    kit::PostEvent(EventMusicStart, SoundObjectGameMusic, kMusicCallbackFlags, &CountingCallback,
                   nullptr);
    kit::RenderAudio();
    ASSERT_TRUE(WaitFor([] { return gCalls.load() >= 5; }));
    manager.Term();
    const int atTerm = gCalls.load();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(gCalls.load(), atTerm);
}

}  // namespace
