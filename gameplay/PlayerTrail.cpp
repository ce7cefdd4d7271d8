// The colour ribbon behind the player: one cross-section a drawn frame, as
// wide as the drift, easing toward the colours of the power-up slots.
#include <cstdint>
#include <utility>

#include "core/Transform.h"
#include "gameplay/Player.h"

namespace Vyk {

namespace {

constexpr uint32_t kRed = 0xC01F24;
constexpr uint32_t kGreen = 0x11A34A;
constexpr uint32_t kBlue = 0x2FA2DA;
constexpr float kWidthFactor = 0.3846154f;
constexpr float kVStep = 0.016666668f;  // 1/60: v falls from 1 along the ribbon

uint32_t ColourOf(int slot) {
    switch (slot) {
        case PowerUpColour::Red:
            return kRed;
        case PowerUpColour::Green:
            return kGreen;
        case PowerUpColour::Blue:
            return kBlue;
        default:
            return 0;
    }
}

// The target colours of the left and the right vertex for a slot pair.
std::pair<uint32_t, uint32_t> Targets(int first, int second) {
    if (first == second) {
        return {ColourOf(first), ColourOf(first)};
    }
    if (first == PowerUpColour::None || second == PowerUpColour::None) {
        return {0, ColourOf(first + second)};
    }
    const int low = first < second ? first : second;
    const int high = first < second ? second : first;
    if (low == PowerUpColour::Red) {
        return {ColourOf(high), kRed};  // green-red, blue-red
    }
    return {kGreen, kBlue};
}

// A sixteenth of the way from `from` toward `to`, channel by channel; the
// alpha byte stays 0 (the brush texture gives the ribbon its alpha).
uint32_t Eased(uint32_t from, uint32_t to) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t a = (from >> shift) & 0xFF;
        const uint32_t b = (to >> shift) & 0xFF;
        out |= ((15 * a + b) / 16) << shift;
    }
    return out;
}

}  // namespace

void Player::UpdateTrail() {
    const Vyk::Object::Transform* transform = GetTransform();
    if (!transform) {
        return;
    }
    const float driftLength = drift.Length();
    const float w = driftLength * (transform->xScale / maxSpeed) * kWidthFactor;
    // Turned a quarter clockwise; with no drift both vertices sit at the centre.
    Vector2 side;
    if (driftLength > 0.0f) {
        side = Vector2(drift.y, -drift.x) / driftLength;
    }
    const float x = transform->xPosition, y = transform->yPosition;

    const bool knownSlots = firstSlot >= 0 && firstSlot <= 3 && secondSlot >= 0 && secondSlot <= 3;
    const auto [leftTarget, rightTarget] =
        knownSlots ? Targets(firstSlot, secondSlot) : std::pair<uint32_t, uint32_t>{0, 0};
    TrailPoint point;
    point.vertices[0] = {x - side.x * w, y - side.y * w, 0.0f, leftTarget, 0.0f, 0.0f};
    point.vertices[1] = {x + side.x * w, y + side.y * w, 0.0f, rightTarget, 0.0f, 0.0f};
    if (!trail.empty()) {
        for (int k = 0; k < 2; ++k) {
            point.vertices[k].colour =
                Eased(trail.back().vertices[k].colour, point.vertices[k].colour);
        }
    }
    trail.push_back(point);
    if (trail.size() > static_cast<size_t>(kMaxTrailPoints)) {
        trail.pop_front();
    }

    for (size_t i = 0; i < trail.size(); ++i) {
        const float v = 1.0f - static_cast<float>(i) * kVStep;
        trail[i].vertices[0].u = 0.0f;
        trail[i].vertices[0].v = v;
        trail[i].vertices[1].u = 1.0f;
        trail[i].vertices[1].v = v;
    }
}

}  // namespace Vyk
