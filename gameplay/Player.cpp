#include "gameplay/Player.h"

namespace Vyk {

// Movement and the shot patterns come with the Playing level's gameplay.
void Player::Move(std::string) {}

void Player::Shoot() {}

}  // namespace Vyk
