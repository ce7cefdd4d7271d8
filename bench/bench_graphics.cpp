// One whole frame of the renderer at two resolutions: a Playing-like frame
// (500 object quads naming five textures, a 60-point trail, 20 screen quads,
// the status text and the lighting pass) and a menu-like one (a full-screen
// menu picture, a dozen buttons, the cursor); and the cold preload of every
// listed asset. Run under Xvfb; bench/README.md says how to read the figures.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Measures.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Level.h"
#include "core/Transform.h"
#include "gameplay/Player.h"
#include "graphics/Animation.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsManager.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "graphics/dxWindow.h"
#include "network/NetworkManager.h"
#include "platform/Files.h"

namespace {

// The game's engine with its window, in the Playing level, reading the
// repository's content.
struct Game {
    explicit Game(int levelIndex = LevelIndex::Playing) : levelIndex(levelIndex) {
        platform::SetContentRoot(QUILLFEN_SOURCE_DIR);
        gFirstFrameLoadPending = false;
        gLoadingScreenPending = false;
        gEngine = &engine;
        engine.currentLevel = engine.nextLevel = levelIndex;
        level.graphicsManager = new GraphicsManager();
        engine.levels[levelIndex] = &level;
        engine.network = &network;
        network.mode = NetworkMode::Host;  // so the frame draws its status text
        engine.window = &window;
        ok = window.CreateGameWindow() != nullptr;
        if (ok) {
            window.active = true;
            window.hwnd->SetPacing(false);
        }
    }
    ~Game() {
        for (Vyk::Object::GameObject* o : objects) {
            delete o;
        }
        objects.clear();
        delete player;
        window.Destroy();
        engine.window = nullptr;
        engine.network = nullptr;
        level.Unload();
        engine.levels[levelIndex] = nullptr;
        gTextureManager.ClearAll();
        gAnimationManager.ClearAll();
        gEngine = nullptr;
    }

    // Five textures, a fifth of the quads each: four 128 x 128 pictures and
    // the explosions, which play cells of the game's explosion sheet as in
    // play; a third of the other quads are animated on the default
    // animation's sheet instead.
    void Populate() {
        const char* textures[] = {"Load1.png", "Load2.png", "Load3.png", "Load4.png",
                                  "Animation_Explosion_Standard.png"};
        gAnimationManager.Load("Assets/Animations/Explosion.txt", "Explosion.txt");
        for (int i = 0; i < 500; ++i) {
            auto* o = new Vyk::Object::GameObject();
            o->live = 1;
            auto* t = new Vyk::Object::Transform();
            t->xPosition = static_cast<float>((i * 37) % 1024);
            t->yPosition = static_cast<float>((i * 53) % 768);
            t->xScale = t->yScale = 24.0f;
            t->rotation = static_cast<float>(i % 360);
            o->components["transform"] = t;
            auto* g = level.graphicsManager->CreateComponent(o);
            g->textureName = textures[i % 5];
            if (i % 5 == 4) {
                g->animation = new AnimationInstance();
                g->animation->SetAnimation("Explosion");
                g->animation->Play("Explosion3", true);  // 16 cells, again and again
            } else if (i % 3 == 0) {
                g->animation = new AnimationInstance();
                g->animation->SetAnimation(kDefaultResource);
            }
            objects.push_back(o);
        }
        player = new Vyk::Player();
        auto* t = new Vyk::Object::Transform();
        t->xPosition = 512;
        t->yPosition = 384;
        player->components["transform"] = t;
        for (int i = 0; i < 60; ++i) {
            TrailPoint p;
            p.vertices[0] = {500.0f + i, 380.0f + i, 0.0f, 0x00C01F24, 0.0f, 1.0f - i / 60.0f};
            p.vertices[1] = {520.0f + i, 360.0f + i, 0.0f, 0x0011A34A, 1.0f, 1.0f - i / 60.0f};
            player->trail.push_back(p);
        }
        engine.player = player;
    }

