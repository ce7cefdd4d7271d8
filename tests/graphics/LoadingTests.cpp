// The asset lists behind the loading screen, loaded by the first present.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/AssetLists.h"
#include "graphics/Animation.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "tests/support/GraphicsTestSupport.h"
#include "ui/Intro.h"

namespace {

using graphics_testing::GameWindow;

// The elapsed milliseconds are cut down to whole seconds, and the second picks the image. The
// table is uneven because some images stay for two seconds: 0 and 1 give Load1.png, 4 and 5 give
// Load4.png, 8 and 9 give Load3.png.
TEST(LoadingScreen, ProgressImageByWholeSeconds) {
    const char* expected[] = {"Load1.png", "Load1.png", "Load2.png", "Load3.png",
                              "Load4.png", "Load4.png", "Load1.png", "Load2.png",
                              "Load3.png", "Load3.png", "Load4.png", "Load1.png"};
    for (int s = 0; s < 12; ++s) {
        // Both ends of a second are checked so that rounding up would show: 5999 ms must still
        // give Load4.png, while 6000 ms gives Load1.png.
        EXPECT_STREQ(LoadingProgressImage(s * 1000 + 999), expected[s]) << s;
        EXPECT_STREQ(LoadingProgressImage(s * 1000), expected[s]) << s;
    }
}

// Opens a game window, records the paths of opened files and arms the first-frame load, so the
// next Present in a test reads whatever lists that test has written.
class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g.created, nullptr) << g.window->lastError;
        graphics_testing::WriteSolidPng(g.content, "Assets/Art/red.png", 8, 8, 0xFF0000FF);
        // The observer holds a pointer to this fixture, which is why TearDown has to remove it
        // before the members are destroyed.
        platform::SetFileOpenObserver([this](const std::string& path) { opened.push_back(path); });
        gFirstFrameLoadPending = true;
    }
    void TearDown() override { platform::SetFileOpenObserver(nullptr); }

    // Paths are compared as exact text, so a test must spell a path just as the loader opens it.
    int Opened(const std::string& path) const {
        return static_cast<int>(std::count(opened.begin(), opened.end(), path));
    }

    GameWindow g;
    std::vector<std::string> opened;
};

// The texture list names three entries but two distinct images, and the animation list names one.
// A repeated name still costs a frame, yet it registers no second texture and makes no second
// named entry.
TEST_F(LoadingTest, FirstPresentLoadsBothListsOnceWithAFramePerName) {
    g.content.Write("Assets/Assets.txt", "red.png Load1.png\nLoad1.png\n");
    g.content.Write("Assets/Animations.txt", "1\nDefault_Animation.txt\n");
    const int presents = g.Device().presents;
    const size_t textures = gTextureManager.entries.size();
    g.window->Present();
    // One present belongs to the call itself, three to the names in the texture list with the
    // repeated Load1.png counted again, and one to the animation list: five in total.
    EXPECT_EQ(g.Device().presents, presents + 1 + 3 + 1);
    EXPECT_EQ(gTextureManager.entries.size(), textures + 1);  // Load1.png was loaded already
    EXPECT_EQ(g.window->namedTextures.size(), 2u);
    // The last name on the list decides this pointer, even though its texture was loaded before.
    EXPECT_EQ(g.window->lastListedTexture, gTextureManager.GetByName("Load1.png")->texture);
    EXPECT_EQ(gAnimationManager.GetByName("Default_Animation.txt"),
              gAnimationManager.GetByName(kDefaultResource));
    // The last step queued the loading screen for the next frame, image on top.
    ASSERT_EQ(g.window->uiQueue.size(), 2u);
    EXPECT_EQ(g.window->uiQueue[0].textureHandle, gTextureManager.GetHandle("Load1.png"));
    EXPECT_EQ(g.window->uiQueue[0].vertices[0].x, 0.625f);
    EXPECT_EQ(g.window->uiQueue[1].textureHandle, gTextureManager.GetHandle("Screen_Loading.png"));

    g.window->Present();
    EXPECT_EQ(Opened("Assets/Assets.txt"), 1);
    EXPECT_EQ(Opened("Assets/Animations.txt"), 1);
    // The first call made five presents and the second made one, since the load does not run again
    // once it is done.
    EXPECT_EQ(g.Device().presents, presents + 6);

    const int live = g.window->device->Pool()->LiveCount();
    // Releasing twice checks that the second call finds nothing left to release: the live count
    // falls by two in total, not four. The name table keeps its two entries.
    g.window->ReleaseNamedObjects();
    g.window->ReleaseNamedObjects();
    EXPECT_EQ(g.window->device->Pool()->LiveCount(), live - 2);
    EXPECT_EQ(g.window->namedTextures.size(), 2u);
    EXPECT_EQ(g.window->lastListedTexture, nullptr);
}

