#include "gameplay/Player.h"

namespace Vyk {

// The player's gameplay comes with the Playing level; until then a player is
// built with its defaults and does nothing.
Player::Player() {
    hitClock.Restart();
}

Player::~Player() = default;

void Player::GainPowerUp(int) {}
void Player::UpdatePowerUpLook() {}
void Player::PlayPoop() {}
void Player::Update() {}
void Player::Move(std::string) {}
void Player::UpdateTrail() {}
void Player::Shoot() {}
void Player::FireSingle() {}
void Player::FireBomb() {}
void Player::FireSpread(int, float, float) {}
void Player::FireLaser(int, int) {}
void Player::FireSpreadBomb() {}
void Player::FireLaserBomb() {}
void Player::FireSpreadLaser() {}

}  // namespace Vyk
