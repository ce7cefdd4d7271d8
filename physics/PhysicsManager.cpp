#include "physics/PhysicsManager.h"

#include <algorithm>
#include <bit>

#include "core/ComponentList.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/Vector2.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "graphics/dxWindow.h"
#include "physics/CollisionShapes.h"

using Vyk::Object::GameObject;
using Vyk::Object::Transform;
using Vyk::Physics::PhysicsComponent;

namespace {

// Object types that take part in rules (0 player to 5 explosion), and for
// each the types it has a rule with, whichever of the two is lower.
constexpr int kRuleTypes = 6;
constexpr uint32_t Bit(int type) {
    return 1u << type;
}
constexpr uint32_t kPartners[kRuleTypes] = {
    Bit(ObjectType::Wall) | Bit(ObjectType::Item) | Bit(ObjectType::Enemy),      // player
    Bit(ObjectType::Player) | Bit(ObjectType::Bullet) | Bit(ObjectType::Enemy),  // wall
    Bit(ObjectType::Wall) | Bit(ObjectType::Enemy),                              // bullet
    Bit(ObjectType::Player),                                                     // item
    Bit(ObjectType::Player) | Bit(ObjectType::Wall) | Bit(ObjectType::Bullet) |
        Bit(ObjectType::Explosion),  // enemy
    Bit(ObjectType::Enemy),          // explosion
};

Transform* TransformOf(const PhysicsComponent* physics) {
    return physics->owner ? physics->owner->GetTransform() : nullptr;
}

PhysicsManager::Body MakeBody(PhysicsComponent* physics, Transform* transform) {
    GameObject* owner = physics->owner;
    int enemyType = 0;
    if (owner && owner->type == ObjectType::Enemy) {
        auto* enemy = dynamic_cast<Vyk::Enemy*>(owner);
        enemyType = enemy ? enemy->type : 0;
    }
    return {physics, owner, transform, owner ? owner->type : ObjectType::None, enemyType};
}

void PlayerEnemyContact(const PhysicsManager::Body& player, const PhysicsManager::Body& enemy) {
    PhysicsComponent& a = *player.physics;
    PhysicsComponent& b = *enemy.physics;
    a.hit = true;
    player.owner->damageTaken += enemy.owner->damageDealt;
    enemy.owner->damageTaken += player.owner->damageDealt;
    a.immune = true;
    const Vector2 pa(player.transform->xPosition, player.transform->yPosition);
    const Vector2 pb(enemy.transform->xPosition, enemy.transform->yPosition);
    // Coincident centres give no direction: no knock-back, no scaling.
    if (pa.x != pb.x || pa.y != pb.y) {
        const Vector2 d = (pa - pb).Normalized();
        a.xVelocity += 12.0f * d.x;
        a.yVelocity += 12.0f * d.y;
        const Vector2 e = (pb - pa).Normalized();
        b.xVelocity += b.xVelocity * e.x * 0.5f;
        b.yVelocity += b.yVelocity * e.y * 0.5f;
    }
    if (gEngine) {
        if (auto* enginePlayer = dynamic_cast<Vyk::Player*>(gEngine->player)) {
            enginePlayer->hitClock.Restart();
        }
    }
}

}  // namespace

PhysicsComponent* PhysicsManager::CreateComponent(GameObject* object) {
    return component_list::Enter(components, object, new PhysicsComponent(), "physics");
}

void PhysicsManager::RemoveComponent(PhysicsComponent* component) {
    component_list::Remove(components, component);
}

void PhysicsManager::Update() {
    frameTimer.Stop();
    const float dt = static_cast<float>(frameTimer.GetSeconds());
    frameTimer.Start();
    if (gEngine && gEngine->gameState == GameState::Paused) {
        return;  // nothing moves, nothing collides, flags keep their values
    }
    Integrate(dt);
    // Nothing runs between the two halves, so the transforms found by the
    // integration still hold.
    Collide(&integrated_);
}

void PhysicsManager::Integrate(float dt) {
    // The centre of the current resolution (not of the design area).
    int width = 1024, height = 768;
    if (gEngine && gEngine->window) {
        width = gEngine->window->resolutionWidth;
        height = gEngine->window->resolutionHeight;
    }
    const float cx = static_cast<float>(width / 2);
    const float cy = static_cast<float>(height / 2);

    integrated_.resize(components.size());
    for (size_t k = 0; k < components.size(); ++k) {
        PhysicsComponent* c = components[k];
        // Disabled components move too; they only stay out of collisions.
        Transform* t = TransformOf(c);
        integrated_[k] = t;
        if (!t) {
            continue;
        }
        c->xVelocity *= c->damping;
        c->yVelocity *= c->damping;
        // A zero mass would turn even a zero force into NaN.
        if (c->mass != 0.0f) {
            const float inverseMass = 1.0f / c->mass;
            if (c->xForce != 0.0f) {
                c->xVelocity += c->xForce * inverseMass * dt;
            }
            if (c->yForce != 0.0f) {
                c->yVelocity += c->yForce * inverseMass * dt;
            }
        }
        // Velocities are per update: dt does not scale the move.
        t->xPosition += c->xVelocity;
        t->yPosition += c->yVelocity;

        const float x = t->xPosition, y = t->yPosition;
        const float sx = t->xScale, sy = t->yScale;
        Vyk::Physics::QuadrantBits q = 0;
        if (x - sx < cx && y + sy >= cy) {
            q |= Vyk::Physics::Quadrant::UpperLeft;
        }
        if (x + sx >= cx && y + sy >= cy) {
            q |= Vyk::Physics::Quadrant::UpperRight;
        }
        if (x - sx < cx && y - sy < cy) {
            q |= Vyk::Physics::Quadrant::LowerLeft;
        }
        if (x + sx >= cx && y - sy < cy) {
            q |= Vyk::Physics::Quadrant::LowerRight;
        }
        c->quadrants = q;
        c->xForce *= 0.0f;
        c->yForce *= 0.0f;
    }
}

