// How each enemy type moves, timed by the music's beat and bar counters,
// and the sound cue each type posts on its beat.
#include <cmath>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "gameplay/Enemy.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Playing.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"
#include "platform/soundkit/SoundKit.h"

namespace {

constexpr float kDegreesPerRadian = 57.295826f;
constexpr float kRadiansPerDegree = 0.0174532924f;

// Bytes of AudioManager::cueArmed.
constexpr int kCueType1 = 0;
constexpr int kCueType4 = 2;
constexpr int kCueType2 = 3;
constexpr int kCueType3 = 4;
constexpr int kCueType5 = 6;

// A zero (or non-finite) vector has no direction: it takes +x.
Vector2 Unit(const Vector2& v) {
    const float length = v.Length();
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return {1.0f, 0.0f};
    }
    return v / length;
}

float AngleDegrees(const Vector2& v) {
    return std::atan2(v.y, v.x) * kDegreesPerRadian;
}

// Above the upper bound takes the upper bound, else below the lower the lower.
float Clamp(float value, float low, float high) {
    if (value > high) {
        return high;
    }
    if (value < low) {
        return low;
    }
    return value;
}

Vector2 ClampTo(const Vector2& v, float xLow, float xHigh, float yLow, float yHigh) {
    return {Clamp(v.x, xLow, xHigh), Clamp(v.y, yLow, yHigh)};
}

void PostCue(int byte, soundkit::EventId event, soundkit::GameObjectId object) {
    AudioManager* audio = gEngine->audio;
    if (audio && audio->cueArmed[static_cast<size_t>(byte)]) {
        soundkit::PostEvent(event, object);
        audio->cueArmed[static_cast<size_t>(byte)] = 0;
    }
}

int RandomBelow(int n) {
    return platform::Random() % n;
}

}  // namespace

