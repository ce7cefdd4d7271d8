// "Shoot" reads the beat that the music callback advances on its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/AudioManager.h"
#include "gameplay/Player.h"
#include "input/Behaviours.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(ShootBeat, ReadsTheCounterWhileTheAudioThreadWritesIt) {
    testing_support::TestEngine test;
    test.engine.audio = new AudioManager();
    auto* player = new Vyk::Player();
    test.engine.player = player;
    std::atomic<bool> stop{false};
    std::thread music([&] {
        while (!stop.load()) {
            test.engine.audio->beatCount.fetch_add(1);
        }
    });
    int shots = 0;
    std::string data = "PRIMARY";
    // Until a hundred new beats were seen, however the threads interleave.
    while (shots < 100) {
        player->firedThisBeat = true;
        behaviours::Shoot(nullptr, data);
        shots += player->firedThisBeat ? 0 : 1;
        player->beatCopy = test.engine.audio->beatCount.load();  // as the level copies it
    }
    stop = true;
    music.join();
    delete player;
}

}  // namespace
