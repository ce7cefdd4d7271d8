// The device's lost / not-reset / failed paths and device set-up, against
// the scripted test double in front of the real device.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "platform/WindowTesting.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

using graphics_testing::GameWindow;

// Scripts the results of a test double in front of the real device and checks how the window
// reacts: which frames are dropped, which objects are told, what lastError says and whether the
// game ends. The DeviceState tests start from a fully created window and feed codes into Draw or
// HandleDeviceState. Draw returns true when the game is to end and false when it goes on, even if
// the frame was dropped. Most DeviceSetup tests hold creation back, script a fault or take
// something away, and only then call Create. They then check that everything was released or that
// a fallback took over.
TEST(DeviceState, LostTwiceThenNotResetTellsObjectsOnceAndDrawsAgain) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr) << g.window->lastError;
    dxWindow& w = *g.window;
    // These are references into the double's records, so the checks further down read current
    // counts.
    auto& told = g.Device().toldLost;
    auto& rearmed = g.Device().toldReset;
    // Later checks compare with these starting counts, so notices given during set-up do not
    // matter.
    const int toldBefore = told[w.font];
    const int rearmedBefore = rearmed[w.font];
    const int presents = g.Device().presents;
    // One answer for each of the three Draw calls below.
    g.Device().cooperativeLevel = {gl::kDeviceLost, gl::kDeviceLost, gl::kDeviceNotReset};

    w.uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, -1);
    EXPECT_FALSE(g.Manager().Draw());
    EXPECT_TRUE(w.deviceLost);
    EXPECT_TRUE(w.uiQueue.empty());  // a dropped frame's quads are not shown later
    EXPECT_FALSE(g.Manager().Draw());
    EXPECT_EQ(told[w.font], toldBefore + 1);
    // Comparing objects in pairs catches one that is left out while its partner is told.
    EXPECT_EQ(told[w.effect], told[w.lightingEffect]);
    EXPECT_EQ(told[w.line], told[w.sprite]);
    EXPECT_EQ(g.Device().presents, presents);

    const int resets = g.Device().resetsDone;
    // The not-reset answer lets this one call reset the device, re-arm the objects and go on to
    // present, so the present count rises by one although the two calls before it showed nothing.
    EXPECT_FALSE(g.Manager().Draw());
    EXPECT_FALSE(w.deviceLost);
    EXPECT_EQ(told[w.font], toldBefore + 1);  // not told again before the reset
    EXPECT_EQ(rearmed[w.font], rearmedBefore + 1);
    EXPECT_EQ(g.Device().resetsDone, resets + 1);
    EXPECT_EQ(g.Device().presents, presents + 1);
    // Direct3D 9 requires render targets to be released before a reset, so the scene texture has
    // to be made again with its old size and format.
    EXPECT_EQ(g.SceneTarget().width, 1024);
    EXPECT_EQ(w.sceneTexture->GetFormat(), w.textureFormat);
    EXPECT_FALSE(w.quitRequested);
}

// The same failure is reached by two routes. Called directly, HandleDeviceState returns the
// reset's code and leaves the reset message. Through Draw, the message about the cooperative level
// ends up in its place and the game is asked to quit.
TEST(DeviceState, FailedResetLeavesTheDeviceResettableAndEndsTheGame) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr);
    dxWindow& w = *g.window;
    g.Device().reset = {gl::kDriverInternalError};
    EXPECT_EQ(w.HandleDeviceState(gl::kDeviceNotReset), gl::kDriverInternalError);
    EXPECT_EQ(w.lastError, "Device Reset failed");
    // A failed reset does not count as a lost device, so the next not-reset answer can lead to
    // another attempt.
    EXPECT_FALSE(w.deviceLost);
    EXPECT_NE(w.sceneTexture, nullptr);  // made again whatever the reset said

    g.Device().cooperativeLevel = {gl::kDeviceNotReset};
    g.Device().reset = {gl::kDriverInternalError};
    EXPECT_TRUE(g.Manager().Draw());
    EXPECT_EQ(w.lastError, "TestCooperativeLevel failed");
    EXPECT_TRUE(w.quitRequested);
    // A code that means neither lost nor not reset is handed back unchanged.
    EXPECT_EQ(w.HandleDeviceState(gl::kOutOfMemory), gl::kOutOfMemory);
}

// A lost device found while presenting costs only the frame: the flag goes up and the next level
// stays as it was. Any other failure there sends the game to its quit level.
TEST(DeviceState, FailedPresentEndsTheProgramButALostOneDoesNot) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr);
    dxWindow& w = *g.window;
    g.Device().present = {gl::kDeviceLost};
    EXPECT_FALSE(g.Manager().Draw());
    EXPECT_TRUE(w.deviceLost);
    EXPECT_EQ(g.engine.nextLevel, LevelIndex::Intro);

    // The window still counts as lost, so Draw has to recover through a reset before it can reach
    // the failing present in the same call.
    g.Device().cooperativeLevel = {gl::kDeviceNotReset};
    g.Device().present = {gl::kDriverInternalError};
    EXPECT_TRUE(g.Manager().Draw());
    EXPECT_EQ(w.lastError, "Present failed");
    EXPECT_EQ(g.engine.nextLevel, g.engine.quitLevel);
    EXPECT_TRUE(w.Present());  // and from then on
}

