/*
 * Runs the real level loop over three scripted levels and compares a log of file reads, Init and
 * Shutdown calls with the expected order. The levels advance a manual clock and ask for the next
 * level by plan, so a run is exact and needs no waiting. The XML files are tiny, just enough for
 * the object counts in the log to show when loading and unloading happen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "graphics/dxWindow.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestEngine.h"

namespace {

// A level that logs its slots and asks for the next level after some frames.
class RecordingLevel : public Vyk::Core::Level {
public:
    RecordingLevel(std::string levelName, std::vector<std::string>& log,
                   platform::ManualClock& clock)
        : log_(log), clock_(clock) {
        name = std::move(levelName);
    }

    // Each visit: `frames` updates, then the next index becomes `next`.
    void Plan(std::vector<std::pair<int, int>> visits) { visits_ = std::move(visits); }

    // The count logged here shows that the instances are already loaded when Init runs. The frame
    // count starts again because the same level object serves every visit.
    void Init() override {
        log_.push_back(name + " Init " + std::to_string(objects.size()));
        frame_ = 0;
    }
    void Update() override {
        clock_.Advance(7);
        ++frame_;
        // A visit beyond the plan makes at() throw, so an unexpected extra entry fails the test
        // instead of passing unseen.
        auto [frames, next] = visits_.at(visit_);
        // The switch is only a request: this frame still runs to its end.
        if (frame_ == frames) {
            gEngine->nextLevel = next;
        }
    }
    void Shutdown() override {
        // Objects and player are logged here to show that both still exist during Shutdown; the
        // level is emptied after it.
        log_.push_back(name + " Shutdown " + std::to_string(objects.size()) + " frames " +
                       std::to_string(frame_) + (gEngine->player ? " player" : ""));
        // The next visit uses the next pair of the plan.
        ++visit_;
    }

private:
    std::vector<std::string>& log_;
    platform::ManualClock& clock_;
    std::vector<std::pair<int, int>> visits_;
    size_t visit_ = 0;
    int frame_ = 0;
};

class LevelLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock and the file observer are process-wide and refer to this fixture, so TearDown
        // has to remove both.
        platform::SetClockSource(&clock);
        content.Write("Assets/Levels/loadintro.xml",
                      "<level><object><archetype file=\"splash\"/></object></level>");
        content.Write("Assets/Levels/initintro.xml", "<level><object><Splash/></object></level>");
        content.Write("Assets/Objects/splash.xml", "<Splash><transform/></Splash>");
        content.Write("Assets/Levels/loadmenu.xml",
                      "<level><input/><object><archetype file=\"splash\"/></object></level>");
        content.Write("Assets/Levels/initmenu.xml",
                      "<level><object><Splash/><Splash/></object></level>");
        content.Write(
            "Assets/Levels/loadplaying.xml",
            "<level><physics/><input/><object><archetype file=\"player\"/></object></level>");
        content.Write("Assets/Levels/initplaying.xml", "<level><object><Player/></object></level>");
        content.Write("Assets/Objects/player.xml",
                      "<Player><transform/><physics mass=\"1\"/></Player>");
        // Only level files are logged; reads of archetype files would clutter the order under
        // test. The name is cut after the last slash of either kind, and a path without one stays
        // whole, as npos + 1 is 0.
        platform::SetFileOpenObserver([this](const std::string& path) {
            if (path.find("Levels") != std::string::npos) {
                log.push_back("read " + path.substr(path.find_last_of("\\/") + 1));
            }
        });
        // The order must match the LevelIndex values, because the position in this array is used
        // as the level's index.
        const char* names[] = {"playing", "intro", "menu"};
        for (int i = 0; i < 3; ++i) {
            levels[i] = new RecordingLevel(names[i], log, clock);
            test.SetLevel(i, levels[i]);
        }
    }
    void TearDown() override {
        platform::SetFileOpenObserver(nullptr);
        platform::SetClockSource(nullptr);
    }

    testing_support::ScratchContent content;
    testing_support::TestEngine test;
    platform::ManualClock clock;
    std::vector<std::string> log;
    RecordingLevel* levels[3] = {};
};

// The path is intro for two frames, menu for one, playing for one, menu again for three, then
// Quit, which ends the loop.
TEST_F(LevelLoop, EntersLevelsInOrderAndReloadsOnEachVisit) {
    levels[LevelIndex::Intro]->Plan({{2, LevelIndex::Menu}});
    levels[LevelIndex::Menu]->Plan({{1, LevelIndex::Playing}, {3, LevelIndex::Quit}});
    levels[LevelIndex::Playing]->Plan({{1, LevelIndex::Menu}});

    RunLevelLoop(test.engine);

    // Each visit reads both files again, the second menu visit included. That visit logs two
    // objects, not four, so the first visit's were gone by then. Only the playing level shows a
    // player.
    const std::vector<std::string> expected = {
        "read loadintro.xml",   "read initintro.xml",
        "intro Init 1",         "intro Shutdown 1 frames 2",
        "read loadmenu.xml",    "read initmenu.xml",
        "menu Init 2",          "menu Shutdown 2 frames 1",
        "read loadplaying.xml", "read initplaying.xml",
        "playing Init 1",       "playing Shutdown 1 frames 1 player",
        "read loadmenu.xml",    "read initmenu.xml",
        "menu Init 2",          "menu Shutdown 2 frames 3",
    };
    EXPECT_EQ(log, expected);
    // Once the loop ends nothing of the levels may remain: no player, objects, archetypes or
    // managers.
    EXPECT_EQ(test.engine.player, nullptr);
    for (RecordingLevel* level : levels) {
        EXPECT_TRUE(level->objects.empty());
        EXPECT_TRUE(level->archetypes.empty());
        EXPECT_EQ(level->inputManager, nullptr);
        EXPECT_EQ(level->physicsManager, nullptr);
    }
    // The frame that asked for the switch still stored its time.
    EXPECT_EQ(gFrameTimeMs, 7);
}

TEST_F(LevelLoop, EscapeEndsALevelWithoutGraphics) {
    // The plan's limit is far off, so a change of nextLevel below can come only from the quit
    // request.
    levels[LevelIndex::Intro]->Plan({{1000, LevelIndex::Menu}});
    // Loads the level without the loop, so that the test can run single frames.
    test.Enter(LevelIndex::Intro);
    RunFrame(test.engine);
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Intro);
    // The first frame left nextLevel alone; with the flag set, the next one must choose Quit, even
    // though this level has no graphics manager.
    test.engine.window->quitRequested = true;
    RunFrame(test.engine);
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Quit);
}

TEST_F(LevelLoop, PauseCooldownCountsUpToItsLimit) {
    levels[LevelIndex::Intro]->Plan({{1000, LevelIndex::Menu}});
    test.Enter(LevelIndex::Intro);
    // Forty updates are ten more than the limit, which shows that the counter stops at 30 and does
    // not run on or wrap.
    for (int i = 0; i < 40; ++i) {
        test.engine.Update();
    }
    EXPECT_EQ(test.engine.pauseCooldown, 30);
}

}  // namespace
