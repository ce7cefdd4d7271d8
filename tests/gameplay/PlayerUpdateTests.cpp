// The player's frame: fixed steps, regeneration and its "HP" sends, damage,
// the blink after a hit and of a new player, immunity, death (with and
// without a "Death" sequence) and its bounded fireworks, PlayPoop, and what
// goes with the player when it is destroyed.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioEvents.h"
#include "graphics/LightParams.h"
#include "network/NetworkClient.h"
#include "network/NetworkManager.h"
#include "tests/gameplay/PlayerFixture.h"
#include "tests/network/NetTestSupport.h"

namespace {

using namespace gameplay_test;

class PlayerUpdate : public PlayerFixture {
protected:
    // Counts steps exactly: each one adds 1/1024 to the accumulator.
    void CountSteps() {
        player->hp = 50.0f;
        player->regenPerStep = 1.0f / 1024.0f;
        player->regenAccumulator = 0.0f;
    }
    int StepsCounted() const { return static_cast<int>(player->regenAccumulator * 1024.0f); }

    const std::string kClap = "PostEvent 0xE1A595D8 103";
    const std::string kDeathState = "SetState 0xA5DCD485 0xF7DA68A5";
    const std::string kGong = "PostEvent 0x0A01A9F9 106";
};

TEST_F(PlayerUpdate, FrameTimeBecomesFixedStepsCappedAtAQuarterSecond) {
    struct Case {
        int64_t microseconds;
        int steps;
    };
    // Times since the previous update, in order: a long stall, single steps,
    // time left over carried to the next frame.
    const Case frames[] = {
        {600000, 15}, {16667, 1}, {10000, 0}, {7000, 1}, {33333, 2}, {16000, 0}, {700, 1},
    };
    CountSteps();
    for (const Case& f : frames) {
        const int before = StepsCounted();
        clock.counter += f.microseconds;
        player->Update();
        EXPECT_EQ(StepsCounted() - before, f.steps) << f.microseconds << " us";
    }
}

TEST_F(PlayerUpdate, APlayerMissingAComponentNeverStepsButKeepsTheTime) {
    CountSteps();
    Vyk::Component* input = player->GetComponent("input");
    player->components.erase("input");
    clock.counter += 16667 * 3;
    player->Update();
    EXPECT_EQ(StepsCounted(), 0);
    EXPECT_NEAR(player->fixedStep.accumulator, 3.0f / 60.0f, 1e-5f);
    player->components["input"] = input;
    player->Update();
    EXPECT_EQ(StepsCounted(), 3);
}

TEST_F(PlayerUpdate, RegenerationCadenceAndItsHPSends) {
    platform::net::TestNetwork network;
    const net_test::Endpoint hostAt = net_test::At("10.0.0.1", 8001);
    net_test::Probe host(network, hostAt);
    auto* manager = new NetworkManager();
    test.engine.network = manager;
    PeerConfig config;
    config.ownAddress = "10.0.0.2";
    config.firstSequence = 1;
    config.receiveTimeoutMs = 0;
    manager->client = new NetworkClient(network.Open(net_test::At("10.0.0.2", 8002)), config,
                                        hostAt.port, manager);
    manager->mode = NetworkMode::Client;
    ASSERT_TRUE(manager->client->peer.SetPeerAddress(hostAt.port, "10.0.0.1"));

    struct Case {
        float perStep;
        int steps;
        std::vector<int> pointsAt;  // steps at which a whole point comes back
    };
    const Case cases[] = {
        // Single-precision sums: 100 x 0.01 falls just short of 1.
        {0.01f, 205, {101, 201}},
        {0.4f, 14, {3, 5, 8, 10, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perStep);
        player->hp = 50.0f;
        player->regenAccumulator = 0.0f;
        player->regenPerStep = c.perStep;
        std::vector<int> points;
        for (int step = 1; step <= c.steps; ++step) {
            const float before = player->hp;
            Steps(1);
            if (player->hp != before) {
                EXPECT_EQ(player->hp, before + 1.0f);
                points.push_back(step);
            }
        }
        EXPECT_EQ(points, c.pointsAt);

        // One reliable "HP" message per point, carrying the new health.
        ASSERT_TRUE(manager->client->peer.PumpOutgoing());
        std::vector<float> sent;
        for (auto& datagram : host.Drain()) {
            for (Message& m : datagram) {
                if (m.GetName() == "HP") {
                    EXPECT_EQ(m.GetKind(), MessageKind::ReliableData);
                    sent.push_back(m.ReadFloat().value_or(-1.0f));
                }
            }
        }
        std::vector<float> expected;
        for (size_t i = 0; i < c.pointsAt.size(); ++i) {
            expected.push_back(51.0f + static_cast<float>(i));
        }
        EXPECT_EQ(sent, expected);
    }

    // Full health is held at 100 and sends nothing.
    player->hp = 100.5f;
    Steps(1);
    EXPECT_EQ(player->hp, 100.0f);
    manager->client->peer.PumpOutgoing();
    EXPECT_TRUE(host.Drain().empty());
}

TEST_F(PlayerUpdate, AHitCostsHealthASlotAClapAndTheLight) {
    player->firstSlot = PowerUpColour::Blue;
    player->secondSlot = PowerUpColour::Red;
    InitLightParams();
    player->damageTaken = 30.0f;
    Steps(1);
    EXPECT_EQ(player->hp, 70.0f);
    EXPECT_EQ(player->damageTaken, 0.0f);
    EXPECT_EQ(player->firstSlot, PowerUpColour::Blue);
    EXPECT_EQ(player->secondSlot, PowerUpColour::None);
    EXPECT_EQ(SoundCalls(), std::vector<std::string>{kClap});
    EXPECT_EQ(gLightParams.diffuseColor[0], 0.5f);
    EXPECT_EQ(gLightParams.diffuseColor[1], 0.4f);

    // A step without damage leaves all of that alone.
    soundkit::testing::ClearCalls();
    Steps(1);
    EXPECT_TRUE(SoundCalls().empty());
    EXPECT_EQ(player->firstSlot, PowerUpColour::Blue);
}

TEST_F(PlayerUpdate, BlinkOneStepInFourForEightHundredMillisecondsThenImmunityEnds) {
    // After a hit, and for a player just made: both start the blink clock.
    for (bool newPlayer : {false, true}) {
        SCOPED_TRACE(newPlayer ? "a new player" : "after a hit");
        Vyk::Player* blinking = player;
        if (newPlayer) {
            blinking = dynamic_cast<Vyk::Player*>(CreateObject("Player"));
            ASSERT_NE(blinking, nullptr);
        } else {
            // As the player-enemy collision leaves it.
            PlayerPhysics().immune = true;
            player->hitClock.Restart();
            player->blinkCounter = 0;
        }
        GraphicsComponent& graphics = *GraphicsOf(blinking);
        PhysicsComponent& physics = *PhysicsOf(blinking);
        std::vector<int> blinks;
        int lastImmune = 0;
        for (int step = 1; step <= 60; ++step) {
            clock.counter += step % 3 == 0 ? 16666 : 16667;
            clock.ms += step % 3 == 0 ? 16 : 17;
            blinking->Update();
            if (graphics.textureName == "Alpha.png") {
                blinks.push_back(step);
            }
            if (physics.immune) {
                lastImmune = step;
            }
        }
        // 48 steps of 1/60 s are the 800 ms.
        std::vector<int> expected;
        for (int step = 4; step <= 48; step += 4) {
            expected.push_back(step);
        }
        EXPECT_EQ(blinks, expected);
        EXPECT_EQ(lastImmune, newPlayer ? 0 : 48);
        EXPECT_EQ(graphics.textureName, "Player_Default.png");
        if (newPlayer) {
            delete blinking;
            test.engine.player = player;
        }
    }
}

TEST_F(PlayerUpdate, PlayPoopShowsTheTextureWholeWithoutForcingALoop) {
    PlayerGraphics().animation->Play("Death", false);
    ASSERT_EQ(SequenceOf(player), "Death");
    player->PlayPoop();
    EXPECT_EQ(SequenceOf(player), "Poop");
    // The content's "Poop" does not loop, and nothing forces it to.
    ASSERT_FALSE(PlayerGraphics().animation->currentSequence->loop);
    EXPECT_FALSE(PlayerGraphics().animation->loop);

    // Without a graphics component there is nothing to play.
    Vyk::Component* graphics = player->GetComponent("graphics");
    player->components.erase("graphics");
    player->PlayPoop();
    player->components["graphics"] = graphics;
}

TEST_F(PlayerUpdate, DeathPlaysHidesTheSceneAndSetsTheDeathMusicInOrder) {
    CountSteps();
    player->hp = 30.0f;
    player->aim = Vector2(1.0f, 0.0f);
    SetBeat(1);
    player->FireSingle();
    auto* burst = Vyk::CreateExplosion(0.0f, 100, 100, 10, 10);
    ASSERT_NE(burst, nullptr);
    player->explosions.push_back(burst);
    GameObject* enemy = AddEnemy();
    soundkit::testing::ClearCalls();

    // Damage exactly equal to the health kills; the frame's later steps do not run.
    player->damageTaken = 30.0f;
    const int before = StepsCounted();
    Frame(3);
    EXPECT_EQ(StepsCounted(), before);  // regeneration never ran
    EXPECT_EQ(player->hp, 0.0f);
    EXPECT_EQ(SequenceOf(player), "Death");
    ASSERT_EQ(player->bullets.size(), 1u);
    EXPECT_TRUE(GraphicsOf(player->bullets.front())->IsDisabled());
    EXPECT_TRUE(GraphicsOf(burst)->IsDisabled());
    EXPECT_TRUE(GraphicsOf(enemy)->IsDisabled());
    EXPECT_FALSE(PlayerGraphics().IsDisabled());
    EXPECT_EQ(SoundCalls(), (std::vector<std::string>{kClap, kDeathState, kGong}));
    EXPECT_NEAR(player->fixedStep.accumulator, 2.0f / 60.0f, 1e-4f);

    // From then on each step only makes fireworks: two, visible, at random
    // places, with no ageing of the bullets.
    soundkit::testing::ClearCalls();
    PlayerPhysics().xVelocity = 3.0f;
    player->drift = Vector2(2.0f, 2.0f);
    const int lifetime = player->bullets.front()->lifetime;
    std::vector<int> draws = {100, 200, 1, 300, 400, 2};  // y, x, burst, twice
    size_t next = 0;
    platform::SetRandomScript([&] { return draws[next++ % draws.size()]; });
    player->Update();  // the two steps left over
    platform::SetRandomScript({});
    EXPECT_EQ(player->explosions.size(), 1u + 4u);
    EXPECT_EQ(player->bullets.front()->lifetime, lifetime);
    EXPECT_EQ(PlayerPhysics().xVelocity, 0.0f);
    EXPECT_EQ(player->drift.Length(), 0.0f);
    EXPECT_TRUE(SoundCalls().empty());
    Vyk::Explosion* first = *std::next(player->explosions.begin());
    EXPECT_EQ(first->GetTransform()->yPosition, 100.0f);
    EXPECT_EQ(first->GetTransform()->xPosition, 200.0f);
    EXPECT_EQ(first->width, 70.0f);
    EXPECT_EQ(first->damageDealt, 0.0f);
    EXPECT_EQ(SequenceOf(first), "Explosion2");
    EXPECT_FALSE(GraphicsOf(first)->IsDisabled());
    EXPECT_EQ(SequenceOf(player->explosions.back()), "Explosion3");
}

TEST_F(PlayerUpdate, DeathFireworksStayBoundedAndTheDeathAnimationFinishes) {
    player->hp = 1.0f;
    player->damageTaken = 5.0f;
    Steps(1);
    ASSERT_EQ(SequenceOf(player), "Death");
    // Ten seconds of frames at one step each, drawn as the scene pass draws them.
    gFrameTimeMs = 17;
    size_t most = 0;
    int finishedAt = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        Steps(1);
        most = std::max(most, player->explosions.size());
        ASSERT_LE(player->explosions.size(), 40u) << "frame " << frame;
        PlayerGraphics().animation->Update();
        for (Vyk::Explosion* e : player->explosions) {
            GraphicsOf(e)->animation->Update();
            ASSERT_GT(e->lifetime, 0.0f);
        }
        if (finishedAt == 0 && PlayerGraphics().animation->IsFinished()) {
            finishedAt = frame;
        }
    }
    EXPECT_EQ(most, 40u);
    EXPECT_GT(finishedAt, 0);
    EXPECT_LT(finishedAt, 60);  // well inside a second: the game over waits on it
}

TEST_F(PlayerUpdate, WithoutADeathSequenceEveryLaterUpdateDiesAgain) {
    // A set with no "Death": the update knows the dying state only by that
    // name, so it never makes fireworks and repeats the death instead.
    content.Write("Assets/Animations/Deathless.txt",
                  "Deathless 1\nPoop 0 1000 1 64 64 1 1 Assets/Art/Player_Default.png\n");
    ASSERT_EQ(gAnimationManager.Load("Assets/Animations/Deathless.txt", ""), 0);
    PlayerGraphics().animation->SetAnimation("Deathless");
    ASSERT_EQ(SequenceOf(player), "Poop");
    GameObject* enemy = AddEnemy();
    player->hp = 1.0f;
    player->damageTaken = 5.0f;
    Steps(1);
    EXPECT_EQ(SoundCalls(), (std::vector<std::string>{kClap, kDeathState, kGong}));
    EXPECT_TRUE(GraphicsOf(enemy)->IsDisabled());

    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE("update " + std::to_string(frame) + " after the death");
        soundkit::testing::ClearCalls();
        GraphicsOf(enemy)->Enable();
        Frame(frame);  // however many steps are due, the death ends the update
        EXPECT_EQ(SoundCalls(), (std::vector<std::string>{kDeathState, kGong}));
        EXPECT_TRUE(GraphicsOf(enemy)->IsDisabled());
        EXPECT_TRUE(player->explosions.empty());
        EXPECT_EQ(SequenceOf(player), "Poop");
    }
}