namespace Vyk {

Vector2 Enemy::UpdateAI(int enemyType, int) {
    auto* physics = PhysicsOf(this);
    Vyk::Object::Transform* self = GetTransform();
    Vyk::Object::Transform* player =
        gEngine && gEngine->player ? gEngine->player->GetTransform() : nullptr;
    if (!physics || !self || !player) {
        return {};
    }
    // The audio thread writes the counters: one reading each per frame.
    const int beat = gEngine->audio ? gEngine->audio->beatCount.load() : 0;
    const int bar = gEngine->audio ? gEngine->audio->barCount.load() : 0;
    const Vector2 p{self->xPosition, self->yPosition};
    const Vector2 P{player->xPosition, player->yPosition};
    switch (enemyType) {
        case 1:
            return Chase(p, P, beat);
        case 2:
            return Orbit(p, P, beat, bar);
        case 3:
            return Step(p, P, beat);
        case 4:
            return Split(p, beat);
        case 5:
            return Pounce(p, P, beat);
        default:
            return {};
    }
}

// Homes on the player for four beats of every eight, then veers toward a
// point beside the player for four.
Vector2 Enemy::Chase(const Vector2& p, const Vector2& P, int beat) {
    Vyk::Object::Transform& self = *GetTransform();
    const int c = beat % 8;
    Vector2 desired;
    if (c < 4) {
        desired = P - p;
        if (c == 1) {
            PostCue(kCueType1, EventEnemyCue1, SoundObjectKoto);
        }
        targetChosen = false;
    } else {
        if (gEngine->audio) {
            gEngine->audio->cueArmed[kCueType1] = 1;
        }
        if (!targetChosen) {
            const int k = RandomBelow(150) - 50;
            const Vector2 side = Unit({P.y - p.y, -(P.x - p.x)});
            target = ClampTo(P + side * static_cast<float>(k * 10), 15.0f, 1020.0f, 15.0f, 800.0f);
            targetChosen = true;
        }
        desired = target - p;
    }
    const float r = self.rotation * kRadiansPerDegree;
    const Vector2 back{-std::sin(r), std::cos(r)};
    float delta =
        (std::atan2(desired.y, desired.x) - std::atan2(back.y, back.x)) * kDegreesPerRadian;
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    if (delta < -180.0f) {
        delta += 360.0f;
    }
    if (delta > 0.01f) {
        self.rotation -= 2.0f;
    } else if (delta < -0.01f) {
        self.rotation += 2.0f;
    }
    const float turned = self.rotation * kRadiansPerDegree;
    return Vector2{std::sin(turned), -std::cos(turned)} * 2.0f;
}

// Circles a centre counter-clockwise; flies away from a player who comes
// close, or charges through one that corners it.
Vector2 Enemy::Orbit(const Vector2& p, const Vector2& P, int beat, int bar) {
    Vyk::Object::Transform& self = *GetTransform();
    const float R = orbitRadius;
    auto clampToFit = [R](const Vector2& v) {
        return ClampTo(v, 2.0f * R + 65.0f, 1020.0f - 2.0f * R, 2.0f * R + 65.0f,
                       820.0f - 4.0f * R);
    };
    switch (orbitState) {
        case OrbitState::Placing: {
            target = clampToFit(p);
            if (Vector2::NotEqual(target, p)) {
                orbitState = OrbitState::Moving;
                targetChosen = true;
            } else {
                orbitState = OrbitState::Orbiting;
                targetChosen = false;
            }
            return {};
        }
        case OrbitState::Orbiting: {
            if (!targetChosen) {
                targetChosen = true;
                orbitAngle = self.rotation;
                const float a = orbitAngle * kRadiansPerDegree;
                target = p + Vector2{std::cos(a), std::sin(a)} * R;
            }
            AudioManager* audio = gEngine->audio;
            if (audio && bar != audio->lastType2CueBar && audio->cueArmed[kCueType2] &&
                beat % 16 == 0) {
                soundkit::PostEvent(EventEnemyCue2, SoundObjectFlute);
                audio->lastType2CueBar = bar;
                audio->cueArmed[kCueType2] = 0;
            }
            orbitAngle += 3.0f;
            self.rotation = orbitAngle;
            const float a = orbitAngle * kRadiansPerDegree;
            const Vector2 now = target - Vector2{std::cos(a), std::sin(a)} * R;
            self.xPosition = now.x;
            self.yPosition = now.y;
            if ((now - P).Length() < 150.0f) {
                orbitState = OrbitState::Moving;
                targetChosen = false;
            }
            return {};
        }
        default: {  // Moving
            if (!targetChosen) {
                targetChosen = true;
                target = ClampTo(p + Unit(p - P) * 350.0f, 65.0f, 920.0f, 65.0f, 620.0f);
                if ((target - p).Length() < 75.0f) {
                    charging = true;
                    target = ClampTo(p + Unit(P - p) * 350.0f, 65.0f, 1020.0f, 65.0f, 620.0f);
                }
            }
            self.rotation = 90.0f + AngleDegrees(target - p);
            const Vector2 velocity = Unit(target - p) * 4.0f;
            if ((p - P).Length() < 150.0f && !charging) {
                targetChosen = false;
            }
            if ((target - p).Length() < 20.0f) {
                orbitState = OrbitState::Orbiting;
                targetChosen = false;
                charging = false;
                const Vector2 fitted = clampToFit(target);
                if (Vector2::NotEqual(fitted, target)) {
                    target = fitted;
                    orbitState = OrbitState::Moving;
                    targetChosen = true;
                }
            }
            return velocity;
        }
    }
}

// The four sides of the type-3 enemy's clockwise square, by phase: the axis
// it steps along, the way it goes, and whether a player exactly level with it
// counts as lying that way (the first two sides say no, the last two yes).
struct SquareSide {
    bool alongX;
    float way;
    bool levelCountsAsThatWay;
};
constexpr SquareSide kSquare[4] = {
    {true, 1.0f, false},    // right
    {false, -1.0f, false},  // down
    {true, -1.0f, true},    // left
    {false, 1.0f, true},    // up
};

// One side of a clockwise square on every fourth beat: level with the
// player when within reach, else a long step; a short step when the player
// lies the other way.
Vector2 Enemy::Step(const Vector2& p, const Vector2& P, int beat) {
    if (beat != lastBeat && beat % 4 == 0) {
        lastBeat = beat;
        const SquareSide& side = kSquare[phase & 3];
        const float from = side.alongX ? p.x : p.y;
        const float player = side.alongX ? P.x : P.y;
        const float ahead = side.way * (player - from);
        float to = 0.0f;
        if (side.levelCountsAsThatWay ? ahead < 0.0f : ahead <= 0.0f) {
            to = from + side.way * 100.0f;
        } else {
            // Within reach (200 and a random 0-199) it stops level with the
            // player; otherwise it steps a fresh 200-399.
            const float reach = from + side.way * (200.0f + static_cast<float>(RandomBelow(200)));
            to = side.way * reach > side.way * player
                     ? player
                     : from + side.way * (200.0f + static_cast<float>(RandomBelow(200)));
        }
        target = side.alongX ? Vector2{to, p.y} : Vector2{p.x, to};
        if (phase == 0) {
            PostCue(kCueType3, EventEnemyCue3, SoundObjectSquare);
        }
        phase = (phase + 1) % 4;
    }
    target = ClampTo(target, 15.0f, 1020.0f, 15.0f, 820.0f);
    return (target - p) * 0.033333335f;
}

// Glides to a random point for eight beats of sixteen, then stops and
// splits off four minions.
Vector2 Enemy::Split(const Vector2& p, int beat) {
    if (!beatLatch && beat % 16 == 0) {
        beatLatch = true;
        const float x = static_cast<float>(RandomBelow(940) + 25);
        const float y = static_cast<float>(RandomBelow(600) + 25);
        target = {x, y};
    }
    if (beat % 16 == 8) {
        if (!beatLatch) {
            return {};
        }
        beatLatch = false;
        // The type-1 row learns of the minions only when they are made: a
        // split held back by a full arena leaves it as it was.
        if (gEngine->enemies.size() < 147) {
            if (auto* current = dynamic_cast<Vyk::Core::Playing*>(CurrentLevel())) {
                current->SpawnMinion(p.x, p.y + 20.0f, 0.0f);
                current->SpawnMinion(p.x - 20.0f, p.y, 90.0f);
                current->SpawnMinion(p.x, p.y - 20.0f, 180.0f);
                current->SpawnMinion(p.x + 20.0f, p.y, 270.0f);
                if (current->waveManager.types.size() > 1) {
                    current->waveManager.types[1].remaining -= 4;
                }
            }
        }
        PostCue(kCueType4, EventEnemyCue4, SoundObjectHarp);
    }
    return beatLatch ? (target - p) * 0.008333334f : Vector2{};
}

// Once every sixteen beats picks a point 100 to 299 units from the player in
// a random direction and swoops there, fast when far, slow when near.
Vector2 Enemy::Pounce(const Vector2& p, const Vector2& P, int beat) {
    if (beat % 16 != 4) {
        beatLatch = false;
    } else if (!beatLatch) {
        beatLatch = true;
        PostCue(kCueType5, EventEnemyCue5, SoundObjectMoon);
        const int s = RandomBelow(200) + 100;
        const int y0 = platform::Random();
        const int y1 = platform::Random();
        const int x0 = platform::Random();
        const int x1 = platform::Random();
        const Vector2 direction = Unit({static_cast<float>(x0 - x1), static_cast<float>(y0 - y1)});
        target = ClampTo(P + direction * static_cast<float>(s), 50.0f, 950.0f, 50.0f, 750.0f);
    }
    const Vector2 d = target - p;
    return d * 0.001f * (d.Length() * 0.01f);
}

}  // namespace Vyk
