/*
 * Bounces an object off a wall and offers the shape tests on game objects. WallBounce sorts the
 * object's centre into one of nine cells around the wall; the cell decides between a face test and
 * a corner test, and a hit moves the object and reverses its velocity. The game object versions
 * fetch the transforms and pass them on.
 */
#include "physics/CollisionShapes.h"

#include <cmath>

#include "core/FloatMath.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "physics/PhysicsComponent.h"

namespace collision {

using Vyk::Object::GameObject;
using Vyk::Object::Transform;

bool WallBounce(const Transform& wall, Transform& object, Vyk::Physics::PhysicsComponent* physics) {
    const float wx = wall.xPosition, wy = wall.yPosition;
    const float wsx = wall.xScale, wsy = wall.yScale;
    const float osx = object.xScale, osy = object.yScale;
    // References, so the assignments below move the object itself.
    float& ox = object.xPosition;
    float& oy = object.yPosition;

    // A centre exactly on the left or lower edge counts as within the wall's span, one on the
    // right or upper edge as beyond it. Right of the wall and level with it gives 2 + 3 * 1 = 5.
    const int column = ox < wx - wsx ? 0 : (ox < wx + wsx ? 1 : 2);
    const int row = oy < wy - wsy ? 0 : (oy < wy + wsy ? 1 : 2);
    const int region = column + 3 * row;  // 0 below-left ... 4 inside ... 8 above-right

    switch (region) {
        case 1:
        case 7:
            // Half the wall's half height: a thin object reaches the centre first.
            if (!(0.5f * wsy + osy >= std::fabs(oy - wy))) {
                return false;
            }
            oy = oy > wy ? wy + wsy + osy : wy - wsy - osy;
            if (physics) {
                physics->yVelocity = -physics->yVelocity;
            }
            return true;
        case 3:
        case 5:
            if (!(0.5f * wsx + osx >= std::fabs(ox - wx))) {
                return false;
            }
            ox = ox > wx ? wx + wsx + osx : wx - wsx - osx;
            if (physics) {
                physics->xVelocity = -physics->xVelocity;
            }
            return true;
        default: {
            // Corners; inside the wall (region 4) the lower-right corner counts.
            const bool left = region == 0 || region == 6;
            const bool above = region == 6 || region == 8;
            const float kx = left ? wx - wsx : wx + wsx;
            const float ky = above ? wy + wsy : wy - wsy;
            const float dx = ox - kx;
            const float dy = oy - ky;
            // The object counts as a circle with its x half extent as radius. For a corner at (10,
            // 10) and an object at (12, 12) with half extents 5, the distance is about 2.8, so it
            // moves to (15, 15).
            if (!(osx >= vmath::Sqrt(dx * dx + dy * dy))) {
                return false;
            }
            ox = left ? kx - osx : kx + osx;
            oy = above ? ky + osy : ky - osy;
            if (physics) {
                physics->xVelocity = -physics->xVelocity;
                physics->yVelocity = -physics->yVelocity;
            }
            return true;
        }
    }
}

bool PointInBox(const GameObject& box, const GameObject& point) {
    const Transform* b = box.GetTransform();
    const Transform* p = point.GetTransform();
    return b && p && PointInBox(*b, *p);
}

bool PointInCircle(const GameObject& circle, const GameObject& point) {
    const Transform* c = circle.GetTransform();
    const Transform* p = point.GetTransform();
    return c && p && PointInCircle(*c, *p);
}

bool CirclesOverlap(const GameObject& a, const GameObject& b) {
    const Transform* ta = a.GetTransform();
    // bScale keeps its default of 1, so both circles count at full size.
    const Transform* tb = b.GetTransform();
    return ta && tb && CirclesOverlap(*ta, *tb);
}

bool WallBounce(const GameObject& wall, GameObject& object) {
    const Transform* w = wall.GetTransform();
    Transform* o = object.GetTransform();
    if (!w || !o) {
        return false;
    }
    // The cast relies on the name "physics" belonging to a PhysicsComponent, which its constructor
    // sets. A null result stays null, and the object is then moved without a velocity change.
    return WallBounce(*w, *o,
                      static_cast<Vyk::Physics::PhysicsComponent*>(object.GetComponent("physics")));
}

}  // namespace collision
