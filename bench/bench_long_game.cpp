// Ten minutes of play, in real time, with scripted input: does memory stay
// put, and does the frame keep to 60 Hz?
//
// The game runs in this process on its real window (run it under Xvfb), with
// the sound kit on SDL's dummy output, the game's banks, music and content.
// A bot plays as a player would, through key and mouse events: it holds
// Space (the game fires on the beat), aims at the nearest enemy, walks away
// from enemies that come close and toward items. When it dies, the game-over
// fade runs and the Menu level follows; the bot then starts a new game, as
// the main menu's "Play" does, until the ten minutes are over.
//
// Frames are held to 60 Hz as the game holds them where the display has no
// vsync (a sleep after the present), here done by the benchmark so that the
// sleep stays out of the times:
//   logic_us:  input and the engine update (the level's rules, the physics);
//   frame_ms:  logic plus the draw and the present;
//   over_budget: frames whose logic and draw took more than 1/60 s.
// Resident memory: after the first level was entered, after 10 s of play
// (everything the game loads once is loaded), at the end, and the peak.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "bench/support/Measures.h"
#include "core/Transform.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "gameplay/Playing.h"
#include "graphics/dxWindow.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "tests/support/GameInProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPlayTime = 600s;
constexpr auto kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
double MB(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Plays through key and mouse events, from what the game holds.
class Bot {
public:
    explicit Bot(testing_support::GameInProcess& game) : game_(game) {}

    void Steer() {
        Vyk::Player* player = game_.player();
        if (!player) {
            return;
        }
        const Vyk::Object::Transform* p = player->GetTransform();
        const Vector2 at{p->xPosition, p->yPosition};
        Vector2 away{0, 0};
        const Vyk::Object::Transform* target = nullptr;
        float nearest = std::numeric_limits<float>::max();
        for (Vyk::Object::GameObject* o : game_.engine.enemies) {
            auto* e = static_cast<Vyk::Enemy*>(o);
            if (e->GetHP() <= 0) {
                continue;
            }
            const Vyk::Object::Transform* t = e->GetTransform();
            const Vector2 from{at.x - t->xPosition, at.y - t->yPosition};
            const float d = std::hypot(from.x, from.y);
            if (d < nearest) {
                nearest = d;
                target = t;
            }
            if (d < 220 && d > 0) {
                away.x += from.x / (d * d);
                away.y += from.y / (d * d);
            }
        }
        if (target) {
            game_.PointAt(target->xPosition, target->yPosition);
        }
        Vector2 go = away;
        if (go.x == 0 && go.y == 0) {
            go = TowardNearestItem(at);
        }
        // Keep off the walls: back toward the middle near an edge.
        if (at.x < 120 || at.x > 904 || at.y < 120 || at.y > 648) {
            go.x += (512 - at.x) * 0.001f;
            go.y += (384 - at.y) * 0.001f;
        }
        const float length = std::hypot(go.x, go.y);
        const bool moving = length > 1e-6f;
        Hold(SDL_SCANCODE_D, moving && go.x > 0.4f * length);
        Hold(SDL_SCANCODE_A, moving && go.x < -0.4f * length);
        Hold(SDL_SCANCODE_W, moving && go.y > 0.4f * length);
        Hold(SDL_SCANCODE_S, moving && go.y < -0.4f * length);
        Hold(SDL_SCANCODE_SPACE, true);
    }

    void LetGo() {
        for (SDL_Scancode key :
             {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_SPACE}) {
            Hold(key, false);
        }
    }

private:
    Vector2 TowardNearestItem(const Vector2& at) const {
        Vector2 best{0, 0};
        float nearest = std::numeric_limits<float>::max();
        for (Vyk::Object::GameObject* item : game_.engine.items) {
            const Vyk::Object::Transform* t = item->GetTransform();
            const Vector2 to{t->xPosition - at.x, t->yPosition - at.y};
            const float d = std::hypot(to.x, to.y);
            if (d < nearest && d > 5) {
                nearest = d;
                best = to;
            }
        }
        return best;
    }
    void Hold(SDL_Scancode key, bool down) {
        if (held_[key] != down) {
            held_[key] = down;
            game_.Key(key, down);
        }
    }

    testing_support::GameInProcess& game_;
    bool held_[SDL_NUM_SCANCODES] = {};
};

void TenMinutesOfPlay(benchmark::State& state) {
    platform::SetContentRoot(QUILLFEN_SOURCE_DIR);
    testing_support::GameInProcess game(false);
    if (!game.Started() || !game.Enter(LevelIndex::Playing)) {
        state.SkipWithError("the game did not start (needs an X display)");
        return;
    }
    Engine& engine = game.engine;
    engine.window->hwnd->SetPacing(false);
    Bot bot(game);
    // Room for every frame's samples, written once before memory is first
    // read, so that what the samples take is not counted as the game's growth.
    const auto mostFrames = static_cast<std::size_t>(kPlayTime / kFramePeriod) + 60;
    std::vector<double> logicUs(mostFrames, -1.0), frameMs(mostFrames, -1.0);
    logicUs.clear();
    frameMs.clear();
    const std::size_t firstRss = bench_support::ResidentBytes();
    std::size_t rssAfter10s = 0, peakRss = firstRss;
    int games = 1, highestWave = 0, overBudget = 0;
    std::size_t mostEnemies = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point next = start;
        while (Clock::now() - start < kPlayTime) {
            if (engine.currentLevel == LevelIndex::Playing) {
                bot.Steer();
            }
            const Clock::time_point frameStart = Clock::now();
            engine.frameClock.Restart();
            UpdateFrame(engine);
            const Clock::time_point updated = Clock::now();
            if (engine.nextLevel == engine.currentLevel) {
                DrawFrame(engine);
            }
            gFrameTimeMs = engine.frameClock.Lap();
            const Clock::time_point drawn = Clock::now();
            logicUs.push_back(1000.0 * Ms(updated - frameStart));
            frameMs.push_back(Ms(drawn - frameStart));
            overBudget += drawn - frameStart > kFramePeriod;
            mostEnemies = std::max(mostEnemies, engine.enemies.size());

            if (engine.currentLevel == LevelIndex::Playing) {
                auto* playing = static_cast<Vyk::Core::Playing*>(CurrentLevel());
                highestWave = std::max(highestWave, playing->waveManager.wave);
            }
            if (engine.nextLevel == engine.quitLevel) {
                state.SkipWithError("the game ended");
                return;
            }
            if (engine.nextLevel != engine.currentLevel) {
                bot.LetGo();
                games += engine.nextLevel == LevelIndex::Playing;
                game.Enter(engine.nextLevel);
            } else if (engine.currentLevel == LevelIndex::Menu) {
                engine.nextLevel = LevelIndex::Playing;  // as "Play" would
            }

            const std::size_t rss = bench_support::ResidentBytes();
            peakRss = std::max(peakRss, rss);
            if (rssAfter10s == 0 && Clock::now() - start >= 10s) {
                rssAfter10s = rss;
            }
            next += kFramePeriod;
            if (Clock::now() < next) {
                std::this_thread::sleep_until(next);
            } else {
                next = Clock::now();  // late: the next frame starts at once
            }
        }
    }
    const std::size_t endRss = bench_support::ResidentBytes();
    const std::size_t frames = frameMs.size();
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["games"] = games;
    state.counters["highest_wave"] = highestWave;
    state.counters["most_enemies"] = static_cast<double>(mostEnemies);
    bench_support::Report(state, "logic_us", logicUs);
    bench_support::Report(state, "frame_ms", frameMs);
    state.counters["over_budget"] = overBudget;
    state.counters["rss_first_MB"] = MB(firstRss);
    state.counters["rss_10s_MB"] = MB(rssAfter10s);
    state.counters["rss_end_MB"] = MB(endRss);
    state.counters["rss_peak_MB"] = MB(peakRss);
}
BENCHMARK(TenMinutesOfPlay)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
