#pragma once
// Menu screens without a device: a context that records what the screens do,
// button sets whose "Idle" and "Over" textures are named after them, and the
// screens' images under their own names.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "graphics/AnimationInstance.h"
#include "graphics/dxWindow.h"
#include "tests/support/TestContent.h"
#include "ui/MenuLayout.h"
#include "ui/ScreenContext.h"

namespace ui_testing {

using Log = std::vector<std::string>;
using Names = std::vector<std::string>;
using Set = std::set<std::string>;
using B = MenuButton;

// Records every effect in order: "hover", "clap", "mute", "unmute" and
// "resume" for events (with "@<object>" when the object is not the usual
// one), "sleep 160", "size 1920x1080 window" / "... full", "clock", "wave 3";
// bindings go to their own list.
class FakeScreenContext : public ScreenContext {
public:
    std::optional<CursorPoint> Cursor() override { return cursor; }
    bool LeftButtonDown() override { return leftDown; }
    int ResolutionWidth() override { return width; }
    int ResolutionHeight() override { return height; }
    bool Windowed() override { return windowed; }
    void SetResolution(bool w, float wd, float ht) override;
    void PostEvent(soundkit::EventId event, soundkit::GameObjectId object) override;
    void Sleep(uint32_t ms) override { log.push_back("sleep " + std::to_string(ms)); }
    int& NextLevel() override { return nextLevel; }
    int QuitLevel() override { return LevelIndex::Quit; }
    int& GameState() override { return gameState; }
    int PauseCooldown() override { return pauseCooldown; }
    int PauseCooldownLimit() override { return 30; }
    uint8_t& HoverArmed() override { return hoverArmed; }
    uint8_t& Muted() override { return muted; }
    void ResumeLevelClock() override { log.push_back("clock"); }
    void SetWaveState(int state) override { log.push_back("wave " + std::to_string(state)); }
    int32_t TextureHandle(const char* name) override;
    void Queue(int32_t textureHandle, QuadRect rect) override;
    void Bind(AnimationInstance& player, const char* setName) override;

    // Puts the window at one of the four sizes (or 1280 x 1024 for None).
    void SetClass(ResolutionClass size);
    // The cursor there, with the left button up or down.
    void Point(float x, float y, bool down = false) {
        cursor = CursorPoint{x, y};
        leftDown = down;
    }
    // A new frame: nothing logged or queued yet, the cursor at `at`.
    void Aim(CursorPoint at, bool down) {
        Clear();
        Point(at.x, at.y, down);
    }
    // Forgets what was logged and queued.
    void Clear() {
        log.clear();
        queue.clear();
        lookups.clear();
        binds.clear();
    }

    struct Quad {
        std::string texture;  // the texture's file name, "" for an unknown handle
        QuadRect rect;
    };

    std::optional<CursorPoint> cursor;
    bool leftDown = false;
    int width = 1024;
    int height = 768;
    bool windowed = false;
    int nextLevel = LevelIndex::Menu;
    int gameState = GameState::Running;
    int pauseCooldown = 30;
    uint8_t hoverArmed = 1;
    uint8_t muted = 0;
    std::vector<std::string> log;
    std::vector<Quad> queue;
    std::vector<std::string> lookups;  // image names looked up, in order
    std::vector<std::string> binds;    // animation sets bound, in order
};

// Every menu button's set ("<name>" with "Idle" first, then "Over", drawing
// "<name>_Idle" and "<name>_Over"), the screens' images, and a window whose
// screens run on a FakeScreenContext.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest();
    ~ScreenTest() override;

    // The buttons in "Over" among all 17.
    std::set<std::string> Over() const;
    // The sequence a button's player is on ("" when unbound).
    std::string Sequence(MenuButton button) const;
    // The queue as texture names, the rectangles checked against `rects`.
    std::vector<std::string> QueuedTextures() const;
    void ExpectRects(const std::vector<QuadRect>& rects) const;

    // Runs the main menu once, so every player is bound as in the game.
    void BindAll();
    // A new window (every screen variable and latch at its start), bound.
    void Fresh();

    testing_support::ScratchContent content;
    std::unique_ptr<dxWindow> window;
    FakeScreenContext context;
};

// "<button>_Over" or "<button>_Idle", as the queue shows a button.
std::string Look(MenuButton button, bool over);

// The screens' images (backgrounds, panels, the dialog), each a texture
// known by its own name; for tests that run the screens in the game's own
// context.
void AddScreenImages();
// The file name of a texture handle, "" for a handle with no texture.
std::string TextureFileName(int32_t handle);

}  // namespace ui_testing
