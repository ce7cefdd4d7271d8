/*
 * Turns raw pad reads into button edges, a trigger test and dead-zoned sticks. Update has to run
 * once per frame before the queries, which work only on the two stored reads.
 */
#include "input/Gamepad.h"

#include <cstdint>

void Gamepad::Update() {
    previous = current;
    current = platform::PadReading{};
    connected = platform::ReadPad(userIndex, current) ? 1 : 0;
    if (!connected) {
        current = platform::PadReading{};
    }
}

bool Gamepad::ButtonPressed(uint16_t mask) const {
    return (previous.pad.buttons & mask) == 0 && (current.pad.buttons & mask) != 0;
}

bool Gamepad::RightTriggerDown() const {
    return current.pad.rightTrigger > kTriggerThreshold;
}

bool Gamepad::GetLeftStick(Vector2* out) const {
    return ReadStick(current.pad.thumbLX, current.pad.thumbLY, kLeftDeadZone, out);
}

bool Gamepad::GetRightStick(Vector2* out) const {
    return ReadStick(current.pad.thumbRX, current.pad.thumbRY, kRightDeadZone, out);
}

namespace {
// Subtracting the zone lets an axis rise from 0 at its edge instead of jumping.
int ReduceAxis(int v, int deadZone) {
    if (v > deadZone) {
        return v - deadZone;
    }
    if (v < -deadZone) {
        return v + deadZone;
    }
    return 0;
}
}  // namespace

bool Gamepad::ReadStick(int16_t x, int16_t y, int deadZone, Vector2* out) {
    // 64-bit: a full diagonal's squared length does not fit in 32 bits. A
    // stick exactly on the circle is still at rest.
    const int64_t x64 = x;
    const int64_t y64 = y;
    const int64_t d64 = deadZone;
    if (x64 * x64 + y64 * y64 <= d64 * d64) {
        if (out) {
            *out = Vector2(0.0f, 0.0f);
        }
        return false;
    }
    if (out) {
        // With a dead zone of 7849, x = 20000 and y = 5000 lie outside the circle, yet y reduces
        // to 0 and x to 12151, about 0.37. Full deflection gives about 0.76, not 1.
        const float unit = 1.0f / 32768.0f;
        *out = Vector2(static_cast<float>(ReduceAxis(x, deadZone)) * unit,
                       static_cast<float>(ReduceAxis(y, deadZone)) * unit);
    }
    return true;
}
