#include "physics/PhysicsManager.h"

#include <algorithm>
#include <utility>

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

// Which pairs of object types have a rule, by the lower type: bit t of
// kPartners[a] is set when types a < t meet.
constexpr uint32_t Bit(int type) {
    return 1u << type;
}
constexpr uint32_t kPartners[8] = {
    Bit(ObjectType::Wall) | Bit(ObjectType::Item) | Bit(ObjectType::Enemy),  // player
    Bit(ObjectType::Bullet) | Bit(ObjectType::Enemy),                        // wall
    Bit(ObjectType::Enemy),                                                  // bullet
    0,                                                                       // item
    Bit(ObjectType::Explosion),                                              // enemy
    0,
    0,
    0,
};

bool HasRule(int a, int b) {
    if (a > b) {
        std::swap(a, b);
    }
    return a >= 0 && b < 8 && (kPartners[a] & Bit(b)) != 0;
}

PhysicsManager::Body MakeBody(PhysicsComponent* physics) {
    GameObject* owner = physics->owner;
    Transform* transform = owner ? owner->GetTransform() : nullptr;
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
    auto* component = new PhysicsComponent();
    component->owner = object;
    if (object->live) {
        components.push_back(component);
    }
    if (Vyk::Component* old = object->GetComponent("physics")) {
        RemoveComponent(static_cast<PhysicsComponent*>(old));
    }
    object->components["physics"] = component;
    return component;
}

void PhysicsManager::RemoveComponent(PhysicsComponent* component) {
    auto it = std::find(components.begin(), components.end(), component);
    if (it != components.end()) {
        components.erase(it);
    }
    delete component;
}

void PhysicsManager::Update() {
    frameTimer.Stop();
    const float dt = static_cast<float>(frameTimer.GetSeconds());
    frameTimer.Start();
    if (gEngine && gEngine->gameState == GameState::Paused) {
        return;  // nothing moves, nothing collides, flags keep their values
    }
    Integrate(dt);
    Collide();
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

    for (PhysicsComponent* c : components) {
        // Disabled components move too; they only stay out of collisions.
        Transform* t = c->owner ? c->owner->GetTransform() : nullptr;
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

void PhysicsManager::Collide() {
    // Gather what the pair loop reads, in list order. A component that is
    // disabled, or whose owner has no transform or no rule with anything,
    // takes part in no rule and is left out.
    bodies_.clear();
    quadrants_.clear();
    for (PhysicsComponent* c : components) {
        if (c->IsDisabled()) {
            continue;
        }
        Body body = MakeBody(c);
        if (!body.transform || body.type < 0 || body.type > 5) {
            continue;
        }
        bodies_.push_back(body);
        quadrants_.push_back(c->quadrants);
    }
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        const Vyk::Physics::QuadrantBits qi = quadrants_[i];
        const int ti = bodies_[i].type;
        for (size_t j = i + 1; j < n; ++j) {
            if ((quadrants_[j] & qi) != 0 && HasRule(ti, bodies_[j].type)) {
                ResolveBodies(bodies_[i], bodies_[j]);
            }
        }
    }
}

void PhysicsManager::ResolvePair(PhysicsComponent* first, PhysicsComponent* second) {
    if (!first || !second) {
        return;
    }
    const Body a = MakeBody(first);
    const Body b = MakeBody(second);
    if (a.transform && b.transform) {
        ResolveBodies(a, b);
    }
}

void PhysicsManager::ResolveBodies(const Body& first, const Body& second) {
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
