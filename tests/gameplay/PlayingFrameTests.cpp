// One whole running frame of the Playing level, as the main loop runs it: the
// input stage's behaviours, then the beat copy, the wave manager, the minions
// let in, the player, the enemies, the items and health bars and the physics
// step. Each step leaves a mark that only the right order gives.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioManager.h"
#include "core/Transform.h"
#include "gameplay/HealthBar.h"
#include "graphics/AnimationInstance.h"
#include "input/InputDevices.h"
#include "platform/InputState.h"
#include "platform/Random.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

constexpr uint32_t kWindowId = 7;
constexpr int kSpaceKey = 57;  // bound to "Shoot"

class PlayingFrame : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        platform::ResetLiveInput();
        // Devices that read the live input as the focused game window's.
        InputDevices& devices = *engine().inputDevices;
        devices.window = engine().window;
        devices.windowId = kWindowId;
        platform::LiveInput().focusWindowId = kWindowId;
    }
    void TearDown() override {
        platform::ResetLiveInput();
        platform::SetRandomScript({});
    }
};

TEST_F(PlayingFrame, EveryStepSeesWhatTheStepsBeforeItDidAndNothingOfTheStepsAfter) {
    StartGame();
    playing().waveManager.state = WaveState::Won;
    PlacePlayer(512, 384);
    clock.Advance(20);
    RunFrame(engine());  // a quiet frame: the player takes its look and its aim
    ASSERT_GT(player().aim.LengthSquared(), 0.0f);
    ASSERT_TRUE(player().bullets.empty());

    // The frame under test. The music has moved on a beat since the last copy.
    SetBeat(5);
    player().beatCopy = 4;
    platform::LiveInput().keys[kSpaceKey] = 0x80;
    // The last physics step left the player more damage than it has health:
    // its step this frame starts its death.
    player().hp = 40;
    player().damageTaken = 50;
    // The wave manager sets a wave up and opens it with one enemy.
    playing().waveManager.Reset();
    playing().waveManager.state = WaveState::NextWave;
    // A minion waits to enter.
    playing().SpawnMinion(300, 600, 0);
    auto* minion = static_cast<Vyk::Enemy*>(playing().pendingSpawns.at(0));
    // An enemy that would chase the player.
    Vyk::Enemy* walker = SpawnEnemy(1, 800, 650);
    Animate(walker, 5000);
    Physics(walker)->xVelocity = 3;
    // A dead enemy, gone at once (no animation to wait for), 50 to the
    // player's right: its item drops within homing reach.
    Vyk::Enemy* doomed = SpawnEnemy(1, 562, 384);
    delete Graphics(doomed)->animation;
    Graphics(doomed)->animation = nullptr;
    doomed->hp = 0;

    // Draws, in the order the frame makes them: the wave's choice of type
    // (two types unlocked), the new enemy's step phase, its spawn point; the
    // drop roll and the item's colour. Each notes the player's beat copy.
    std::deque<int> draws = {0, 0, 0, 800, 500, 0, 0};
    std::vector<int> copySeen;
    platform::SetRandomScript([&] {
        copySeen.push_back(player().beatCopy);
        int v = 0;
        if (!draws.empty()) {
            v = draws.front();
            draws.pop_front();
        }
        return v;
    });

    clock.Advance(20);
    RunFrame(engine());
    platform::SetRandomScript({});

    // Input stage, then the beat copy.
    EXPECT_EQ(player().bullets.size(), 1u)
        << "\"Shoot\" fires from the input stage, against the copy of the last frame's beat";
    EXPECT_EQ(player().beatCopy, 5);

    // The beat copy, then the wave manager.
    ASSERT_FALSE(copySeen.empty()) << "the wave manager spawned nothing";
    EXPECT_EQ(std::count(copySeen.begin(), copySeen.end(), 4), 0)
        << "the wave manager ran before the beat was copied into the player";

    // The wave manager, then the minions let in: the wave's new enemy is
    // listed before the minion.
    auto& enemies = engine().enemies;
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(enemies[0], walker);
    EXPECT_NE(enemies[1], minion) << "minions were let in before the wave manager spawned";
    EXPECT_EQ(enemies[2], minion) << "minions were let in before the wave manager spawned";

    // The minions let in, then the player: its death hid every live enemy,
    // the minion among them.
    ASSERT_EQ(Sequence(engine().player), "Death");
    EXPECT_TRUE(Graphics(minion)->IsDisabled())
        << "the minion was let in after the player's step: its death did not hide it";

    // The player, then the enemies: they stand still for a dying player.
    EXPECT_EQ(Physics(walker)->xVelocity, 0.0f) << "the enemies stepped before the player died";
    EXPECT_EQ(Physics(walker)->yVelocity, 0.0f) << "the enemies stepped before the player died";

    // The enemies, then the items: the item the dead enemy dropped was
    // updated in the same frame and homes on the player.
    ASSERT_EQ(engine().items.size(), 1u) << "the dead enemy dropped nothing";
    Vyk::Object::GameObject* item = engine().items[0];
    EXPECT_EQ(Physics(item)->xVelocity, -8.0f) << "the items stepped before the enemies";
    EXPECT_EQ(Physics(item)->yVelocity, 0.0f);

    // The player, then the health bar: it shows the health of -10 the
    // player's step left (image 0), not the 40 it had (image 7).
    EXPECT_EQ(Graphics(playing().healthBar)->textureName, "HUD_leaves_0.png")
        << "the health bar was updated before the player's step";

    // The items, then the physics step: it moved by the velocity just given.
    EXPECT_EQ(item->GetTransform()->xPosition, 554.0f)
        << "the physics step ran before the items got their velocities";
    EXPECT_EQ(item->GetTransform()->yPosition, 384.0f);
}

}  // namespace