// A texture list of nothing but white space, an empty one and a missing one are treated alike, as
// are an animation count of zero, a negative count, a word in place of the count and a missing
// file. The name after a bad count is never loaded.
TEST_F(LoadingTest, EmptyOrMissingListsDrawNothing) {
    struct Case {
        const char* textures;  // null: no file
        const char* animations;
    };
    for (const Case& c :
         {Case{" \n\t\n", "0 Default_Animation.txt"}, Case{nullptr, "-3 Default_Animation.txt"},
          Case{"", "word Default_Animation.txt"}, Case{nullptr, nullptr}}) {
        // Files from the previous case would otherwise still be there and turn a missing-file case
        // into a different one. Removing a file that does not exist is no error here.
        std::filesystem::remove(g.content.Root() / "Assets/Assets.txt");
        std::filesystem::remove(g.content.Root() / "Assets/Animations.txt");
        if (c.textures) {
            g.content.Write("Assets/Assets.txt", c.textures);
        }
        if (c.animations) {
            g.content.Write("Assets/Animations.txt", c.animations);
        }
        // The load disarms itself once it has run, so it is armed again for this case.
        gFirstFrameLoadPending = true;
        const int presents = g.Device().presents;
        // The animation manager is global and already holds entries, so the test compares with the
        // count from before the load instead of with zero.
        const size_t sets = gAnimationManager.entries.size();
        g.window->Present();
        EXPECT_EQ(g.Device().presents, presents + 1);
        EXPECT_EQ(gAnimationManager.entries.size(), sets);
    }
}

// The list claims five names but holds two, so reading stops at the end of the text: one present
// for the call plus two for the names. The missing file takes its frame as well, although it adds
// no set.
TEST_F(LoadingTest, AnimationListBindsListNamesAndStopsAtItsEnd) {
    g.content.Write("Assets/Animations/a.txt", "Alpha 1 Idle 1 100 1 16 16 1 1 Assets/Art/red.png");
    g.content.Write("Assets/Assets.txt", "");
    g.content.Write("Assets/Animations.txt", "5 a.txt missing.txt");
    const int presents = g.Device().presents;
    g.window->Present();
    EXPECT_EQ(g.Device().presents, presents + 1 + 2);
    ASSERT_NE(gAnimationManager.GetByName("a.txt"), nullptr);
    // The set's own name, read from inside its file, and the name used in the list lead to the
    // same entry.
    EXPECT_EQ(gAnimationManager.GetByName("Alpha"), gAnimationManager.GetByName("a.txt"));
    EXPECT_EQ(gAnimationManager.GetByName("missing.txt"),
              gAnimationManager.GetByName(kDefaultResource));
}

// Once the first-frame load is over, an intro level starts its splash clock and gives the first
// splash object its picture. The lists are empty here, so the load adds no frames of its own.
TEST(LoadingScreenIntro, FirstPresentStartsTheSplashSequence) {
    GameWindow::Options o;
    o.intro = true;
    GameWindow g(o);
    ASSERT_NE(g.created, nullptr);
    // The cast holds because the intro option makes the window's level an Intro.
    auto* intro = static_cast<Vyk::Core::Intro*>(g.level.get());
    g.content.Write("Assets/Assets.txt", "");
    g.content.Write("Assets/Animations.txt", "0");
    platform::ManualClock clock;
    // This clock stands still unless set, so the splash must start at exactly 9000.
    clock.ms = 9000;
    platform::SetClockSource(&clock);
    Vyk::Object::GameObject* splash = g.AddObject("Alpha.png", 512, 384, 512, 384);
    intro->firstSplash = splash;
    gFirstFrameLoadPending = true;
    g.window->Present();
    EXPECT_TRUE(intro->started);
    EXPECT_EQ(intro->splashClock.start, static_cast<int>(clock.ms));
    EXPECT_EQ(static_cast<Vyk::Graphics::GraphicsComponent*>(splash->GetComponent("graphics"))
                  ->textureName,
              "OstraSplash.png");

    // A splash object without graphics, or none at all, is passed over.
    Vyk::Object::GameObject bare;
    for (Vyk::Object::GameObject* first : {&bare, static_cast<Vyk::Object::GameObject*>(nullptr)}) {
        intro->firstSplash = first;
        // The flag is still set from the run before, so without this the check below would pass
        // even if the sequence did not start.
        intro->started = false;
        gFirstFrameLoadPending = true;
        g.window->Present();
        EXPECT_TRUE(intro->started);
    }
    intro->firstSplash = nullptr;
    // The clock is a local declared after the window and is destroyed before it, so it must be
    // uninstalled first.
    platform::SetClockSource(nullptr);
}

}  // namespace
