/*
 * Checks the gamepad in two layers. The first tests put raw values straight into the pad state or
 * call the conversion functions, which pins down dead zones, trigger threshold and axis
 * conversion. The later ones drive a virtual SDL device, where Update moves the current state to
 * previous and reads a new one, and ButtonPressed compares the two. A change on the device is
 * therefore invisible until the next Update.
 */
#include <gtest/gtest.h>

#include "input/Gamepad.h"
#include "platform/Pad.h"
#include "tests/input/VirtualPad.h"

namespace {

using input_test::VirtualPad;

// One raw stick step as a float; a reading of -32768 would be -1 before the dead zone is taken
// off.
constexpr float kUnit = 1.0f / 32768.0f;

// Two separate rules apply. The return value tests the stick's distance from the centre against a
// circle, while the output takes the dead zone off each axis on its own. So {6000, 6000} is
// outside the circle, yet both outputs are 0.
TEST(GamepadSticks, DeadZoneTable) {
    struct Case {
        int16_t x, y;
        int deadZone;
        bool outside;
        float outX, outY;
    };
    // For the diagonal edge, 2 * 5550 squared is 61,605,000, just under 7849 squared at
    // 61,606,801, while 5551 gives 61,627,202. At full deflection 2 * 32768 squared is
    // 2,147,483,648, one more than a signed 32-bit integer can hold.
    const Case cases[] = {
        {7849, 0, Gamepad::kLeftDeadZone, false, 0, 0},
        {7850, 0, Gamepad::kLeftDeadZone, true, kUnit, 0},
        {0, -7850, Gamepad::kLeftDeadZone, true, 0, -kUnit},
        {8689, 0, Gamepad::kRightDeadZone, false, 0, 0},
        {8690, 0, Gamepad::kRightDeadZone, true, kUnit, 0},
        {7850, 0, Gamepad::kRightDeadZone, false, 0, 0},
        // The diagonal band: outside the circle, inside the dead zone on both axes.
        {5550, 5550, Gamepad::kLeftDeadZone, false, 0, 0},
        {5551, 5551, Gamepad::kLeftDeadZone, true, 0, 0},
        {6000, 6000, Gamepad::kLeftDeadZone, true, 0, 0},
        {6000, 9000, Gamepad::kLeftDeadZone, true, 0, (9000 - 7849) * kUnit},
        // Full diagonals: the squared length needs more than 32 bits.
        {-32768, -32768, Gamepad::kLeftDeadZone, true, (-32768 + 7849) * kUnit,
         (-32768 + 7849) * kUnit},
        {32767, 32767, Gamepad::kRightDeadZone, true, (32767 - 8689) * kUnit,
         (32767 - 8689) * kUnit},
        {-32768, 32767, Gamepad::kLeftDeadZone, true, (-32768 + 7849) * kUnit,
         (32767 - 7849) * kUnit},
        {0, 0, Gamepad::kLeftDeadZone, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The 99s prove that the output is written in every case, with zeros when the stick is
        // inside the dead zone.
        Vector2 out(99.0f, 99.0f);
        EXPECT_EQ(Gamepad::ReadStick(c.x, c.y, c.deadZone, &out), c.outside)
            << c.x << "," << c.y << " zone " << c.deadZone;
        EXPECT_EQ(out.x, c.outX) << c.x << "," << c.y;
        EXPECT_EQ(out.y, c.outY) << c.x << "," << c.y;
        // The output pointer is optional, and leaving it out must not change the answer.
        EXPECT_EQ(Gamepad::ReadStick(c.x, c.y, c.deadZone, nullptr), c.outside);
    }
}

TEST(GamepadSticks, EachStickUsesItsOwnDeadZone) {
    Gamepad pad;
    // 8000 lies between the two dead zones, 7849 on the left and 8689 on the right, so the same
    // reading counts on one stick and not on the other.
    pad.current.pad.thumbLX = 8000;
    pad.current.pad.thumbRX = 8000;
    EXPECT_TRUE(pad.GetLeftStick());
    EXPECT_FALSE(pad.GetRightStick());
    pad.current.pad.thumbRY = -9000;
    Vector2 right;
    EXPECT_TRUE(pad.GetRightStick(&right));
    // The y axis takes the stick out of the circle, but x = 8000 is still within its own dead zone
    // and stays 0, while y becomes -311 steps.
    EXPECT_EQ(right.x, 0.0f);
    EXPECT_EQ(right.y, (-9000 + 8689) * kUnit);
}

TEST(GamepadTrigger, DownAbove25) {
    Gamepad pad;
    for (auto [value, down] :
         {std::pair<uint8_t, bool>{0, false}, {25, false}, {26, true}, {255, true}}) {
        pad.current.pad.rightTrigger = value;
        // The left trigger is held fully down throughout, so a mix-up of the two would fail the
        // rows that expect false.
        pad.current.pad.leftTrigger = 255;
        EXPECT_EQ(pad.RightTriggerDown(), down) << int(value);
    }
}

TEST(PadAxes, SdlValuesBecomeOurs) {
    struct Case {
        int16_t sdl, flipped;
    };
    // Negating -32768 gives 32768, which does not fit in 16 bits, so that end is held at 32767.
    for (Case c : {Case{0, 0}, {1000, -1000}, {-1000, 1000}, {32767, -32767}, {-32768, 32767}}) {
        EXPECT_EQ(platform::FlipStickAxis(c.sdl), c.flipped) << c.sdl;
    }
    struct Trigger {
        int16_t sdl;
        uint8_t byte;
    };
    // The rows fit value * 255 / 32767 rounded down, with negatives at 0: 16384 gives 127.5 and so
    // 127, and 128 gives 0.996 and so 0.
    for (Trigger t : {Trigger{0, 0}, {-32768, 0}, {32767, 255}, {128, 0}, {16384, 127}}) {
        EXPECT_EQ(platform::TriggerByte(t.sdl), t.byte) << t.sdl;
    }
}

class GamepadOnVirtualPad : public ::testing::Test {
protected:
    VirtualPad device;
    Gamepad pad;
};

TEST_F(GamepadOnVirtualPad, ReadsButtonsTriggersAndSticksYUp) {
    const std::pair<SDL_GameControllerButton, uint16_t> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, platform::pad::A},
        {SDL_CONTROLLER_BUTTON_B, platform::pad::B},
        {SDL_CONTROLLER_BUTTON_X, platform::pad::X},
        {SDL_CONTROLLER_BUTTON_Y, platform::pad::Y},
        {SDL_CONTROLLER_BUTTON_START, platform::pad::Start},
        {SDL_CONTROLLER_BUTTON_BACK, platform::pad::Back},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, platform::pad::LeftThumb},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, platform::pad::RightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, platform::pad::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, platform::pad::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, platform::pad::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, platform::pad::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, platform::pad::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, platform::pad::DpadRight},
    };
    // These two fix the numeric mask values, which the table alone would not, since it compares
    // the constants with themselves.
    EXPECT_EQ(platform::pad::Start, 0x0010);
    EXPECT_EQ(platform::pad::A, 0x1000);
    for (auto [button, bit] : buttons) {
        device.Button(button, true);
        pad.Update();
        ASSERT_TRUE(pad.IsConnected());
        // The whole mask is compared, so a stray bit fails too. That is why each button is
        // released before the next turn, whose Update picks up the release.
        EXPECT_EQ(pad.current.pad.buttons, bit) << "SDL button " << button;
        device.Button(button, false);
    }
    device.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    device.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL: up is negative
    device.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1234);
    device.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    device.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    device.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);  // released
    pad.Update();
    const platform::PadState& s = pad.current.pad;
    EXPECT_EQ(s.thumbLX, -32768);
    EXPECT_EQ(s.thumbLY, 32767);
    EXPECT_EQ(s.thumbRX, 1234);
    // Flipping 32767 gives -32767, so -32768 never comes out of a vertical axis.
    EXPECT_EQ(s.thumbRY, -32767);
    EXPECT_EQ(s.leftTrigger, 255);
    EXPECT_EQ(s.rightTrigger, 0);
    EXPECT_FALSE(pad.RightTriggerDown());
    Vector2 left;
    EXPECT_TRUE(pad.GetLeftStick(&left));
    EXPECT_LT(left.x, 0.0f);
    EXPECT_GT(left.y, 0.0f);
}

