// "Shoot" reads the beat that the music callback advances on its own thread.
// Built for ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/AudioManager.h"
#include "gameplay/Player.h"
#include "input/Behaviours.h"
#include "platform/soundkit/SoundKit.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(ShootBeat, SeesOnlyBeatsTheMusicWroteAndInTheirOrder) {
    testing_support::TestEngine test;
    test.engine.audio = new AudioManager();
    AudioManager& audio = *test.engine.audio;
    auto* player = new Vyk::Player();
    test.engine.player = player;

    // Beats alone, no bar: the callback writes 1, 2, 3, ... so every value
    // the game thread may see is known and they only grow.
    constexpr int kMostBeats = 1 << 30;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    int written = 0;  // the music thread's until it is joined
    std::thread music([&] {
        soundkit::CallbackInfo info;
        info.cookie = &audio;
        while (!stop.load(std::memory_order_relaxed) && written < kMostBeats) {
            AudioManager::MusicCallback(soundkit::kMusicBeat, info);
            ++written;
        }
        done = true;
    });

    // Frames as the game runs them: "Shoot" fires on a beat it has not
    // fired on, then the level copies the beat into the player.
    std::string data = "PRIMARY";
    int shots = 0;
    auto frame = [&] {
        const int before = player->beatCopy;
        player->firedThisBeat = true;
        behaviours::Shoot(nullptr, data);
        const bool fired = !player->firedThisBeat;
        const int copy = audio.beatCount.load();
        EXPECT_GE(copy, before) << "a beat went back";
        EXPECT_LE(copy, kMostBeats) << "a beat nobody wrote";
        if (fired) {
            EXPECT_GT(copy, before) << "a shot without a new beat";
            ++shots;
        }
        player->beatCopy = copy;
    };
    while (shots < 100 && !done.load()) {
        frame();
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    stop = true;
    music.join();

    frame();  // after the last beat: the copy is the last value written
    EXPECT_EQ(player->beatCopy, written);
    const int shotsSoFar = shots;
    frame();  // no new beat, no shot
    EXPECT_EQ(shots, shotsSoFar);
    soundkit::CallbackInfo info;
    info.cookie = &audio;
    AudioManager::MusicCallback(soundkit::kMusicBeat, info);
    frame();
    EXPECT_EQ(shots, shotsSoFar + 1);
    EXPECT_EQ(player->beatCopy, written + 1);
    delete player;
}

}  // namespace
