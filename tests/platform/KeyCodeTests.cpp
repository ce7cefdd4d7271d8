/*
 * Checks on a sample of keys that SDL scancodes translate to DirectInput key codes.
 */
#include <gtest/gtest.h>

#include "platform/KeyCodes.h"

namespace {

TEST(KeyCodes, ScancodesMapToDirectInputCodes) {
    struct Case {
        SDL_Scancode scancode;
        int code;
    };
    // Return and keypad Enter must stay apart: 0x1C and 0x9C differ only in the 0x80 bit.
    // SDL_NUM_SCANCODES is one past the last valid index, so the last row needs a range check
    // before any table lookup.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},    {SDL_SCANCODE_W, 17},
        {SDL_SCANCODE_A, 30},        {SDL_SCANCODE_S, 31},
        {SDL_SCANCODE_D, 32},        {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_UP, 200},      {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},   {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_RALT, 0xB8},   {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_UNKNOWN, 0},   {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::KeyCodeFromScancode(c.scancode), c.code) << "scancode " << c.scancode;
    }
}

}  // namespace