// A press is a button that is down now and was up at the previous Update. Holding it yields one
// press, and a second needs an Update that sees it released.
TEST_F(GamepadOnVirtualPad, ButtonPressedOnceAcrossUpdatesAndReconnects) {
    const uint16_t a = platform::pad::A;
    pad.Update();
    EXPECT_FALSE(pad.ButtonPressed(a));
    device.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Update();
    EXPECT_TRUE(pad.ButtonPressed(a));
    EXPECT_FALSE(pad.ButtonPressed(platform::pad::Start));
    pad.Update();  // still held
    EXPECT_FALSE(pad.ButtonPressed(a));
    device.Button(SDL_CONTROLLER_BUTTON_A, false);
    pad.Update();
    EXPECT_FALSE(pad.ButtonPressed(a));
    device.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Update();
    EXPECT_TRUE(pad.ButtonPressed(a));

    // Unplugged: all zero, not connected, nothing pressed.
    device.Detach();
    pad.Update();
    EXPECT_FALSE(pad.IsConnected());
    EXPECT_EQ(pad.current.pad.buttons, 0);
    // The full mask asks about all the buttons at once, so no bit may remain from the A held
    // before the unplugging.
    for (uint16_t mask : {platform::pad::A, platform::pad::Start, uint16_t(0xFFFF)}) {
        EXPECT_FALSE(pad.ButtonPressed(mask));
    }
    // Polling again while unplugged must leave the pad disconnected.
    pad.Update();
    EXPECT_FALSE(pad.IsConnected());

    // Plugged in again with A held: a press, since the last read was empty.
    device.Attach();
    device.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Update();
    EXPECT_TRUE(pad.IsConnected());
    EXPECT_TRUE(pad.ButtonPressed(a));
}

TEST(GamepadWithoutPads, ReadsAsUnplugged) {
    Gamepad pad;  // the pad layer is not started
    pad.current.pad.buttons = platform::pad::A;
    pad.Update();
    EXPECT_FALSE(pad.IsConnected());
    EXPECT_EQ(pad.current.pad.buttons, 0);
    // Update moves the old state to previous even when there is no pad to read. A was down before
    // and is up now, which is a release and not a press.
    EXPECT_EQ(pad.previous.pad.buttons, platform::pad::A);
    EXPECT_FALSE(pad.ButtonPressed(platform::pad::A));
}

}  // namespace
