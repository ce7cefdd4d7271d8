#pragma once
// Game pads: SDL game controllers read as one fixed pad state (a button
// word, trigger bytes, signed 16-bit thumbs with y pointing up).
#include <cstdint>

namespace platform {

namespace pad {
inline constexpr uint16_t DpadUp = 0x0001;
inline constexpr uint16_t DpadDown = 0x0002;
inline constexpr uint16_t DpadLeft = 0x0004;
inline constexpr uint16_t DpadRight = 0x0008;
inline constexpr uint16_t Start = 0x0010;
inline constexpr uint16_t Back = 0x0020;
inline constexpr uint16_t LeftThumb = 0x0040;
inline constexpr uint16_t RightThumb = 0x0080;
inline constexpr uint16_t LeftShoulder = 0x0100;
inline constexpr uint16_t RightShoulder = 0x0200;
inline constexpr uint16_t A = 0x1000;
inline constexpr uint16_t B = 0x2000;
inline constexpr uint16_t X = 0x4000;
inline constexpr uint16_t Y = 0x8000;
}  // namespace pad

struct PadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;  // 0..255
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;  // y positive up
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

struct PadReading {
    uint32_t packetNumber = 0;  // changes whenever the state does
    PadState pad;
};

inline constexpr int kMaxPads = 4;

// Starts the game-controller subsystem; false when it cannot start (then no
// pad ever reads as connected). Balanced by StopPads.
bool StartPads();
void StopPads();

// Reads pad `userIndex` (0 is the first game controller attached). True
// when a controller is attached for it; otherwise the state is all zero.
bool ReadPad(int userIndex, PadReading& reading);

// SDL's stick y grows downwards and ours upwards; -32768 flips to 32767.
int16_t FlipStickAxis(int16_t sdlValue);
// SDL's trigger axis (0..32767; negative read as released) as a byte.
uint8_t TriggerByte(int16_t sdlValue);

}  // namespace platform
