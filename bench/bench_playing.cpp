// The Playing level at full load: 150 enemies of all five types, 300
// bullets, 40 explosions and 40 items, on the game's own level files.
//   PlayingFrameLogic: one Playing::Update (beat copy to physics step), no
//     drawing, one player step a frame (the clock is a manual one).
//   PhysicsStepAtFullLoad: the physics step of that frame alone, for its share.
//   PlayingFrameDrawn: one whole drawn frame of the scene at 1920 x 1080 on
//     the real renderer (run under Xvfb). With every bullet the scene is more
//     quads than the scene pass takes, and such a frame is dropped, so the
//     drawn scene has 264 bullets: 500 quads, the pass's limit.
// Before every frame the scene is put back as it was, so every frame sees the
// same load: nothing dies, runs out, is picked up or wanders off.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/ObjectRegistry.h"
#include "core/Transform.h"
#include "gameplay/Bullet.h"
#include "gameplay/Enemy.h"
#include "gameplay/Explosion.h"
#include "gameplay/Item.h"
#include "gameplay/Player.h"
#include "gameplay/Playing.h"
#include "graphics/Animation.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/GraphicsManager.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "graphics/dxWindow.h"
#include "input/InputDevices.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsManager.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

struct Placed {
    Vyk::Object::GameObject* object;
    float x, y, vx, vy;
};

class Arena {
public:
    // `drawn`: a real window at 1920 x 1080 with the asset lists loaded.
    Arena(bool drawn, int bullets) {
        if (!drawn) {
            platform::SetClockSource(&clock_);
        }
        platform::SetContentRoot(QUILLFEN_SOURCE_DIR);
        gEngine = &engine;
        engine.registry = new ObjectRegistry();
        engine.window = new dxWindow();
        engine.inputDevices = new InputDevices();
        engine.audio = new AudioManager();
        engine.levels[LevelIndex::Playing] = playing = new Vyk::Core::Playing("playing");
        if (drawn) {
            gFirstFrameLoadPending = false;
            gLoadingScreenPending = false;
            if (!engine.window->CreateGameWindow()) {
                return;
            }
            engine.window->active = true;
            engine.window->hwnd->SetPacing(false);
            engine.window->LoadTextureList("Assets.txt");
            engine.window->LoadAnimationList("Animations.txt");
            engine.window->SetResolution(false, 1920, 1080);
        }
        engine.currentLevel = engine.nextLevel = LevelIndex::Playing;
        playing->Load();
        playing->LoadInstances();
        playing->Init();
        playing->waveManager.state = WaveState::Spawning;
        playing->waveManager.budget = 0;  // the waves test their gates, spawn nothing
        player = static_cast<Vyk::Player*>(engine.player);
        Populate(bullets);
        ok = true;
    }
    ~Arena() {
        if (playing) {
            playing->Shutdown();
            playing->Unload();
        }
        engine.player = nullptr;
        engine.Shutdown();
        // The textures went with the device; the next arena makes its own.
        gTextureManager.ClearAll();
        gAnimationManager.ClearAll();
        gEngine = nullptr;
        platform::SetClockSource(nullptr);
    }

    // Everything back where it started, whole and fresh; the next beat.
    void Reset() {
        engine.audio->beatCount = beat_++ % 16;
        const int now = playing->levelClock.Elapsed();
        for (const Placed& p : placed_) {
            Vyk::Object::Transform* t = p.object->GetTransform();
            t->xPosition = p.x;
            t->yPosition = p.y;
            auto* physics =
                static_cast<Vyk::Physics::PhysicsComponent*>(p.object->GetComponent("physics"));
            physics->xVelocity = p.vx;
            physics->yVelocity = p.vy;
            physics->hit = false;
            p.object->damageTaken = 0.0f;
        }
        for (Vyk::Object::GameObject* o : engine.enemies) {
            static_cast<Vyk::Enemy*>(o)->hp = 1e9f;
        }
        for (Vyk::Bullet* b : player->bullets) {
            b->lifetime = Vyk::Bullet::kLifetime;
        }
        for (Vyk::Explosion* e : player->explosions) {
            e->lifetime = Vyk::Explosion::kLifetime;
        }
        for (Vyk::Object::GameObject* o : engine.items) {
            static_cast<Vyk::Item*>(o)->SetSpawnTime(now);
        }
        player->hp = 100.0f;
        player->damageTaken = 0.0f;
        player->GetTransform()->xPosition = 512;
        player->GetTransform()->yPosition = 384;
    }
    // One frame of 1/60 s on the manual clock.
    void PassAFrame() { clock_.Advance(phase_++ % 3 == 2 ? 16 : 17); }

