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

    testing_support::ScratchContent content;
    AudioManager manager;
};

// The music callback as the kit calls it, noting on which thread it runs.
struct WatchedMusic {
    AudioManager* manager = nullptr;
    std::atomic<std::thread::id> gameThread;
    std::atomic<int> calls{0};
    std::atomic<int> onGameThread{0};
};

void WatchedMusicCallback(kit::CallbackType type, const kit::CallbackInfo& info) {
    auto* watch = static_cast<WatchedMusic*>(info.cookie);
    watch->calls.fetch_add(1);
    if (std::this_thread::get_id() == watch->gameThread.load()) {
        watch->onGameThread.fetch_add(1);
    }
    kit::CallbackInfo forwarded = info;
    forwarded.cookie = watch->manager;
    AudioManager::MusicCallback(type, forwarded);
}

TEST_F(AudioThreadTest, BeatsArriveOnTheAudioThreadNeverInsideRenderAudio) {
    WatchedMusic watch;
    watch.manager = &manager;
    watch.gameThread = std::this_thread::get_id();
    kit::SetState(MusicStateGroup, MusicStatePlaying);
    manager.musicPlayingId = kit::PostEvent(EventMusicStart, SoundObjectGameMusic,
                                            kMusicCallbackFlags, &WatchedMusicCallback, &watch);
    ASSERT_NE(manager.musicPlayingId, kit::kInvalidPlayingId);

    // A game loop: the frames render audio and post sounds while the beat
    // moves; every change of the beat must come from the audio thread.
    int changesSeen = 0;
    int last = manager.beatCount.load(std::memory_order_relaxed);
    ASSERT_TRUE(WaitFor([&] {
        kit::RenderAudio();
        kit::PostEvent(EventShot, SoundObjectWoodblock);
        const int now = manager.beatCount.load(std::memory_order_relaxed);
        if (now != last) {
            ++changesSeen;
            last = now;
        }
        return manager.barCount.load(std::memory_order_relaxed) >= 2 && changesSeen >= 4;
    }));
    EXPECT_GT(watch.calls.load(), 0);
    EXPECT_EQ(watch.onGameThread.load(), 0) << "a callback ran inside RenderAudio";

    // The Playing level's shut-down: once Cancel returns nothing moves them.
    kit::CancelEventCallback(manager.musicPlayingId);
    const int callsAtCancel = watch.calls.load();
    manager.beatCount.store(0, std::memory_order_relaxed);
    manager.barCount.store(0, std::memory_order_relaxed);
    kit::PostEvent(EventMusicStop, SoundObjectGameMusic);
    for (int frame = 0; frame < 20; ++frame) {
        kit::RenderAudio();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(watch.calls.load(), callsAtCancel);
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
