// The seven shot patterns, chosen by the pair of power-up slots. Five fire
// only on certain beats of the music; the two laser patterns on any beat.
#include <algorithm>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "gameplay/ArchetypeClone.h"
#include "gameplay/Bullet.h"
#include "gameplay/Player.h"
#include "platform/soundkit/SoundKit.h"

namespace Vyk {

namespace {

// Turns one request to fire into a volley of bullets. ShootOnBeat re-arms the gate when the beat
// number changes, Shoot picks a pattern from the two slots, and the pattern asks OpenGate before
// it builds anything. The patterns then hand each start point and direction to AddBullet, which
// appends a clone to the player's bullets, where AgeBullets later ages and deletes it. The aim
// must be set before the call, because the gate and the patterns read it from the player.
constexpr int kBombLifetime = 50;  // steps

// The audio thread writes the counter: each pattern reads it once, at its gate.
int CurrentBeat() {
    // Without audio the beat is 0, which is neither odd nor the first of four, so only the laser
    // patterns can fire.
    return gEngine && gEngine->audio ? gEngine->audio->beatCount.load() : 0;
}
bool OddBeat(int beat) {
    return beat % 2 == 1;
}
// Passes beats 1, 5, 9 and so on, which makes bombs half as frequent as the odd-beat patterns.
bool FirstBeatOfFour(int beat) {
    return beat % 4 == 1;
}

Vector2 Turned(Vector2 aim, float degrees) {
    return Vector2::Rotate(aim, degrees).Normalized();
}

}  // namespace

void Player::Shoot() {
    if (firstSlot < 0 || firstSlot > 3 || secondSlot < 0 || secondSlot > 3) {
        return;
    }
    using namespace PowerUpColour;
    // The pair is read as a two-digit number in base 4, which is unique only while both slots are
    // within 0 to 3; hence the check above.
    switch (firstSlot * 4 + secondSlot) {
        case None * 4 + None:
            FireSingle();
            break;
        case Red * 4 + None:
        case Red * 4 + Red:
            FireBomb();
            break;
        case Red * 4 + Green:
        case Green * 4 + Red:
            FireSpreadBomb();
            break;
        case Red * 4 + Blue:
        case Blue * 4 + Red:
            FireLaserBomb();
            break;
        case Green * 4 + None:
            FireSpread(3, -10.0f, 6.5f);  // -10, -3.5 and +3 degrees
            break;
        case Green * 4 + Green:
            // Six bullets at -10, -6, -2, 2, 6 and 10 degrees, even on both sides of the aim.
            FireSpread(6, -10.0f, 4.0f);
            break;
        case Green * 4 + Blue:
        case Blue * 4 + Green:
            FireSpreadLaser();
            break;
        case Blue * 4 + None:
            FireLaser(-1, 2);
            break;
        case Blue * 4 + Blue:
            FireLaser(-3, 4);
            break;
        default:
            break;  // an empty first slot with a full second never arises
    }
}

void Player::ShootOnBeat(int beat) {
    if (beat != volleyBeat) {
        volleyBeat = beat;
        firedThisBeat = false;
    }
    // Called even when the beat is unchanged, so a volley refused earlier in the beat, say for
    // lack of aim, can still go out later in it.
    Shoot();
}

// Tests and claims the beat in one go, so call it once per volley and fire if it returns true. The
// bullet cap is compared before the volley: with 9 bullets out of 10, a spread of six still leaves
// whole and makes 15.
bool Player::OpenGate(bool beatAllows) {
    // With no aim (the mouse on the player's centre) there is no way to fire.
    const bool aimed = aim.LengthSquared() > 0.0f;
    if (!currentSkin ||
        bullets.size() >= static_cast<size_t>(std::max(0, currentSkin->maxBullets)) ||
        !beatAllows || firedThisBeat || !aimed) {
        return false;
    }
    // Set only after all tests pass, so a refused attempt does not use up the beat.
    firedThisBeat = true;
    return true;
}

Vector2 Player::OffsetStart() const {
    const Vyk::Object::Transform* t = GetTransform();
    if (!t) {
        return Vector2();
    }
    // The aim's y points down the screen and the world's y up, hence the minus. A player at x 100
    // with half width 25 aiming right starts the shot at x 125.
    return {t->xPosition + t->xScale * aim.x, t->yPosition - t->yScale * aim.y};
}

void Player::PostShot() {
    soundkit::PostEvent(EventShot, SoundObjectWoodblock);
}

// Reads currentSkin unchecked, so it relies on OpenGate having passed. A null waveFactor means a
// straight flight; otherwise the value is read during the call, so a caller's local is enough.
void Player::AddBullet(Vector2 from, Vector2 d, int kind, const float* waveFactor) {
    const Vyk::Object::Transform* own = GetTransform();
    if (!own) {
        return;
    }
    Bullet* bullet = CloneArchetypeAs<Bullet>("Bullet");
    if (!bullet) {
        return;
    }
    const PowerUpSkin& skin = *currentSkin;
    const float speed = skin.bulletSpeed;
    bullet->Init(from.x, from.y, speed * d.x, -speed * d.y, skin.bulletSize, skin.bulletSize,
                 skin.bulletPhysicsType, skin.bulletDamage, skin.bulletTexture);
    bullet->kind = kind;
    if (kind == BulletKind::Bomb) {
        // AgeBullets takes one off per step and bursts the bomb at 0, so 50 steps of 1/60 s give
        // about 0.83 s of flight.
        bullet->lifetime = kBombLifetime;
    }
    bullet->waveMotion = waveFactor != nullptr;
    if (waveFactor) {
        // Stored with y up, like the velocity. The perpendicular is a quarter turn
        // counterclockwise: (1, 0) gives (0, 1).
        bullet->direction = Vector2(d.x, -d.y).Normalized();
        bullet->perpendicular = Vector2(-bullet->direction.y, bullet->direction.x).Normalized();
        bullet->start = Vector2(own->xPosition, own->yPosition);
        bullet->waveFactor = *waveFactor;
    }
    if (Vyk::Object::Transform* t = bullet->GetTransform()) {
        t->rotation = Vector2::AngleTo(Vector2(1.0f, 0.0f), d, true);
    }
    bullets.push_back(bullet);
}

void Player::FireSingle() {
    if (!OpenGate(OddBeat(CurrentBeat()))) {
        return;
    }
    const Vyk::Object::Transform* t = GetTransform();
    AddBullet(t ? Vector2(t->xPosition, t->yPosition) : Vector2(), aim, BulletKind::Single);
    PostShot();
}

void Player::FireBomb() {
    if (!OpenGate(FirstBeatOfFour(CurrentBeat()))) {
        return;
    }
    AddBullet(OffsetStart(), aim, BulletKind::Bomb);
    PostShot();
}

void Player::FireSpread(int count, float startAngle, float stepAngle) {
    if (!OpenGate(OddBeat(CurrentBeat()))) {
        return;
    }
    const Vector2 from = OffsetStart();
    for (int i = 0; i < count; ++i) {
        AddBullet(from, Turned(aim, startAngle + static_cast<float>(i) * stepAngle),
                  BulletKind::Spread);
    }
    PostShot();
}

void Player::FireLaser(int firstFactor, int endFactor) {
    if (!OpenGate(true)) {
        return;
    }
    const Vector2 from = OffsetStart();
    // The end is exclusive and the step 2, so (-1, 2) gives factors -1 and 1, and (-3, 4) gives
    // -3, -1, 1 and 3.
    for (int k = firstFactor; k < endFactor; k += 2) {
        const float factor = static_cast<float>(k);
        AddBullet(from, aim, BulletKind::Laser, &factor);
    }
    PostShot();
}

void Player::FireSpreadBomb() {
    if (!OpenGate(FirstBeatOfFour(CurrentBeat()))) {
        return;
    }
    const Vector2 from = OffsetStart();
    for (float angle : {-10.0f, 0.0f, 10.0f}) {
        AddBullet(from, Turned(aim, angle), BulletKind::Bomb);
    }
    PostShot();
}

void Player::FireLaserBomb() {
    if (!OpenGate(OddBeat(CurrentBeat()))) {
        return;
    }
    const Vector2 from = OffsetStart();
    for (int k : {-1, 1}) {
        const float factor = 2.0f * static_cast<float>(k);
        AddBullet(from, aim, BulletKind::Bomb, &factor);
        PostShot();  // once per bomb: this pattern is heard twice
    }
}

void Player::FireSpreadLaser() {
    if (!OpenGate(true)) {
        return;
    }
    const Vector2 from = OffsetStart();
    // Three directions with factors -3 and 3 each make six bullets, but one sound.
    for (float angle : {-5.0f, 0.0f, 5.0f}) {
        for (int k : {-1, 1}) {
            const float factor = 3.0f * static_cast<float>(k);
            AddBullet(from, Turned(aim, angle), BulletKind::Laser, &factor);
        }
    }
    PostShot();
}

}  // namespace Vyk
