// The whole game in this process, entering the Playing level first: the real
// window under the test display, the sound kit on SDL's dummy driver with the
// game's banks and music, and input pushed as window events. Twenty seconds
// of play with the fire key held (it fires on the music's beat) and the
// mouse on the nearest enemy; screenshots of the screen are checked for the
// HUD frame and for each enemy's colour where the game says it stands.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "gameplay/Playing.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/dxWindow.h"
#include "tests/e2e/XDisplay.h"
#include "tests/support/TestContent.h"

namespace {

using namespace std::chrono_literals;

struct Rgb {
    int r, g, b;
};
Rgb Split(uint32_t c) {
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>(c & 0xFF)};
}

// The look of each enemy type, by hue, whatever the light does to brightness.
bool LooksLike(int type, Rgb c) {
    switch (type) {
        case 1:  // crimson
            return c.r > 2 * c.g + 10 && c.r > 2 * c.b;
        case 2:  // teal
            return c.g > 2 * c.r + 10 && c.b > 2 * c.r;
        case 3:  // amber
            return c.r > 2 * c.b + 10 && c.g > c.b + 10 && c.r >= c.g;
        case 4:  // violet
            return c.b > c.g * 2 + 10 && c.r > c.g + 10;
        case 5:  // indigo
            return c.b > c.r + 15 && c.b > c.g + 15;
        default:
            return false;
    }
}

class GameInThisProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Open()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        content.CopyGame();
        gEngine = &engine;
        engine.Init();
        ASSERT_NE(engine.nextLevel, engine.quitLevel) << "window, sound kit or banks failed";
        window = engine.window;
        // What the first present would load, before any level draws.
        gFirstFrameLoadPending = false;
        gLoadingScreenPending = false;
        window->LoadTextureList("Assets.txt");
        window->LoadAnimationList("Animations.txt");
        // Windowed at the design size: a design unit is one pixel.
        window->SetResolution(true, 1024, 768);
        window->active = true;
        ASSERT_TRUE(display.WaitForWindow("Quillfen", 10s).has_value());
        id = window->hwnd->Id();
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.windowID = id;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&focus);

        engine.currentLevel = engine.nextLevel = LevelIndex::Playing;
        level = static_cast<Vyk::Core::Playing*>(engine.levels[LevelIndex::Playing]);
        level->Load();
        level->LoadInstances();
        level->Init();
    }
    void TearDown() override {
        if (level) {
            level->Shutdown();
            level->Unload();
            engine.player = nullptr;
        }
        if (gEngine) {
            engine.Shutdown();
        }
        gEngine = nullptr;
    }

    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.keysym.scancode = key;
        SDL_PushEvent(&e);
    }
    // The mouse over a design-area point.
    void PointAt(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(768 - y);
        SDL_PushEvent(&e);
    }
    Vyk::Player* player() { return static_cast<Vyk::Player*>(engine.player); }

    std::optional<Vyk::Enemy*> NearestEnemy() {
        std::optional<Vyk::Enemy*> best;
        float bestDistance = std::numeric_limits<float>::max();
        const Vyk::Object::Transform* p = player()->GetTransform();
        for (Vyk::Object::GameObject* o : engine.enemies) {
            auto* e = static_cast<Vyk::Enemy*>(o);
            const Vyk::Object::Transform* t = e->GetTransform();
            const float d = std::hypot(t->xPosition - p->xPosition, t->yPosition - p->yPosition);
            if (e->GetHP() > 0 && d < bestDistance) {
                best = e;
                bestDistance = d;
            }
        }
        return best;
    }

    static std::string Sequence(Vyk::Object::GameObject* o) {
        auto* g = static_cast<Vyk::Graphics::GraphicsComponent*>(o->GetComponent("graphics"));
        return g && g->animation && g->animation->currentSequence
                   ? g->animation->currentSequence->name
                   : "";
    }

    e2e::XDisplay display;
    testing_support::ScratchContent content;
    Engine engine;
    dxWindow* window = nullptr;
    Vyk::Core::Playing* level = nullptr;
    uint32_t id = 0;
};