    // The menus: the cursor is the level's one object, and the light follows it.
    void PopulateMenu() {
        auto* cursor = new Vyk::Object::GameObject();
        cursor->live = 1;
        cursor->type = ObjectType::Mouse;
        auto* t = new Vyk::Object::Transform();
        t->xPosition = 600;
        t->yPosition = 400;
        t->xScale = t->yScale = 16.0f;
        cursor->components["transform"] = t;
        level.graphicsManager->CreateComponent(cursor)->textureName = "Load4.png";
        objects.push_back(cursor);
    }

    // A menu page: the full-screen picture and a column of buttons.
    void QueueMenuQuads() {
        window.uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f,
                                    gTextureManager.GetHandle("Screen_Loading.png"));
        const char* buttons[] = {"Load1.png", "Load2.png", "Load3.png"};
        for (int i = 0; i < 12; ++i) {
            const float y = 0.1f + 0.065f * i;
            window.uiQueue.emplace_front(nullptr, 0.35f, y, 0.65f, y + 0.06f,
                                         gTextureManager.GetHandle(buttons[i % 3]));
        }
    }

    void QueueScreenQuads() {
        for (int i = 0; i < 20; ++i) {
            const float x = 0.04f * i;
            window.uiQueue.emplace_back(nullptr, x, 0.8f, x + 0.05f, 0.9f,
                                        gTextureManager.GetHandle("Load2.png"));
        }
    }

    const int levelIndex;
    Engine engine;
    Vyk::Core::Level level;
    NetworkManager network;
    dxWindow window;
    Vyk::Player* player = nullptr;
    std::vector<Vyk::Object::GameObject*> objects;
    bool ok = false;
};

void FullFrame(benchmark::State& state) {
    Game game;
    if (!game.ok) {
        state.SkipWithError("no window");
        return;
    }
    game.window.SetResolution(state.range(0) == 1024, static_cast<float>(state.range(0)),
                              static_cast<float>(state.range(1)));
    game.Populate();
    game.window.lastError.clear();
    gFrameTimeMs = 16;
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.QueueScreenQuads();
        benchmark::DoNotOptimize(game.level.graphicsManager->Draw());
        glFinish();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    if (!game.window.lastError.empty()) {
        state.SkipWithError(("a frame was not drawn: " + game.window.lastError).c_str());
        return;
    }
    // The median frame, as gl-floor gives its own (the time column is the mean).
    bench_support::Report(state, "frame_ms", frameMs);
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}
// Timed by the clock; the CPU column is every thread's, the software
// renderer's included: the work a frame costs, steadier than its time on a
// shared machine (a mean over the iterations).
BENCHMARK(FullFrame)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void MenuFrame(benchmark::State& state) {
    Game game(LevelIndex::Menu);
    if (!game.ok) {
        state.SkipWithError("no window");
        return;
    }
    game.window.SetResolution(false, 1920, 1080);
    game.PopulateMenu();
    gFrameTimeMs = 16;
    for (auto _ : state) {
        game.QueueMenuQuads();
        benchmark::DoNotOptimize(game.level.graphicsManager->Draw());
        glFinish();
    }
}
BENCHMARK(MenuFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void ColdPreload(benchmark::State& state) {
    Game game;
    if (!game.ok) {
        state.SkipWithError("no window");
        return;
    }
    game.window.SetResolution(true, 1024, 768);
    for (auto _ : state) {
        game.window.LoadTextureList("Assets.txt");
        game.window.LoadAnimationList("Animations.txt");
        glFinish();
        state.PauseTiming();
        // Forget the list's textures so the next round loads them again.
        game.window.ReleaseNamedObjects();
        game.window.namedTextures.clear();
        gTextureManager.ClearAll();
        gAnimationManager.ClearAll();
        gTextureManager.Load("Assets/Art/Default_Texture.png", kDefaultResource, true);
        gAnimationManager.Load("Assets/Animations/Default_Animation.txt", kDefaultResource);
        for (const char* name :
             {"Load1.png", "Load2.png", "Load3.png", "Load4.png", "Screen_Loading.png"}) {
            gTextureManager.Load(std::string("Assets/Art/") + name, name, true);
        }
        game.window.uiQueue.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(ColdPreload)->Unit(benchmark::kMillisecond);

}  // namespace
