// Start-up failures end the program before its first level, and shut-down
// releases only what start-up made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Engine.h"
#include "graphics/dxWindow.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "platform/WindowTesting.h"
#include "platform/soundkit/SoundKitTesting.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestContent.h"

namespace {

using soundkit::Stage;

// Which part of start-up is made to fail. The two window faults come before any sound stage is
// started, which the test below relies on.
enum class Fault { None, WindowClass, WindowCreate, Stage, Bank };

// One start-up failure. The stage is read only for a Stage fault and the bank only for a Bank
// fault; bank cases still spell out a stage because the fields are filled in order.
struct Case {
    const char* name;
    Fault fault;
    Stage stage = Stage::Memory;
    const char* bank = "";
};

// Picks the stop calls out of the recorded log, in order, and strips the five-character prefix, so
// that "Stop X" becomes "X" and can be compared with the started names. A match of rfind at
// position 0 means the text begins with the prefix.
std::vector<std::string> StopCalls(const std::vector<std::string>& calls) {
    std::vector<std::string> stops;
    for (const std::string& c : calls) {
        if (c.rfind("Stop ", 0) == 0) {
            stops.push_back(c.substr(5));
        }
    }
    return stops;
}

// Like StopCalls, but leaves out entries that contain " failed": a stage that did not start must
// not be stopped, so it must not be among the expected stops.
std::vector<std::string> StartedStages(const std::vector<std::string>& calls) {
    std::vector<std::string> started;
    for (const std::string& c : calls) {
        if (c.rfind("Start ", 0) == 0 && c.find(" failed") == std::string::npos) {
            started.push_back(c.substr(6));
        }
    }
    return started;
}

class Startup : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // Each start-up loads the textures anew on its own device.
        graphics_testing::ResetGraphicsGlobals(true, true);
        platform::SetContentRoot(testing_support::RepositoryRoot());
        // The observer captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed. It notes each opened path containing "Levels", which is how the test detects
        // that a level was entered.
        platform::SetFileOpenObserver([this](const std::string& path) {
            if (path.find("Levels") != std::string::npos) {
                levelFilesRead.push_back(path);
            }
        });
        // Faults and recorded calls live outside the fixture and would carry over from an earlier
        // test. They are cleared before recording begins, so the log holds this start-up alone.
        soundkit::testing::ClearFaults();
        soundkit::testing::ClearCalls();
        soundkit::testing::RecordCalls(true);
    }
    // Puts the process-wide hooks back, so that later tests see no planted fault, observer or
    // content root.
    void TearDown() override {
        soundkit::testing::RecordCalls(false);
        soundkit::testing::ClearFaults();
        platform::SetFileOpenObserver(nullptr);
        platform::SetContentRoot({});
        platform::window_testing::NextFaults() = {};
    }
    std::vector<std::string> levelFilesRead;
};

TEST_P(Startup, FailureEndsBeforeTheFirstLevelAndShutdownReleasesWhatStarted) {
    const Case& c = GetParam();
    // The fault must be planted before Init runs, since Init is where the window and the sound kit
    // are brought up.
    switch (c.fault) {
        case Fault::WindowClass:
            platform::window_testing::NextFaults().failRegister = true;
            break;
        case Fault::WindowCreate:
            platform::window_testing::NextFaults().failCreate = true;
            break;
        case Fault::Stage:
            soundkit::testing::FailStage(c.stage);
            break;
        case Fault::Bank:
            soundkit::testing::FailBankLoad(c.bank);
            break;
        case Fault::None:
            break;
    }

    Engine engine;
    // The global points at a local engine, so it is set back to null before the test returns.
    gEngine = &engine;
    engine.Init();
    // A failed Init asks for the quit level, which makes the level loop below end without opening
    // a level file.
    EXPECT_EQ(engine.nextLevel, engine.quitLevel);
    RunLevelLoop(engine);
    EXPECT_TRUE(levelFilesRead.empty()) << "a level was entered";
    engine.Shutdown();
    gEngine = nullptr;

    EXPECT_EQ(platform::window_testing::LiveWindows(), 0);
    const std::vector<std::string> calls = soundkit::testing::Calls();
    std::vector<std::string> started = StartedStages(calls);
    // Stages must stop in the reverse of their starting order. If A and B start and C fails, the
    // expected stops are B, then A; if nothing started, both lists are empty.
    std::vector<std::string> expectedStops(started.rbegin(), started.rend());
    EXPECT_EQ(StopCalls(calls), expectedStops);
    for (int s = 0; s < soundkit::kStageCount; ++s) {
        EXPECT_FALSE(soundkit::IsStarted(static_cast<Stage>(s))) << s;
    }
    if (c.fault == Fault::WindowClass || c.fault == Fault::WindowCreate) {
        EXPECT_TRUE(started.empty()) << "the sound kit started after the window failed";
    }
    // The Init bank is loaded first, and its failure must keep the game's own bank from being
    // requested at all.
    if (c.fault == Fault::Bank && std::string(c.bank) == "Init.bnk") {
        for (const std::string& call : calls) {
            EXPECT_EQ(call.find("LoadBank Quillfen.bnk"), std::string::npos);
        }
    }
}

// Each case's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, Startup,
    ::testing::Values(Case{"WindowClass", Fault::WindowClass},
                      Case{"WindowCreate", Fault::WindowCreate},
                      Case{"Memory", Fault::Stage, Stage::Memory},
                      Case{"Streaming", Fault::Stage, Stage::Streaming},
                      Case{"Device", Fault::Stage, Stage::Device},
                      Case{"SoundEngine", Fault::Stage, Stage::SoundEngine},
                      Case{"MusicEngine", Fault::Stage, Stage::MusicEngine},
                      Case{"Codec", Fault::Stage, Stage::Codec},
                      Case{"InitBank", Fault::Bank, Stage::Memory, "Init.bnk"},
                      Case{"GameBank", Fault::Bank, Stage::Memory, "Quillfen.bnk"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Runs the program's real entry point with a window that cannot be created. The engine is made
// inside it, so the global must be null again afterwards.
TEST(StartupExit, TheProgramReturnsMinusOneEvenWhenStartUpFails) {
    platform::window_testing::NextFaults().failCreate = true;
    EXPECT_EQ(WinMain(), -1);
    EXPECT_EQ(gEngine, nullptr);
}

// The counterpart of the failures above: with no fault planted, both the current and the next
// level are Intro and a window exists. The level loop is not run, so Shutdown follows Init
// directly.
TEST(StartupExit, ASuccessfulStartUpRequestsTheIntroLevel) {
    graphics_testing::ResetGraphicsGlobals(true, true);
    platform::SetContentRoot(testing_support::RepositoryRoot());
    Engine engine;
    gEngine = &engine;
    engine.Init();
    EXPECT_EQ(engine.nextLevel, LevelIndex::Intro);
    EXPECT_EQ(engine.currentLevel, LevelIndex::Intro);
    EXPECT_NE(engine.window->hwnd, nullptr);
    engine.Shutdown();
    gEngine = nullptr;
    // Reset by hand, as a plain TEST has no TearDown to do it.
    platform::SetContentRoot({});
}

}  // namespace