TEST_F(GameInThisProcess, TwentySecondsOfPlayOnTheBeat) {
    Key(SDL_SCANCODE_SPACE, true);  // "Shoot" while held: once per new beat
    size_t mostEnemies = 0;
    int beatsSeen = 0;
    int lastBeat = -1;
    int screenshots = 0;
    int enemiesChecked = 0;
    int enemiesMatched = 0;
    std::map<int, int> matchedByType;
    std::map<int, int> checkedByType;
    bool frameChecked = false;
    const auto end = std::chrono::steady_clock::now() + 20s;
    auto nextShot = std::chrono::steady_clock::now() + 6s;
    while (std::chrono::steady_clock::now() < end && engine.nextLevel == LevelIndex::Playing) {
        if (auto target = NearestEnemy()) {
            const Vyk::Object::Transform* t = (*target)->GetTransform();
            PointAt(t->xPosition, t->yPosition);
        }
        // The test is about enemies and the score, not about surviving them.
        player()->hp = 100.0f;
        RunFrame(engine);
        mostEnemies = std::max(mostEnemies, engine.enemies.size());
        const int beat = engine.audio->beatCount.load();
        beatsSeen += beat != lastBeat;
        lastBeat = beat;

        if (std::chrono::steady_clock::now() < nextShot || engine.enemies.empty()) {
            continue;
        }
        nextShot = std::chrono::steady_clock::now() + 2s;
        e2e::Screenshot shot = display.Capture();
        shot.SaveIfAsked("playing-" + std::to_string(screenshots));
        ++screenshots;
        const platform::Rect r = window->hwnd->GetWindowRect();
        auto pixel = [&](float x, float y) {
            return Split(shot.At(r.left + static_cast<int>(x), r.top + static_cast<int>(768 - y)));
        };
        if (!frameChecked) {
            // The inked frame: its top border and the ring of the icon socket
            // are dark; the parchment inside is light and warm.
            struct Probe {
                float x, y, paperX, paperY;
            };
            for (Probe p : {Probe{600, 761, 600, 700}, Probe{990, 72, 900, 150},
                            Probe{1017, 300, 950, 300}}) {
                // The darkest pixel across a few either side of the line.
                Rgb ink = pixel(p.x, p.y);
                for (int dx = -6; dx <= 6; ++dx) {
                    const Rgb c = pixel(p.x + dx, p.y);
                    if (c.r + c.g + c.b < ink.r + ink.g + ink.b) {
                        ink = c;
                    }
                }
                const Rgb paper = pixel(p.paperX, p.paperY);
                EXPECT_LT(2 * (ink.r + ink.g + ink.b) + 30, paper.r + paper.g + paper.b)
                    << p.x << "," << p.y;
                EXPECT_GT(paper.r, paper.b) << "warm parchment at " << p.paperX << "," << p.paperY;
            }
            frameChecked = true;
        }
        for (Vyk::Object::GameObject* o : engine.enemies) {
            auto* e = static_cast<Vyk::Enemy*>(o);
            if (Sequence(e) != "Default" || e->GetHP() <= 0) {
                continue;
            }
            const Vyk::Object::Transform* t = e->GetTransform();
            if (t->xPosition < 30 || t->xPosition > 994 || t->yPosition < 30 ||
                t->yPosition > 738) {
                continue;  // under the frame
            }
            bool matched = false;
            for (int dy = -6; dy <= 6 && !matched; dy += 3) {
                for (int dx = -6; dx <= 6 && !matched; dx += 3) {
                    matched = LooksLike(e->GetType(), pixel(t->xPosition + dx, t->yPosition + dy));
                }
            }
            ++enemiesChecked;
            ++checkedByType[e->GetType()];
            enemiesMatched += matched;
            matchedByType[e->GetType()] += matched;
        }
    }
    Key(SDL_SCANCODE_SPACE, false);
    RecordProperty("score", player()->score);
    RecordProperty("enemiesChecked", enemiesChecked);
    RecordProperty("enemiesMatched", enemiesMatched);

    EXPECT_EQ(engine.nextLevel, LevelIndex::Playing);
    EXPECT_GT(beatsSeen, 100) << "the music's beat ran";
    EXPECT_GT(mostEnemies, 0u) << "no enemy appeared";
    EXPECT_GT(player()->score, 0) << "no enemy died";
    EXPECT_GT(level->waveManager.wave, 0);
    EXPECT_TRUE(frameChecked);
    ASSERT_GT(enemiesChecked, 0);
    // Enemies overlap each other and the shots: most, not all, show their colour.
    EXPECT_GE(enemiesMatched * 2, enemiesChecked) << enemiesMatched << " of " << enemiesChecked;
    for (auto [type, checked] : checkedByType) {
        EXPECT_GT(matchedByType[type], 0) << "type " << type << " never showed its colour";
    }
}

}  // namespace
