// The window is made hidden and shows by the end of the first frame, whether
// that frame drew or not: a frame that drew nothing shows black (never what
// the back buffer held before), a frame that drew shows its picture, and a
// level without graphics shows black on every frame, each frame presented
// like any other.
#include <gtest/gtest.h>

#include <string>

#include "graphics/GraphicsManager.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

using graphics_testing::GameWindow;

// A level that draws, or not, and may ask for the menu in its first update.
class FirstFrameLevel : public Vyk::Core::Level {
public:
    FirstFrameLevel(bool graphics, bool switchAtOnce) : switchAtOnce_(switchAtOnce) {
        name = "first";
        if (graphics) {
            graphicsManager = new GraphicsManager();
        }
    }
    void Update() override {
        if (switchAtOnce_ && ++frames_ == 1) {
            gEngine->nextLevel = LevelIndex::Menu;
        }
    }

private:
    bool switchAtOnce_;
    int frames_ = 0;
};

enum class Shows { Black, Picture };

struct FirstFrameCase {
    const char* name;
    bool graphics;      // the level has a graphics manager
    bool switchAtOnce;  // its first update asks for another level
    bool lostAtFirst;   // the device is lost for the first scene pass
    bool drawsObject;   // a white square in the middle of the level
    Shows first;        // what the first frame's present shows
    int framesToRun;    // frames run while the level is current (at most)
    int presents;       // presents over those frames
};

void PrintTo(const FirstFrameCase& c, std::ostream* os) {
    *os << c.name;
}

const FirstFrameCase kCases[] = {
    {"a_level_without_graphics", false, false, false, false, Shows::Black, 3, 3},
    {"a_first_frame_that_asks_for_another_level", true, true, false, true, Shows::Black, 1, 1},
    {"a_first_frame_whose_device_is_lost", true, false, true, true, Shows::Black, 1, 1},
    {"a_first_frame_that_draws", true, false, false, true, Shows::Picture, 1, 1},
};

bool AllBlack(const gl::Image& image, std::string& where) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.At(x, y);
            if (p[0] != 0 || p[1] != 0 || p[2] != 0) {
                where = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
                        std::to_string(p[2]);
                return false;
            }
        }
    }
    return true;
}

class FirstFrame : public ::testing::TestWithParam<FirstFrameCase> {};

TEST_P(FirstFrame, ShowsTheWindowByItsEnd) {
    const FirstFrameCase& c = GetParam();
    GameWindow game;
    ASSERT_NE(game.created, nullptr) << game.window->lastError;
    dxWindow& window = *game.window;
    FirstFrameLevel level(c.graphics, c.switchAtOnce);
    game.engine.levels[LevelIndex::Intro] = &level;
    Vyk::Object::GameObject* square = nullptr;
    if (c.drawsObject) {
        graphics_testing::WriteSolidPng(game.content, "Assets/Art/White.png", 8, 8, 0xFFFFFFFF);
        gTextureManager.Load("Assets/Art/White.png", "White.png", true);
        auto* object = new Vyk::Object::GameObject();
        object->live = 1;
        auto* t = new Vyk::Object::Transform();
        t->xPosition = 512;
        t->yPosition = 384;
        t->xScale = t->yScale = 100;
        object->components["transform"] = t;
        level.graphicsManager->CreateComponent(object)->textureName = "White.png";
        square = object;
    }
    if (c.lostAtFirst) {
        game.Device().cooperativeLevel = {gl::kDeviceLost};
    }
    // The back buffer holds a picture the player must never see.
    window.device->Clear(0xFFFF0000, 1.0f, 0);
    ASSERT_FALSE(window.IsShown()) << "the window showed before its first frame";

    const int before = game.Device().presents;
    for (int frame = 0; frame < c.framesToRun && game.engine.nextLevel == game.engine.currentLevel;
         ++frame) {
        RunFrame(game.engine);
        EXPECT_TRUE(window.IsShown()) << "hidden at the end of frame " << frame + 1;
    }

    EXPECT_EQ(game.Device().presents - before, c.presents);
    std::string where;
    const bool black = AllBlack(game.BackBuffer(), where);
    if (c.first == Shows::Black) {
        EXPECT_TRUE(black) << "the frame shown is not black: " << where;
    } else {
        EXPECT_FALSE(black) << "the frame that drew shows black";
    }
    EXPECT_FALSE(window.quitRequested);

    delete square;
    game.engine.levels[LevelIndex::Intro] = game.level.get();
    level.Unload();
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstFrame, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
