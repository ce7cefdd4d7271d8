// One physics update of a crowded arena: integration, quarters and pair tests.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "core/Engine.h"
#include "core/Level.h"
#include "core/ObjectFactory.h"
#include "core/Transform.h"
#include "graphics/dxWindow.h"
#include "physics/PhysicsManager.h"

namespace {

// Plain pointers into one object's transform and physics component, next to the position and
// velocity that Reset writes back. Nothing is freed through them.
struct Start {
    Vyk::Object::Transform* transform;
    Vyk::Physics::PhysicsComponent* physics;
    float x, y, vx, vy;
};

class Arena {
public:
    Arena(int width, int height) {
        gEngine = &engine;
        engine.window = new dxWindow();  // no real window: its resolution only
        engine.window->resolutionWidth = width;
        engine.window->resolutionHeight = height;
        level.physicsManager = new PhysicsManager();
        engine.levels[LevelIndex::Playing] = &level;
        engine.currentLevel = LevelIndex::Playing;

        // The constant seed gives the same layout on each construction, so the two resolutions are
        // compared on the same scene.
        std::mt19937 random(2024);
        std::uniform_real_distribution<float> x(0.0f, 1024.0f), y(0.0f, 768.0f), v(-3.0f, 3.0f);
        Add(ObjectType::Player, 512, 384, 24, 0, 0);
        // The arena's four walls.
        Add(ObjectType::Wall, 512, -16, 560, 16, 0, 0);
        // With the scale taken as a half extent, 784 less 16 is 768, so the inner face lies on the
        // edge of the 1024 x 768 area. The half length of 560 spans -48 to 1072, past the side
        // walls' outer faces at -32 and 1056, which leaves no gap at the corners.
        Add(ObjectType::Wall, 512, 784, 560, 16, 0, 0);
        Add(ObjectType::Wall, -16, 384, 16, 420, 0, 0);
        Add(ObjectType::Wall, 1040, 384, 16, 420, 0, 0);
        for (int i = 0; i < 150; ++i) {
            Add(ObjectType::Enemy, x(random), y(random), 25, v(random), v(random));
        }
        for (int i = 0; i < 300; ++i) {
            // Tripling v gives up to 9 units on each axis, against 3 for enemies and 0.9 for
            // items.
            Add(ObjectType::Bullet, x(random), y(random), 5, v(random) * 3, v(random) * 3);
        }
        for (int i = 0; i < 40; ++i) {
            Add(ObjectType::Explosion, x(random), y(random), 35, 0, 0);
        }
        for (int i = 0; i < 40; ++i) {
            Add(ObjectType::Item, x(random), y(random), 20, v(random) * 0.3f, v(random) * 0.3f);
        }
    }
    // Unload runs while gEngine and the level slot are still set. The slot is then cleared because
    // level is declared after engine and so is destroyed first; the engine must not keep a pointer
    // to it.
    ~Arena() {
        level.Unload();
        engine.levels[LevelIndex::Playing] = nullptr;
        delete engine.window;
        gEngine = nullptr;
    }

    // Back to the first layout, flags cleared, so every update does the same work.
    void Reset() {
        for (Start& s : starts_) {
            s.transform->xPosition = s.x;
            s.transform->yPosition = s.y;
            s.physics->xVelocity = s.vx;
            s.physics->yVelocity = s.vy;
            s.physics->hit = false;
            s.physics->immune = false;
        }
    }
    PhysicsManager& physics() { return *level.physicsManager; }

private:
    void Add(int type, float px, float py, float half, float vx, float vy) {
        Add(type, px, py, half, half, vx, vy);
    }
    // Every object passes through here, so each one gets a starts_ entry for Reset to restore. The
    // object itself goes to level.objects.
    void Add(int type, float px, float py, float sx, float sy, float vx, float vy) {
        Vyk::Object::GameObject* object = NewObjectOfType(type);
        object->type = type;
        object->live = 1;
        object->damageDealt = 1.0f;
        auto* transform = new Vyk::Object::Transform();
        transform->xPosition = px;
        transform->yPosition = py;
        transform->xScale = sx;
        transform->yScale = sy;
        object->components["transform"] = transform;
        auto* physics = level.physicsManager->CreateComponent(object);
        physics->mass = 1.0f;
        level.objects.push_back(object);
        starts_.push_back({transform, physics, px, py, vx, vy});
    }

    Engine engine;
    Vyk::Core::Level level;
    std::vector<Start> starts_;
};

// Arguments: the resolution, whose centre splits the screen into quarters.
// 1024x768 is the design area itself; at 1920x1080 the arena lies mostly in
// the left quarters, so the quarters filter fewer pairs.
void BM_PhysicsUpdate(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The arena is built once, and only the span around Update is reported through
    // SetIterationTime, so the cost of Reset stays out of the result.
    for (auto _ : state) {
        arena.Reset();
        auto begin = std::chrono::steady_clock::now();
        arena.physics().Update();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["components"] = static_cast<double>(arena.physics().components.size());
}
BENCHMARK(BM_PhysicsUpdate)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
