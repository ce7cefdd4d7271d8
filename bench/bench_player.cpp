// One fixed step of the player at full load: 90 bullets (straight, weaving
// and bombs) and 40 explosions in flight, none of them running out.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Level.h"
#include "core/ObjectFactory.h"
#include "core/Transform.h"
#include "gameplay/Bullet.h"
#include "gameplay/Explosion.h"
#include "gameplay/Player.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "input/InputDevices.h"
#include "input/InputManager.h"
#include "physics/PhysicsManager.h"
#include "platform/Clock.h"

namespace {

// The clock, engine and level are members, so the globals that point at them must be cleared
// before the arena goes; the destructor does that.
class Arena {
public:
    // CreateObject takes only a name, so the global engine, the current level and the archetypes
    // are in place before the first bullet or explosion is asked for.
    Arena() {
        platform::SetClockSource(&clock_);
        gEngine = &engine_;
        engine_.window = new dxWindow();  // its resolution only
        engine_.inputDevices = new InputDevices();
        level_.physicsManager = new PhysicsManager();
        level_.inputManager = new InputManager(engine_.inputDevices);
        level_.graphicsManager = new GraphicsManager();
        engine_.levels[LevelIndex::Playing] = &level_;
        engine_.currentLevel = LevelIndex::Playing;
        Archetype(ObjectType::Bullet, "Bullet");
        Archetype(ObjectType::Explosion, "Explosion");
        // The player in play is a clone. Its archetype stays in the level's archetype map, and
        // only the clone joins the level's objects.
        player = static_cast<Vyk::Player*>(Archetype(ObjectType::Player, "Player")->Clone());
        level_.objects.push_back(player);
        player->GetTransform()->xPosition = 512;
        player->GetTransform()->yPosition = 384;
        player->GetTransform()->xScale = player->GetTransform()->yScale = 24;
        level_.inputManager->mouseX = 700;
        level_.inputManager->mouseY = 200;
        player->hp = 60.0f;  // regenerating

        for (int i = 0; i < 90; ++i) {
            auto* b = static_cast<Vyk::Bullet*>(CreateObject("Bullet"));
            b->Init(100.0f + i * 9, 200, 6, 2, 4, 4, 2, 20, "Bullet_Wave.png");
            b->lifetime = 1 << 30;
            // The remainder of i by 3 splits the 90 bullets evenly: 0 gives 30 bombs, 1 gives 30
            // weaving lasers and 2 gives 30 straight lasers.
            b->kind = i % 3 == 0 ? BulletKind::Bomb : BulletKind::Laser;
            if (i % 3 == 1) {
                b->waveMotion = true;
                b->waveFactor = 3;
                // The direction turned by a quarter: (x, y) becomes (-y, x), whose dot product
                // with the direction is zero.
                b->perpendicular = Vector2(-b->direction.y, b->direction.x);
            }
            player->bullets.push_back(b);
        }
        for (int i = 0; i < 40; ++i) {
            auto* e = static_cast<Vyk::Explosion*>(CreateObject("Explosion"));
            e->Init(0.3f, 50.0f + i * 20, 500, 40, 40);
            e->lifetime = 1e9f;
            player->explosions.push_back(e);
        }
    }
    // The level goes first because its input manager was built on the engine's input devices. The
    // window and device pointers are nulled after deletion so that the engine, destroyed after
    // this body, holds no stale ones.
    ~Arena() {
        level_.Unload();
        engine_.levels[LevelIndex::Playing] = nullptr;
        delete engine_.window;
        delete engine_.inputDevices;
        engine_.window = nullptr;
        engine_.inputDevices = nullptr;
        gEngine = nullptr;
        platform::SetClockSource(nullptr);
    }

    // 1/60 s passes, so the next update runs exactly one step.
    void PassOneStep() { clock_.counter += phase_++ % 3 == 2 ? 16666 : 16667; }

    Vyk::Player* player = nullptr;

private:
    // Builds a template with the transform, graphics and physics components, plus input for the
    // player alone, and files it under its name for CreateObject to find.
    Vyk::Object::GameObject* Archetype(int type, const char* name) {
        Vyk::Object::GameObject* a = NewObjectOfType(type);
        a->type = type;
        a->name = name;
        a->components["transform"] = new Vyk::Object::Transform();
        level_.graphicsManager->CreateComponent(a)->textureName = "x.png";
        level_.physicsManager->CreateComponent(a)->mass = 1.0f;
        if (type == ObjectType::Player) {
            level_.inputManager->CreateInputComponent(a);
        }
        level_.archetypes[name] = a;
        return a;
    }

    platform::ManualClock clock_;
    Engine engine_;
    Vyk::Core::Level level_;
    int phase_ = 0;
};

// The clock is moved and hp set back to 60 outside the timed span, so each step starts from the
// same health. Bullets and explosions are not put back; their huge lifetimes keep them in flight,
// and the counters show how many remain at the end.
void BM_PlayerUpdate(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        arena.PassOneStep();
        arena.player->hp = 60.0f;
        auto begin = std::chrono::steady_clock::now();
        arena.player->Update();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["bullets"] = static_cast<double>(arena.player->bullets.size());
    state.counters["explosions"] = static_cast<double>(arena.player->explosions.size());
}
// Each repetition calls the function again and so builds a fresh arena; only the statistics over
// the nine are printed.
BENCHMARK(BM_PlayerUpdate)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

}  // namespace