[[gnu::always_inline]] inline void PhysicsManager::ResolveBodies(const Body& first,
                                                                 const Body& second) {
    // A is the owner with the lower object type.
    const bool swap = second.type < first.type;
    const Body& A = swap ? second : first;
    const Body& B = swap ? first : second;
    PhysicsComponent& pa = *A.physics;
    PhysicsComponent& pb = *B.physics;
    const Transform& ta = *A.transform;
    Transform& tb = *B.transform;

    using namespace ObjectType;
    switch (A.type) {
        case Player:
            if (B.type == Enemy) {
                if (!pa.immune && !pb.immune && collision::CirclesOverlap(ta, tb, 0.8f)) {
                    PlayerEnemyContact(A, B);
                }
            } else if (B.type == Item) {
                if (collision::PointInCircle(ta, tb)) {
                    pb.hit = true;
                }
            } else if (B.type == Wall) {
                collision::WallBounce(tb, *A.transform, &pa);
            }
            break;
        case Wall:
            if (B.type == Bullet) {
                if (collision::PointInBox(ta, tb)) {
                    pb.hit = true;
                }
            } else if (B.type == Enemy) {
                if (!pb.immune) {
                    collision::WallBounce(ta, tb, &pb);
                }
            }
            break;
        case Bullet:
            if (B.type == Enemy && !pa.hit && !pb.immune) {
                const float scale = B.enemyType == 5 ? 0.75f : 1.2f;
                if (collision::CirclesOverlap(ta, tb, scale)) {
                    pa.hit = true;
                    B.owner->damageTaken += A.owner->damageDealt;
                }
            }
            break;
        case Enemy:
            if (B.type == Explosion && !pa.immune && collision::CirclesOverlap(ta, tb, 0.4f)) {
                A.owner->damageTaken += B.owner->damageDealt;
            }
            break;
        default:
            break;  // no rule: walls with walls, bullets with the player, ...
    }
}

void PhysicsManager::Collide() {
    Collide(nullptr);
}

void PhysicsManager::Collide(const std::vector<Transform*>* knownTransforms) {
    // Gather what the pair loop reads, in list order. A component that is
    // disabled, or whose owner has no transform or a type without rules,
    // takes part in no rule and is left out.
    bodies_.clear();
    quadrants_.clear();
    types_.clear();
    const bool known = knownTransforms && knownTransforms->size() == components.size();
    for (size_t k = 0; k < components.size(); ++k) {
        PhysicsComponent* c = components[k];
        if (c->IsDisabled()) {
            continue;
        }
        Body body = MakeBody(c, known ? (*knownTransforms)[k] : TransformOf(c));
        if (!body.transform || body.type < 0 || body.type >= kRuleTypes) {
            continue;
        }
        bodies_.push_back(body);
        quadrants_.push_back(c->quadrants);
        types_.push_back(static_cast<uint8_t>(body.type));
    }

    // The same pairs, in the same order, as testing every j > i for a shared
    // quarter and a rule, without visiting the pairs that fail: bit j of
    // candidates(q, T) is set when body j reaches quarter q and has a rule
    // with type T.
    const size_t n = bodies_.size();
    const size_t words = (n + 63) / 64;
    auto candidates = [&](int quarter, int type) {
        return candidates_.data() + (static_cast<size_t>(quarter) * kRuleTypes + type) * words;
    };
    candidates_.assign(4 * kRuleTypes * words, 0);
    for (size_t j = 0; j < n; ++j) {
        const uint64_t bit = uint64_t{1} << (j % 64);
        for (int quarter = 0; quarter < 4; ++quarter) {
            if ((quadrants_[j] & (1u << quarter)) == 0) {
                continue;
            }
            for (int type = 0; type < kRuleTypes; ++type) {
                if (kPartners[type] & Bit(types_[j])) {
                    candidates(quarter, type)[j / 64] |= bit;
                }
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const Vyk::Physics::QuadrantBits qi = quadrants_[i];
        const int ti = types_[i];
        for (size_t w = (i + 1) / 64; w < words; ++w) {
            uint64_t m = 0;
            for (int quarter = 0; quarter < 4; ++quarter) {
                if (qi & (1u << quarter)) {
                    m |= candidates(quarter, ti)[w];
                }
            }
            if (w == (i + 1) / 64) {
                m &= ~uint64_t{0} << ((i + 1) % 64);  // later bodies only
            }
            while (m != 0) {
                const size_t j = w * 64 + static_cast<size_t>(std::countr_zero(m));
                m &= m - 1;
                ResolveBodies(bodies_[i], bodies_[j]);
            }
        }
    }
}

void PhysicsManager::ResolvePair(PhysicsComponent* first, PhysicsComponent* second) {
    if (!first || !second) {
        return;
    }
    const Body a = MakeBody(first, TransformOf(first));
    const Body b = MakeBody(second, TransformOf(second));
    if (a.transform && b.transform) {
        ResolveBodies(a, b);
    }
}