TEST_F(PlayerUpdate, NoNewPairOfFireworksWhileFortyOrMoreExplosionsLive) {
    player->hp = 1.0f;
    player->damageTaken = 5.0f;
    Steps(1);
    ASSERT_EQ(SequenceOf(player), "Death");
    struct Case {
        size_t live;   // before a dying step
        size_t after;  // after it
    };
    // Bomb bursts leave odd counts as well as even ones.
    const Case cases[] = {{0, 2}, {37, 39}, {38, 40}, {39, 41}, {40, 40}, {41, 41}, {45, 45}};
    for (const Case& c : cases) {
        for (Vyk::Explosion* e : player->explosions) {
            delete e;
        }
        player->explosions.clear();
        while (player->explosions.size() < c.live) {
            player->explosions.push_back(Vyk::CreateExplosion(0.0f, 10, 10, 70, 70));
        }
        Steps(1);
        EXPECT_EQ(player->explosions.size(), c.after) << c.live << " live before the step";
    }
}

TEST_F(PlayerUpdate, DestroyingThePlayerFreesItsShots) {
    const size_t drawn = level->graphicsManager->components.size();
    const size_t moving = level->physicsManager->components.size();
    player->aim = Vector2(1.0f, 0.0f);
    SetBeat(1);
    player->FireSingle();
    player->explosions.push_back(Vyk::CreateExplosion(1.0f, 10, 10, 5, 5));
    ASSERT_EQ(level->graphicsManager->components.size(), drawn + 2);
    level->RemoveObject(player);
    delete player;
    player = nullptr;
    EXPECT_EQ(test.engine.player, nullptr);
    EXPECT_EQ(level->graphicsManager->components.size(), drawn - 1);
    EXPECT_EQ(level->physicsManager->components.size(), moving - 1);
}

}  // namespace