TEST(DeviceState, FailedBeginSceneDropsTheFrameAndQuits) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr);
    g.Device().beginScene = {gl::kInvalidCall};
    const int presents = g.Device().presents;
    EXPECT_TRUE(g.Manager().Draw());
    EXPECT_EQ(g.window->lastError, "BeginScene failed");
    EXPECT_EQ(g.Device().presents, presents);
    // Direct3D 9 also needs references to the back buffer released before a reset, so this early
    // exit must not keep one.
    EXPECT_EQ(g.window->backBufferSurface, nullptr);
}

TEST(DeviceState, ClosedWindowDrawsNothingAndQuits) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr);
    const int presents = g.Device().presents;
    // This closes the window through its handle and not through the game window's Destroy, so the
    // device is still there when Draw runs.
    g.window->hwnd->DestroyWindow();
    EXPECT_TRUE(g.Manager().Draw());
    EXPECT_EQ(g.Device().presents, presents);
}

// One set-up step made to fail. The script runs before Create, and lastError must match exactly,
// including a leading space, or being empty where the step leaves no message.
struct SetupCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*script)(gl::DriverScript&);
    const char* lastError;
};

// A step is a call's name and its running number: "CreateVertexBuffer:2" fails the second vertex
// buffer. The numbers follow the order of creation, so a new buffer made ahead of the others would
// shift the entries after it.
void Fail(gl::DriverScript& s, const char* step) {
    s.device->fail.insert(step);
}

// Wherever creation stops, the end state has to be the same, so the clean-up must cope with any
// part of the work having been done.
TEST(DeviceSetup, EachFailingStepNamesItselfAndLeavesNothing) {
    const SetupCase cases[] = {
        {"display mode", [](gl::DriverScript& s) { s.failDisplayMode = true; },
         "GetAdapterDisplayMode() failed"},
        {"display format", [](gl::DriverScript& s) { s.rejectDisplayFormat = true; },
         "Unable to choose a display format"},
        {"caps", [](gl::DriverScript& s) { s.failCaps = true; }, " GetDeviceCaps failed"},
        {"depth",
         [](gl::DriverScript& s) {
             // Every depth format listed here has to be refused, since a single accepted one would
             // let set-up continue.
             s.rejectDepth = {gl::Format::D32,     gl::Format::D24X8, gl::Format::D24S8,
                              gl::Format::D24X4S4, gl::Format::D16,   gl::Format::D15S1};
         },
         "Depth Buffer format could not be chosen"},
        {"texture format",
         [](gl::DriverScript& s) {
             // Walks the enum by value with both ends included, so no format in the range is left
             // to choose.
             for (int f = static_cast<int>(gl::Format::A8R8G8B8);
                  f <= static_cast<int>(gl::Format::A8R3G3B2); ++f) {
                 s.rejectTexture.insert(static_cast<gl::Format>(f));
             }
         },
         "Texture Format could not be chosen"},
        {"device", [](gl::DriverScript& s) { s.failCreateDevice = true; }, "CreateDevice failed"},
        {"line", [](gl::DriverScript& s) { Fail(s, "CreateLine:1"); }, "CreateLine failed"},
        {"large font", [](gl::DriverScript& s) { Fail(s, "CreateFont:2"); },
         "Could not create font"},
        {"quad vertices", [](gl::DriverScript& s) { Fail(s, "CreateVertexBuffer:1"); }, ""},
        {"quad vertex lock", [](gl::DriverScript& s) { Fail(s, "LockVertexBuffer:1"); }, ""},
        {"quad indices", [](gl::DriverScript& s) { Fail(s, "CreateIndexBuffer:1"); },
         "CreateIndexBuffer failed"},
        {"quad index lock", [](gl::DriverScript& s) { Fail(s, "LockIndexBuffer:1"); },
         "Index Buffer Lock failed"},
        {"object vertices", [](gl::DriverScript& s) { Fail(s, "CreateVertexBuffer:2"); },
         "CreateVertexBuffer failed"},
        {"object indices", [](gl::DriverScript& s) { Fail(s, "CreateIndexBuffer:2"); },
         "CreateIndexBuffer failed"},
        {"object vertex lock", [](gl::DriverScript& s) { Fail(s, "LockVertexBuffer:2"); },
         "Vertex Buffer Lock failed"},
        {"object index lock", [](gl::DriverScript& s) { Fail(s, "LockIndexBuffer:2"); },
         "Index Buffer Lock failed"},
        {"trail vertices", [](gl::DriverScript& s) { Fail(s, "CreateVertexBuffer:3"); },
         "CreateVertexBuffer failed"},
        {"object slots", [](gl::DriverScript& s) { Fail(s, "CreateVertexBuffer:4"); },
         "CreateVertexBuffer failed"},
        {"sprite", [](gl::DriverScript& s) { Fail(s, "CreateSprite:1"); }, "CreateSprite failed"},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameWindow::Options o;
        // Creation waits because the fault must be in place before the first step runs.
        o.create = false;
        GameWindow g(o);
        c.script(*g.script);
        g.Create();
        dxWindow& w = *g.window;
        EXPECT_EQ(g.created, nullptr);
        EXPECT_EQ(w.lastError, c.lastError);
        EXPECT_EQ(w.hwnd, nullptr);
        EXPECT_EQ(w.device, nullptr);
        EXPECT_EQ(w.d3d, nullptr);
        EXPECT_EQ(w.font, nullptr);
        EXPECT_EQ(w.objectVertexBuffer, nullptr);
        EXPECT_EQ(w.sceneTexture, nullptr);
        // This pointer is static and outlives the window, so left set it would refer to a released
        // device.
        EXPECT_EQ(Texture::pMainDevice, nullptr);
        EXPECT_TRUE(w.quitRequested) << "destroying the window asks to quit";
        w.Destroy();  // again: nothing is released twice
        w.Destroy();
    }
}

