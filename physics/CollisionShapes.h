#pragma once
// The shape tests of the collision rules, on two objects' transforms (all
// comparisons include equality; circles use the y half extent as radius).
namespace Vyk::Object {
class GameObject;
class Transform;
}  // namespace Vyk::Object
namespace Vyk::Physics {
class PhysicsComponent;
}

namespace collision {

bool PointInBox(const Vyk::Object::Transform& box, const Vyk::Object::Transform& point);
bool PointInCircle(const Vyk::Object::Transform& circle, const Vyk::Object::Transform& point);
// `bScale` stands for b's half extents scaled for the test; b is not changed.
bool CirclesOverlap(const Vyk::Object::Transform& a, const Vyk::Object::Transform& b,
                    float bScale = 1.0f);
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
