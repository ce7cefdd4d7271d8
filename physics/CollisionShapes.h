#pragma once
// The shape tests of the collision rules, on two objects' transforms (all
// comparisons include equality; circles use the y half extent as radius).
#include "core/Transform.h"

namespace Vyk::Object {
class GameObject;
}  // namespace Vyk::Object
namespace Vyk::Physics {
class PhysicsComponent;
}

namespace collision {

inline bool PointInBox(const Vyk::Object::Transform& box, const Vyk::Object::Transform& point) {
    return point.xPosition >= box.xPosition - box.xScale &&
           point.xPosition <= box.xPosition + box.xScale &&
           point.yPosition >= box.yPosition - box.yScale &&
           point.yPosition <= box.yPosition + box.yScale;
}

inline bool PointInCircle(const Vyk::Object::Transform& circle,
                          const Vyk::Object::Transform& point) {
    const float dx = circle.xPosition - point.xPosition;
    const float dy = circle.yPosition - point.yPosition;
    return dx * dx + dy * dy <= circle.yScale * circle.yScale;
}

// `bScale` stands for b's half extents scaled for the test: the product a
// scaled half extent would hold. b itself never changes, so nothing needs
// restoring after the test.
inline bool CirclesOverlap(const Vyk::Object::Transform& a, const Vyk::Object::Transform& b,
                           float bScale = 1.0f) {
    const float dx = a.xPosition - b.xPosition;
    const float dy = a.yPosition - b.yPosition;
    const float reach = a.yScale + b.yScale * bScale;
    return dx * dx + dy * dy <= reach * reach;
}

// On contact pushes the object out of the wall and flips its velocity (when
// it has a physics component).
bool WallBounce(const Vyk::Object::Transform& wall, Vyk::Object::Transform& object,
                Vyk::Physics::PhysicsComponent* objectPhysics);

// The same on game objects; false when either lacks a transform.
bool PointInBox(const Vyk::Object::GameObject& box, const Vyk::Object::GameObject& point);
bool PointInCircle(const Vyk::Object::GameObject& circle, const Vyk::Object::GameObject& point);
bool CirclesOverlap(const Vyk::Object::GameObject& a, const Vyk::Object::GameObject& b);
bool WallBounce(const Vyk::Object::GameObject& wall, Vyk::Object::GameObject& object);

}  // namespace collision