// Before the device: the window class, the window and the driver.
TEST(DeviceSetup, WindowCreationFailuresNameThemselves) {
    enum class Step { Register, Window, Driver };
    struct Case {
        Step step;
        const char* lastError;
        bool windowStays;  // only a missing driver leaves the window up
    };
    for (const Case& c : {Case{Step::Register, "RegisterClassEx failed", false},
                          Case{Step::Window, "CreateWindowEx failed", false},
                          Case{Step::Driver, "Direct3DCreate9 failed", true}}) {
        SCOPED_TRACE(c.lastError);
        GameWindow::Options o;
        o.create = false;
        GameWindow g(o);
        switch (c.step) {
            case Step::Register:
                platform::window_testing::NextFaults().failRegister = true;
                break;
            case Step::Window:
                platform::window_testing::NextFaults().failCreate = true;
                break;
            case Step::Driver:
                // A maker that returns null plays the part of Direct3D failing to start. The
                // window already exists by then, so it stays up until Destroy is called.
                gl::SetDriverMaker(
                    [](const gl::WindowSizes&) { return std::unique_ptr<gl::Driver>(); });
                break;
        }
        g.Create();
        dxWindow& w = *g.window;
        EXPECT_EQ(g.created, nullptr);
        EXPECT_EQ(w.lastError, c.lastError);
        EXPECT_EQ(w.hwnd != nullptr, c.windowStays);
        EXPECT_EQ(w.d3d, nullptr);
        EXPECT_EQ(w.device, nullptr);
        w.Destroy();
        w.Destroy();
        EXPECT_EQ(w.hwnd, nullptr);
        // The request to quit comes from destroying a real window. The first two cases never had
        // one, so the flag stays down for them even after Destroy.
        EXPECT_EQ(w.quitRequested, c.windowStays);  // destroying the window asks to quit
    }
    // Checked after the loop, so a window left behind by any of the three cases shows up.
    EXPECT_EQ(platform::window_testing::LiveWindows(), 0);
}

// An empty mode list and one without 1024 x 768 stop set-up in the same way. The message goes to
// standard output while lastError stays empty, and createdWith without a value shows that no
// device creation was attempted.
TEST(DeviceSetup, MissingDesignModePrintsTheLineAndFails) {
    for (auto modes : {std::vector<gl::DisplayMode>{},
                       std::vector<gl::DisplayMode>{{800, 600, 60, gl::Format::X8R8G8B8}}}) {
        GameWindow::Options o;
        o.create = false;
        GameWindow g(o);
        g.script->modes = modes;
        // The whole captured text has to match, so the capture covers Create alone.
        testing::internal::CaptureStdout();
        g.Create();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "This graphics card / monitor does not support a resolution of 1024 x 768");
        EXPECT_EQ(g.created, nullptr);
        EXPECT_EQ(g.window->lastError, "");
        EXPECT_FALSE(g.script->createdWith.has_value());
    }
}

