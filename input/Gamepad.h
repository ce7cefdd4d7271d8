#pragma once
// One game pad: the state of the last two reads, edge tests on its buttons,
// the fire trigger and dead-zoned sticks.
#include <cstdint>

#include "core/Vector2.h"
#include "platform/Pad.h"

class Gamepad {
public:
    static constexpr int kLeftDeadZone = 7849;
    static constexpr int kRightDeadZone = 8689;
    static constexpr int kTriggerThreshold = 25;  // down above this

    Gamepad() = default;

    // previous = current, then a fresh read; an unplugged pad reads as zero.
    void Update();
    bool IsConnected() const { return connected != 0; }
    // A button in the mask went down since the last update.
    bool ButtonPressed(uint16_t mask) const;
    bool RightTriggerDown() const;
    // True outside the dead zone; `out` (when given) gets the stick in
    // 1/32768 units, y up, each axis reduced by the dead zone.
    bool GetLeftStick(Vector2* out = nullptr) const;
    bool GetRightStick(Vector2* out = nullptr) const;

    // The circular dead-zone test with per-axis reduction, on raw values.
    static bool ReadStick(int16_t x, int16_t y, int deadZone, Vector2* out);

    platform::PadReading current;
    platform::PadReading previous;
    int userIndex = 0;
    uint8_t connected = 0;
};
