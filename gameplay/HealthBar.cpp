#include "gameplay/HealthBar.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Transform.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Player.h"
#include "graphics/GraphicsComponent.h"
#include "network/NetworkManager.h"

namespace Vyk {

namespace {

struct Placement {
    float x, y, xScale, yScale;
};
constexpr Placement kLocalBar{80.0f, 420.0f, 70.0f, 520.0f};
constexpr Placement kRemoteBar{92.0f, 100.0f, 18.0f, 135.0f};

}  // namespace

void HealthBar::Init(bool isMultiplayer) {
    Vyk::Object::Transform* transform = GetTransform();
    auto* graphics = GraphicsOf(this);
    if (!transform || !graphics) {
        return;
    }
    multiplayer = isMultiplayer;
    const Placement& at = multiplayer ? kRemoteBar : kLocalBar;
    transform->xPosition = at.x;
    transform->yPosition = at.y;
    transform->xScale = at.xScale;
    transform->yScale = at.yScale;
    transform->rotation = 0.0f;
    graphics->textureName = "HUD_leaves_16.png";
}

void HealthBar::Update() {
    Vyk::Object::Transform* transform = GetTransform();
    auto* graphics = GraphicsOf(this);
    if (!transform || !graphics || !gEngine) {
        return;
    }
    float health = 0.0f;
    if (multiplayer) {
        if (!gEngine->network) {
            return;
        }
        health = gEngine->network->remoteHP;
    } else {
        auto* player = dynamic_cast<Vyk::Player*>(gEngine->player);
        if (!player) {
            return;
        }
        health = player->hp;
    }
    graphics->textureName = TextureFor(health);
}

int HealthBar::LeavesFor(float health) {
    if (!std::isfinite(health)) {
        return 0;
    }
    // Far outside the bar's range the image saturates anyway; clamping first
    // keeps the conversion to int defined.
    volatile float h = std::clamp(health, -200.0f, 200.0f);
    // Rounded step by step in single precision: the boundaries at 93.75 and
    // 6.25 depend on it, so no fused multiply-add may merge the steps.
    volatile float scaled = h * 0.01f;
    scaled = scaled * -16.0f;
    const int n = 1 - static_cast<int>(scaled);
    return std::clamp(n, 0, 16);
}

std::string HealthBar::TextureFor(float health) {
    return "HUD_leaves_" + std::to_string(LeavesFor(health)) + ".png";
}

}  // namespace Vyk
