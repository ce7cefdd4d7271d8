/*
 * Feeds the platform's live input by hand, polls the devices and checks what they copied and
 * whether the system cursor shows. Each poll takes keys, buttons and motion from the live state,
 * subject to window focus, and settles the cursor from its position, the window rectangle and the
 * windowed flag. Live input and cursor state are shared by the whole process, so the order of
 * writes and polls matters.
 */
#include <gtest/gtest.h>

#include "platform/Cursor.h"
#include "platform/CursorTesting.h"
#include "platform/KeyCodes.h"
#include "tests/input/InputFixture.h"

namespace {

using input_test::InputFixture;

class DevicesTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // Cursor visibility and its change counter are global, so they are reset on both sides of
        // a test; otherwise the expected counts would depend on which tests ran before.
        platform::cursor_testing::Reset();
    }
    void TearDown() override {
        platform::cursor_testing::Reset();
        InputFixture::TearDown();
    }
    // Moving the cursor has no effect on visibility until the poll that follows.
    void CursorAt(int x, int y) {
        platform::LiveInput().cursorX = x;
        platform::LiveInput().cursorY = y;
        devices().Poll();
    }
};

TEST_F(DevicesTest, PollCopiesKeysButtonsAndMotionWhileFocused) {
    platform::InputState& live = platform::LiveInput();
    live.keys[platform::key::Space] = 0x80;
    live.mouseButtons[1] = 0x80;
    live.mouseDx = 5;
    live.mouseDy = -3;
    live.wheel = 1;
    devices().Poll();
    EXPECT_EQ(devices().keys[platform::key::Space], 0x80);
    EXPECT_EQ(devices().mouseState.rgbButtons[1], 0x80);
    EXPECT_EQ(devices().mouseState.lX, 5);
    EXPECT_EQ(devices().mouseState.lY, -3);
    EXPECT_EQ(devices().mouseState.lZ, 1);
    // Motion is relative: the next poll has none.
    devices().Poll();
    // Polling consumes motion but not held state: lX falls from 5 to 0 while the key still reads
    // 0x80.
    EXPECT_EQ(devices().mouseState.lX, 0);
    EXPECT_EQ(devices().keys[platform::key::Space], 0x80);
}

TEST_F(DevicesTest, WithoutFocusEveryKeyAndButtonReadsUp) {
    platform::InputState& live = platform::LiveInput();
    live.keys[platform::key::Space] = 0x80;
    live.mouseButtons[0] = 0x80;
    devices().Poll();
    ASSERT_EQ(devices().mouseState.rgbButtons[0], 0x80);

    SetFocus(false);  // the button is still held in another window
    devices().Poll();
    EXPECT_EQ(devices().keys[platform::key::Space], 0);
    EXPECT_EQ(devices().mouseState.rgbButtons[0], 0);

    // Focus is compared with the game window's id, so focus on another window of the same program
    // also counts as none.
    platform::LiveInput().focusWindowId = input_test::kGameWindowId + 1;  // another window of ours
    devices().Poll();
    EXPECT_EQ(devices().mouseState.rgbButtons[0], 0);

    SetFocus(true);
    devices().Poll();
    // The live state kept the held key and button throughout, so they read as down again without a
    // new press.
    EXPECT_EQ(devices().keys[platform::key::Space], 0x80);
    EXPECT_EQ(devices().mouseState.rgbButtons[0], 0x80);
}

TEST_F(DevicesTest, UninitialisedDevicesDeliverNothing) {
    // Nothing initialises this object, so Poll must ignore the pressed key, and Shutdown must cope
    // with devices that were never set up.
    InputDevices fresh;
    platform::LiveInput().keys[platform::key::Space] = 0x80;
    fresh.Poll();
    EXPECT_EQ(fresh.keys[platform::key::Space], 0);
    EXPECT_FALSE(fresh.HasFocus());
    fresh.Shutdown();
}

TEST_F(DevicesTest, WindowedCursorShowsOnlyOutsideTheWindowBoundsIncluded) {
    window().presentParams.Windowed = true;
    // The rectangle is left, top, right, bottom, and all four edges count as inside: x = 1124
    // hides the cursor and 1125 shows it.
    window().windowRect = {100, 50, 1124, 818};
    struct Case {
        int x, y;
        bool visible;
    };
    const Case cases[] = {
        {500, 400, false}, {1124, 400, false}, {1125, 400, true},  {100, 50, false},
        {99, 50, true},    {100, 49, true},    {1124, 818, false}, {1124, 819, true},
    };
    for (const Case& c : cases) {
        CursorAt(c.x, c.y);
        EXPECT_EQ(platform::SystemCursorVisible(), c.visible) << c.x << "," << c.y;
    }
}

TEST_F(DevicesTest, VisibilityMovesOnlyOnAChange) {
    window().presentParams.Windowed = true;
    window().windowRect = {0, 0, 1024, 768};
    for (int i = 0; i < 20; ++i) {
        CursorAt(300, 300);  // over the window for many frames
    }
    EXPECT_FALSE(platform::SystemCursorVisible());
    // Twenty polls over the window make one change, from shown to hidden. Crossing to 1500 makes
    // the second, and moving on to 1600 adds none.
    EXPECT_EQ(platform::cursor_testing::VisibilityChanges(), 1);
    CursorAt(1500, 300);  // the first frame outside shows it
    EXPECT_TRUE(platform::SystemCursorVisible());
    CursorAt(1600, 300);
    EXPECT_EQ(platform::cursor_testing::VisibilityChanges(), 2);
}

TEST_F(DevicesTest, FullScreenKeepsTheCursorHidden) {
    window().presentParams.Windowed = false;
    window().windowRect = {0, 0, 1920, 1080};
    // Positions far outside the rectangle stay hidden too, so full screen ignores the bounds used
    // in windowed mode.
    for (auto [x, y] : {std::pair{500, 500}, {5000, 5000}, {-10, -10}}) {
        CursorAt(x, y);
        EXPECT_FALSE(platform::SystemCursorVisible()) << x << "," << y;
    }
    EXPECT_EQ(platform::cursor_testing::VisibilityChanges(), 1);
}

}  // namespace
