#pragma once
// A Playing level as the game loads it (physics, input and graphics
// managers; the player, "Bullet" and "Explosion" archetypes from the game's
// own files; the player's and the explosions' animation sets), a manual
// clock, an unstarted sound kit that records what it is asked, and helpers
// that run the player's frames in the Playing level's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Level.h"
#include "core/Transform.h"
#include "gameplay/Bullet.h"
#include "gameplay/Explosion.h"
#include "gameplay/Player.h"
#include "gameplay/Playing.h"
#include "graphics/Animation.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/ResourceManager.h"
#include "input/Gamepad.h"
#include "input/InputComponent.h"
#include "input/InputManager.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsManager.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/soundkit/SoundKitTesting.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestEngine.h"

namespace gameplay_test {

using Vyk::Graphics::GraphicsComponent;
using Vyk::Object::GameObject;
using Vyk::Object::Transform;
using Vyk::Physics::PhysicsComponent;

inline GraphicsComponent* GraphicsOf(const GameObject* o) {
    return static_cast<GraphicsComponent*>(o->GetComponent("graphics"));
}
inline PhysicsComponent* PhysicsOf(const GameObject* o) {
    return static_cast<PhysicsComponent*>(o->GetComponent("physics"));
}
inline std::string SequenceOf(const GameObject* o) {
    const GraphicsComponent* g = GraphicsOf(o);
    return g && g->animation && g->animation->currentSequence ? g->animation->currentSequence->name
                                                              : "";
}

// What the sound kit was asked, without the start-up chatter.
inline std::vector<std::string> SoundCalls() {
    std::vector<std::string> calls;
    for (const std::string& call : soundkit::testing::Calls()) {
        if (call.rfind("PostEvent ", 0) == 0 || call.rfind("SetState ", 0) == 0 ||
            call.rfind("CancelEventCallback ", 0) == 0) {
            calls.push_back(call);
        }
    }
    return calls;
}

class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture() {
        platform::SetClockSource(&clock);
        clock.ms = 5000;
        clock.counter = 5'000'000;
        graphics_testing::ResetGraphicsGlobals();
        content.CopyFromRepository("Assets/Objects");
        content.CopyFromRepository("Assets/Animations");
        content.Write("Assets/Levels/loadplaying.xml", R"(<level>
  <physics/><input sensitivity="1.0"/><graphics/>
  <object><archetype file="player"/><archetype file="bullet"/>
  <archetype file="explosion"/></object></level>)");
        content.Write("Assets/Levels/initplaying.xml", R"(<level><object>
  <Player><transform xPosition="512" yPosition="384" xScale="24" yScale="24"/></Player>
  </object></level>)");
        // The sets read their sheets' sizes; no device is needed for that.
        graphics_testing::AddSizedTexture("Assets/Art/Player_Default.png", 64, 64);
        graphics_testing::AddSizedTexture("Assets/Art/Player_Death.png", 512, 64);
        graphics_testing::AddSizedTexture("Assets/Art/Animation_Explosion_Standard.png", 1024,
                                          1024);
        gAnimationManager.Load("Assets/Animations/Player.txt", "");
        gAnimationManager.Load("Assets/Animations/Explosion.txt", "");

        test.SetLevel(LevelIndex::Playing, new Vyk::Core::Playing("playing"));
        test.engine.audio = new AudioManager();
        level = &test.Enter(LevelIndex::Playing);
        player = dynamic_cast<Vyk::Player*>(test.engine.player);
        soundkit::testing::ClearCalls();
        soundkit::testing::RecordCalls(true);
    }
    ~PlayerFixture() override {
        soundkit::testing::RecordCalls(false);
        soundkit::testing::ClearCalls();
        platform::SetRandomScript({});
        // The level's objects go while it is still current and the clock installed.
        test.engine.currentLevel = LevelIndex::Playing;
        level->Unload();
        test.engine.enemies.clear();
        graphics_testing::ResetGraphicsGlobals(true, true);
        platform::SetClockSource(nullptr);
    }

    void SetUp() override {
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->GetTransform(), nullptr);
        // Past the blink a new player starts with, unless a test restarts it.
        clock.ms += 1000;
    }

    Transform& PlayerTransform() { return *player->GetTransform(); }
    PhysicsComponent& PlayerPhysics() { return *PhysicsOf(player); }
    GraphicsComponent& PlayerGraphics() { return *GraphicsOf(player); }
    Gamepad& Pad() {
        return *static_cast<Vyk::Input::InputComponent*>(player->GetComponent("input"))->pad;
    }
    void SetBeat(int beat) { test.engine.audio->beatCount = beat; }

    // Time for `steps` fixed steps passes, then one Player::Update. The
    // counter advances by 1/60 s rounded alternately, so steps never drift.
    void Frame(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            const bool shortStep = phase_++ % 3 == 2;
            clock.counter += shortStep ? 16666 : 16667;
            clock.ms += shortStep ? 16 : 17;
        }
        player->Update();
    }
    // One step with nothing left over from earlier frames.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // Replaces an archetype (taking ownership); null removes it.
    void SetArchetype(const std::string& name, GameObject* archetype) {
        delete level->archetypes[name];
        level->archetypes.erase(name);
        if (archetype) {
            level->archetypes[name] = archetype;
        }
    }

    // A live enemy with a graphics component, in the engine's list.
    GameObject* AddEnemy() {
        auto* enemy = new GameObject();
        enemy->live = 1;
        enemy->type = ObjectType::Enemy;
        enemy->components["transform"] = new Transform();
        level->graphicsManager->CreateComponent(enemy)->textureName = "Enemy.png";
        level->objects.push_back(enemy);
        test.engine.enemies.push_back(enemy);
        return enemy;
    }

    platform::ManualClock clock;
    testing_support::ScratchContent content;
    testing_support::TestEngine test;
    Vyk::Core::Level* level = nullptr;
    Vyk::Player* player = nullptr;

private:
    int phase_ = 0;
};

}  // namespace gameplay_test
