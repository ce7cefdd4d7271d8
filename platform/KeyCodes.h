#pragma once
// Keys are named by DirectInput key codes (PC set-1 scan codes; extended keys
// 0x80 + code) everywhere in the game and its content. This table maps SDL's
// scancodes onto them.
#include <SDL2/SDL_scancode.h>

namespace platform {

namespace key {
inline constexpr int Escape = 0x01;
inline constexpr int W = 0x11;
inline constexpr int A = 0x1E;
inline constexpr int S = 0x1F;
inline constexpr int D = 0x20;
inline constexpr int Space = 0x39;
inline constexpr int Up = 0xC8;
inline constexpr int Left = 0xCB;
inline constexpr int Right = 0xCD;
inline constexpr int Down = 0xD0;
}  // namespace key

// 0 for a key that has no DirectInput code.
int KeyCodeFromScancode(SDL_Scancode scancode);

}  // namespace platform