// Each refusal moves the choice on by one: without D32 the depth format becomes D24X8, and without
// A8R8G8B8 the textures use X8R8G8B8. Without hardware transform and lighting, the device is
// created without hardware vertex processing.
TEST(DeviceSetup, ChoosesTheFirstUsableFormatsAndTheVertexProcessing) {
    GameWindow::Options o;
    o.create = false;
    GameWindow g(o);
    g.script->rejectDepth = {gl::Format::D32};
    g.script->rejectTexture = {gl::Format::A8R8G8B8};
    g.script->hardwareTransformAndLight = false;
    g.Create();
    ASSERT_NE(g.created, nullptr);
    EXPECT_EQ(g.script->createdWith->AutoDepthStencilFormat, gl::Format::D24X8);
    EXPECT_TRUE(g.script->createdWith->Windowed);
    EXPECT_EQ(g.script->createdWith->BackBufferWidth, 1024);
    EXPECT_EQ(g.window->textureFormat, gl::Format::X8R8G8B8);
    EXPECT_FALSE(*g.script->createdWithHardwareVertexProcessing);
}

TEST(DeviceSetup, SucceedsWithLoadingImagesQueuedAndFallbacksFirst) {
    GameWindow::Options o;
    o.loadingScreenPending = true;
    o.windowed1024 = false;
    GameWindow g(o);
    ASSERT_NE(g.created, nullptr);
    dxWindow& w = *g.window;
    EXPECT_EQ(Texture::pMainDevice, w.device);
    // Create uses up the request for a loading screen: the flag drops and two quads are queued.
    // The one queued first is drawn on top, so Load1.png must come before the full screen image.
    EXPECT_FALSE(gLoadingScreenPending);
    ASSERT_EQ(w.uiQueue.size(), 2u);
    EXPECT_EQ(w.uiQueue[0].textureHandle, gTextureManager.GetHandle("Load1.png"));
    EXPECT_EQ(w.uiQueue[1].textureHandle, gTextureManager.GetHandle("Screen_Loading.png"));
    // Handles are given out in loading order, so the fallbacks get 0 only if they are loaded
    // before anything else.
    EXPECT_EQ(gTextureManager.GetHandle(kDefaultResource), 0);
    EXPECT_EQ(gAnimationManager.GetHandle(kDefaultResource), 0);
    EXPECT_EQ(gTextureManager.GetHandle("Alpha.png"),
              gTextureManager.GetHandleByFile("Assets/Art/alpha.png"));
    EXPECT_FALSE(gTextureManager.entries[gTextureManager.GetHandle("Alpha.png")].keep);
    for (bool latch : {w.menuLatches[0], w.menuLatches[1], w.menuLatches[2], w.menuLatches[3]}) {
        EXPECT_FALSE(latch);
    }
    EXPECT_NE(w.heightMap, nullptr);
    EXPECT_NE(w.sprite, nullptr);
    // The game starts full screen at the desktop's size when the menus know it.
    EXPECT_FALSE(w.presentParams.Windowed);
    EXPECT_EQ(w.resolutionWidth, 1920);
    // The offsets centre the 1024 x 768 design area: (1920 - 1024) / 2 = 448 and, on a height of
    // 1080, (1080 - 768) / 2 = 156.
    EXPECT_EQ(w.offsetX, 448.0f);
    EXPECT_EQ(w.offsetY, 156.0f);
    w.Destroy();
    w.Destroy();
    EXPECT_EQ(w.device, nullptr);
    EXPECT_EQ(Texture::pMainDevice, nullptr);
}

// Files that are absent or unusable must not stop set-up. Each is either replaced by something
// built in or, like the height map, simply left null.
TEST(DeviceSetup, MissingFilesAreNotFatal) {
    GameWindow::Options o;
    o.create = false;
    GameWindow g(o);
    for (const char* f : {"Assets/Art/Default_Texture.png", "Graphics/Shaders/effect.fx",
                          "Graphics/Shaders/MyTest.tga", "Assets/Art/Quillfen.ttf"}) {
        std::filesystem::remove(g.content.Root() / f);
    }
    // Unlike effect.fx, this file exists but holds a line that cannot be compiled, which covers
    // the second way of losing a shader.
    g.content.Write("Graphics/Shaders/lighting.fx", "technique Technique0\npass P0\nbroken\n");
    g.Create();
    ASSERT_NE(g.created, nullptr) << g.window->lastError;
    // The built-in effects take the files' places, so the game stays visible.
    EXPECT_NE(g.window->effect, nullptr);
    EXPECT_NE(g.window->lightingEffect, nullptr);
    EXPECT_EQ(g.window->heightMap, nullptr);
    EXPECT_NE(g.window->font, nullptr);  // a system face instead
    // An unknown name yields -1, and the default texture is gone as well, so the Draw below must
    // get by with an object and a screen quad that have nothing to show.
    EXPECT_EQ(gTextureManager.GetHandle("Nothing"), -1);
    g.AddObject("Nothing", 512, 384, 50, 50);  // no texture and no fallback: skipped
    g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, -1);
    EXPECT_FALSE(g.Manager().Draw());
}

}  // namespace
