#pragma once
// The first game pad, read as an XInput-style state.
#include <cstdint>

struct PadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

struct PadReading {
    uint32_t packetNumber = 0;
    PadState pad;
};

class Gamepad {
public:
    PadReading current;
    PadReading previous;
    int userIndex = 0;
    uint8_t connected = 0;
};
