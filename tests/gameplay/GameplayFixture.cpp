/*
 * Builds a small running game for the gameplay tests and takes it down again. The constructor
 * redirects the global clock, textures, animations, random source and sound log, then registers
 * the Playing level; a test enters that level through EnterPlaying or StartGame before it touches
 * the player or creates objects. The spawn helpers put what they make on the engine's lists, and
 * the destructor deletes whatever is still there. Because those hooks are global, the destructor
 * also puts them back, so that one test does not leak into the next.
 */
#include "tests/gameplay/GameplayFixture.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "audio/AudioManager.h"
#include "core/Transform.h"
#include "graphics/AnimationInstance.h"
#include "graphics/ResourceManager.h"
#include "platform/Random.h"
#include "platform/soundkit/SoundKitTesting.h"
#include "tests/support/GraphicsTestSupport.h"

namespace gameplay_test {

namespace {

// Reads names separated by white space, so a name cannot contain a space. The content must have
// been copied already; a list that cannot be opened gives an empty result, not an error.
std::vector<std::string> ListedNames(const testing_support::ScratchContent& content,
                                     const char* list, bool counted) {
    std::ifstream in(content.Root() / "Assets" / list);
    std::vector<std::string> names;
    std::string name;
    // A counted list starts with its number of entries. It is read into the same string and
    // overwritten, so the count is never checked.
    if (counted) {
        in >> name;
    }
    while (in >> name) {
        names.push_back(name);
    }
    return names;
}

}  // namespace

GameplayTest::GameplayTest() {
    platform::SetClockSource(&clock);
    clock.ms = 5000;
    content.CopyGame();
    // Sized texture entries stand in for the art, so the sets can be read
    // without a drawing device.
    graphics_testing::ResetGraphicsGlobals();
    // The textures must be registered before the animation sets are loaded below, since the sets
    // are read against them.
    for (const std::string& name : ListedNames(content, "Assets.txt", false)) {
        graphics_testing::AddSizedTexture("Assets/Art/" + name, 256, 64);
        // The same entry is stored under its bare name as well as its path. at() throws if the
        // path was not registered, so a mismatch shows up here.
        gTextureManager.names.emplace(name, gTextureManager.files.at("Assets/Art/" + name));
    }
    for (const std::string& name : ListedNames(content, "Animations.txt", true)) {
        gAnimationManager.Load("Assets/Animations/" + name, name);
    }
    test.engine.audio = new AudioManager();
    soundkit::testing::ClearCalls();
    soundkit::testing::RecordCalls(true);
    playing_ = new Vyk::Core::Playing("playing");
    test.SetLevel(LevelIndex::Playing, playing_);
    ScriptRandom({});
}

GameplayTest::~GameplayTest() {
    if (engine().currentLevel == LevelIndex::Playing) {
        // Shutdown only pairs with an Init: a test that used EnterPlaying alone, or has already
        // called LeavePlaying, skips it.
        if (started_) {
            playing_->Shutdown();
        }
        // Whatever a test made by hand leaves with the level.
        for (auto* list : {&engine().enemies}) {
            for (Vyk::Object::GameObject* o : *list) {
                delete o;
            }
            list->clear();
        }
        for (Vyk::Object::GameObject* o : engine().items) {
            delete o;
        }
        engine().items.clear();
        // These come after the enemies because deleting a type four enemy appends four minions to
        // this list.
        for (Vyk::Object::GameObject* o : playing_->pendingSpawns) {
            delete o;
        }
        playing_->pendingSpawns.clear();
        playing_->Unload();
    }
    soundkit::testing::RecordCalls(false);
    soundkit::testing::ClearCalls();
    platform::SetRandomScript({});
    graphics_testing::ResetGraphicsGlobals();
    // The clock is a member and is destroyed right after this body, so the global source must stop
    // pointing at it first.
    platform::SetClockSource(nullptr);
}

Vyk::Core::Playing& GameplayTest::EnterPlaying() {
    test.Enter(LevelIndex::Playing);
    return *playing_;
}

Vyk::Core::Playing& GameplayTest::StartGame() {
    EnterPlaying();
    playing_->Init();
    started_ = true;
    return *playing_;
}

void GameplayTest::LeavePlaying() {
    playing_->Shutdown();
    playing_->Unload();
    engine().player = nullptr;
    // Keeps the destructor from shutting the level down a second time.
    started_ = false;
}

void GameplayTest::ScriptRandom(std::vector<int> values) {
    // The queue and the generator state are held by shared pointers, so copies of the callback
    // draw from one sequence. Each call starts over: values left from an earlier script are
    // dropped and the fallback run begins again from the same seed.
    auto queue = std::make_shared<std::deque<int>>(values.begin(), values.end());
    auto state = std::make_shared<unsigned>(12345u);
    platform::SetRandomScript([queue, state] {
        if (!queue->empty()) {
            int v = queue->front();
            queue->pop_front();
            return v;
        }
        *state = *state * 1103515245u + 12345u;
        // Dropping the lowest bit and masking keeps the result in 0 to 0x7FFFFFFF, so a remainder
        // taken from it is never negative.
        return static_cast<int>((*state >> 1) & 0x7FFFFFFF);
    });
}

void GameplayTest::SetBeat(int beat, int bar) {
    engine().audio->beatCount = beat;
    engine().audio->barCount = bar;
}

void GameplayTest::PlacePlayer(float x, float y) {
    Vyk::Object::Transform* t = engine().player->GetTransform();
    t->xPosition = x;
    t->yPosition = y;
}

// The list takes over the enemy. A test that deletes one by hand must also remove it from
// engine().enemies.
Vyk::Enemy* GameplayTest::SpawnEnemy(int type, float x, float y) {
    auto* enemy = static_cast<Vyk::Enemy*>(CreateObject("Enemy"));
    enemy->SetType(type);
    enemy->Spawn(x, y, 15.0f, 15.0f, 0.0f, false);
    engine().enemies.push_back(enemy);
    return enemy;
}

Vyk::Item* GameplayTest::DropItem(int colour, float x, float y) {
    auto* item = static_cast<Vyk::Item*>(CreateObject("Item"));
    item->GetTransform()->xPosition = x;
    item->GetTransform()->yPosition = y;
    item->SetType(colour);
    // The drop time is read from the level's clock, so the item's age starts at zero.
    item->SetSpawnTime(playing_->levelClock.Elapsed());
    engine().items.push_back(item);
    return item;
}

void GameplayTest::Animate(Vyk::Object::GameObject* object, int ms) {
    // The frame time is a global and keeps this value after the call.
    gFrameTimeMs = ms;
    Graphics(object)->animation->Update();
}

std::string GameplayTest::Sequence(Vyk::Object::GameObject* object) {
    const AnimationInstance* a = Graphics(object)->animation;
    // Gives an empty string when the object has no animation or no sequence is set, so a
    // comparison fails instead of crashing. The object must have a graphics component.
    return a && a->currentSequence ? a->currentSequence->name : "";
}

Vyk::Physics::PhysicsComponent* GameplayTest::Physics(Vyk::Object::GameObject* object) {
    return static_cast<Vyk::Physics::PhysicsComponent*>(object->GetComponent("physics"));
}

Vyk::Graphics::GraphicsComponent* GameplayTest::Graphics(Vyk::Object::GameObject* object) {
    return static_cast<Vyk::Graphics::GraphicsComponent*>(object->GetComponent("graphics"));
}

std::vector<std::string> GameplayTest::Sounds() const {
    std::vector<std::string> sounds;
    for (const std::string& call : soundkit::testing::Calls()) {
        for (const char* kind : {"PostEvent ", "SetState ", "CancelEventCallback "}) {
            // rfind with position 0 can only match at the start, so this is a prefix test; other
            // kinds of recorded calls are left out.
            if (call.rfind(kind, 0) == 0) {
                sounds.push_back(call);
            }
        }
    }
    return sounds;
}

void GameplayTest::ClearSounds() {
    soundkit::testing::ClearCalls();
}

std::string Post(unsigned event, int object) {
    char text[40];
    // The id is padded to eight upper-case hex digits to match the log exactly: event 0x1A on
    // object 102 becomes "PostEvent 0x0000001A 102".
    std::snprintf(text, sizeof text, "PostEvent 0x%08X %d", event, object);
    return text;
}

std::string State(unsigned group, unsigned state) {
    char text[48];
    std::snprintf(text, sizeof text, "SetState 0x%08X 0x%08X", group, state);
    return text;
}

}  // namespace gameplay_test