    size_t DrawListSize() const { return playing->graphicsManager->components.size(); }

    Engine engine;
    Vyk::Core::Playing* playing = nullptr;
    Vyk::Player* player = nullptr;
    bool ok = false;

private:
    void Populate(int bullets) {
        for (int i = 0; i < 150; ++i) {
            auto* e = static_cast<Vyk::Enemy*>(CreateObject("Enemy"));
            e->SetType(i % 5 + 1);
            const float x = 60.0f + static_cast<float>((i * 97) % 900);
            const float y = 60.0f + static_cast<float>((i * 53) % 640);
            e->Spawn(x, y, 15, 15, 0, false);
            // Past their appearing: every one runs its behaviour.
            auto* g = static_cast<Vyk::Graphics::GraphicsComponent*>(e->GetComponent("graphics"));
            if (g->animation) {
                g->animation->Play("Default", false);
            }
            engine.enemies.push_back(e);
            placed_.push_back({e, x, y, 0, 0});
        }
        for (int i = 0; i < bullets; ++i) {
            auto* b = static_cast<Vyk::Bullet*>(CreateObject("Bullet"));
            const float x = 40.0f + static_cast<float>((i * 31) % 950);
            const float y = 40.0f + static_cast<float>((i * 17) % 690);
            const float vx = static_cast<float>(i % 7) - 3.0f,
                        vy = static_cast<float>(i % 5) - 2.0f;
            b->Init(x, y, vx, vy, 5, 5, 2, 25, "Bullet_Default.png");
            b->kind = i % 10 == 0 ? BulletKind::Bomb : BulletKind::Single;
            player->bullets.push_back(b);
            placed_.push_back({b, x, y, vx, vy});
        }
        for (int i = 0; i < 40; ++i) {
            const float x = 80.0f + static_cast<float>(i * 22),
                        y = 150.0f + static_cast<float>((i * 71) % 500);
            if (Vyk::Explosion* e = Vyk::CreateExplosion(0.3f, x, y, 40, 40)) {
                player->explosions.push_back(e);
                placed_.push_back({e, x, y, 0, 0});
            }
        }
        for (int i = 0; i < 40; ++i) {
            auto* item = static_cast<Vyk::Item*>(CreateObject("Item"));
            const float x = 100.0f + static_cast<float>((i * 131) % 800),
                        y = 100.0f + static_cast<float>((i * 47) % 560);
            item->GetTransform()->xPosition = x;
            item->GetTransform()->yPosition = y;
            item->SetType(i % 3);
            engine.items.push_back(item);
            placed_.push_back({item, x, y, 0, 0});
        }
    }

    platform::ManualClock clock_;
    std::vector<Placed> placed_;
    int beat_ = 0;
    int phase_ = 0;
};

// Times `step` on the full-load scene, put back before every frame.
template <typename Step>
void AtFullLoad(benchmark::State& state, Step step) {
    Arena arena(false, 300);
    if (!arena.ok) {
        state.SkipWithError("the Playing level did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        arena.Reset();
        arena.PassAFrame();
        state.ResumeTiming();
        step(arena);
    }
    state.SetLabel(std::to_string(arena.engine.enemies.size()) + " enemies, " +
                   std::to_string(arena.player->bullets.size()) + " bullets");
}

void PlayingFrameLogic(benchmark::State& state) {
    AtFullLoad(state, [](Arena& arena) { arena.playing->Update(); });
}
BENCHMARK(PlayingFrameLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void PhysicsStepAtFullLoad(benchmark::State& state) {
    AtFullLoad(state, [](Arena& arena) { arena.playing->physicsManager->Update(); });
}
BENCHMARK(PhysicsStepAtFullLoad)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void PlayingFrameDrawn(benchmark::State& state) {
    Arena arena(true, static_cast<int>(state.range(0)));
    if (!arena.ok) {
        state.SkipWithError("no window");
        return;
    }
    gFrameTimeMs = 16;
    arena.engine.window->lastError.clear();
    for (auto _ : state) {
        state.PauseTiming();
        arena.Reset();
        arena.playing->Update();
        glFinish();
        state.ResumeTiming();
        benchmark::DoNotOptimize(arena.playing->graphicsManager->Draw());
        glFinish();
    }
    // A dropped frame draws nothing: its time is not a drawn frame's.
    if (!arena.engine.window->lastError.empty()) {
        state.SkipWithError(("a frame was not drawn: " + arena.engine.window->lastError).c_str());
        return;
    }
    state.SetLabel("1920x1080, " + std::to_string(arena.DrawListSize()) + " quads");
}
BENCHMARK(PlayingFrameDrawn)
    ->Arg(264)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
