#pragma once
// A test engine over a scratch copy of the game's content with the real
// Playing level: its archetypes, player and walls come from the level files,
// the animation sets are loaded (textures are sized entries only), time runs
// on a manual clock, the beat and bar are set by hand, rand() is scripted and
// the sound kit records what it is asked to do.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "gameplay/Enemy.h"
#include "gameplay/Item.h"
#include "gameplay/Player.h"
#include "gameplay/Playing.h"
#include "graphics/GraphicsComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Clock.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestEngine.h"

namespace gameplay_test {

class GameplayTest : public ::testing::Test {
protected:
    GameplayTest();
    ~GameplayTest() override;

    // Enters the Playing level (files, archetypes, instances) without Init.
    Vyk::Core::Playing& EnterPlaying();
    // Enters it and runs Init.
    Vyk::Core::Playing& StartGame();
    // Shutdown, then unload as the main loop does; the level stays empty.
    void LeavePlaying();

    Vyk::Core::Playing& playing() { return *playing_; }
    Engine& engine() { return test.engine; }
    Vyk::Player& player() { return *static_cast<Vyk::Player*>(engine().player); }

    // rand() returns these values in order, then a fixed pseudo-random run.
    void ScriptRandom(std::vector<int> values);
    void SetBeat(int beat, int bar = 0);
    void PlacePlayer(float x, float y);

    // A wave-spawned enemy of a type at (x, y), listed in Engine::enemies.
    Vyk::Enemy* SpawnEnemy(int type, float x, float y);
    // An item of a colour at (x, y) dropped now, listed in Engine::items.
    Vyk::Item* DropItem(int colour, float x, float y);
    // Runs the object's animation player one frame of `ms`.
    static void Animate(Vyk::Object::GameObject* object, int ms);
    static std::string Sequence(Vyk::Object::GameObject* object);
    static Vyk::Physics::PhysicsComponent* Physics(Vyk::Object::GameObject* object);
    static Vyk::Graphics::GraphicsComponent* Graphics(Vyk::Object::GameObject* object);

    // The sound kit calls since the last ClearSounds: "PostEvent 0x... 102",
    // "SetState 0x... 0x...", "CancelEventCallback n".
    std::vector<std::string> Sounds() const;
    void ClearSounds();

    testing_support::ScratchContent content;
    platform::ManualClock clock;
    testing_support::TestEngine test;

private:
    Vyk::Core::Playing* playing_ = nullptr;
    bool started_ = false;
};

// Event ids as the sound log writes them.
std::string Post(unsigned event, int object);
std::string State(unsigned group, unsigned state);

}  // namespace gameplay_test
