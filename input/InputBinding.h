#pragma once
// A key or mouse-button entry of the input state table bound to a behaviour.
#include <string>

// Offsets of the input state table; a binding's code is a key (0-255) or a
// mouse button (0-3) plus one of these.
namespace InputCode {
inline constexpr int Pressed = 0;
inline constexpr int Triggered = 256;
inline constexpr int Released = 512;
inline constexpr int MousePressed = 768;
inline constexpr int MouseTriggered = 772;
inline constexpr int MouseReleased = 776;
inline constexpr int TableSize = 780;
inline constexpr int Unset = -1;  // never fires
}  // namespace InputCode

struct InputBinding {
    int code = InputCode::Unset;
    std::string behaviour;
    std::string data;
};
