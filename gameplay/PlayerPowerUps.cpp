// The two power-up slots: gaining a colour, losing one to a hit, and the
// skin (and HUD icon) that the pair of slots selects.
#include "core/Engine.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Player.h"
#include "gameplay/Playing.h"
#include "graphics/GraphicsComponent.h"

namespace Vyk {

void Player::GainPowerUp(int colour) {
    if (firstSlot == PowerUpColour::None) {
        firstSlot = colour;
    } else if (secondSlot == colour) {
        // Both slots full and the colour already held: both become it.
        firstSlot = colour;
    } else if (secondSlot == PowerUpColour::None || firstSlot == colour) {
        secondSlot = colour;
    } else {
        secondSlot = firstSlot;
        firstSlot = colour;
    }
}

void Player::LosePowerUp() {
    // The second slot goes first, so the first is always the last to empty.
    if (secondSlot != PowerUpColour::None) {
        secondSlot = PowerUpColour::None;
    } else {
        firstSlot = PowerUpColour::None;
    }
}

void Player::UpdatePowerUpLook() {
    // Slots only ever hold 0 to 3; anything else keeps the skin it had.
    const bool inRange = firstSlot >= 0 && firstSlot <= 3 && secondSlot >= 0 && secondSlot <= 3;
    if (inRange) {
        currentSkin = &skins[static_cast<size_t>(firstSlot * 4 + secondSlot)];
    }
    auto* graphics = GraphicsOf(this);
    if (!graphics) {
        return;
    }
    graphics->textureName = currentSkin->playerTexture;
    if (!gEngine || gEngine->currentLevel != LevelIndex::Playing) {
        return;
    }
    auto* playing = dynamic_cast<Vyk::Core::Playing*>(gEngine->levels[LevelIndex::Playing]);
    if (!playing || !playing->powerUpIcon) {
        return;
    }
    if (auto* icon = GraphicsOf(playing->powerUpIcon)) {
        icon->textureName = currentSkin->iconTexture;
    }
}

}  // namespace Vyk
