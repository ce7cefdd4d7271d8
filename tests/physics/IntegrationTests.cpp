/*
 * Drives the physics manager with a hand-moved clock and checks what an update does to velocity,
 * position, force, quadrant bits and the hit flag. Tests make bodies through the fixture, set
 * their fields directly, move the clock where time matters, run Update or Integrate and read the
 * same fields back. The expected values are whole numbers or small binary fractions, so floats can
 * be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Engine.h"
#include "platform/Clock.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

using physics_test::Body;
using physics_test::PhysicsFixture;
namespace Q = Vyk::Physics::Quadrant;

class Integration : public PhysicsFixture {
protected:
    void SetUp() override {
        // The clock goes in before the fixture builds the manager, so nothing in that setup is
        // timed by another source. Reset has to come last, because manager is null until the
        // fixture's SetUp has run.
        platform::SetClockSource(&clock);
        PhysicsFixture::SetUp();
        manager->frameTimer.Reset();
    }
    // A destructor body runs before the members are destroyed, so the platform drops its pointer
    // while clock still exists. It also runs when SetUp fails.
    ~Integration() override { platform::SetClockSource(nullptr); }

    platform::ManualClock clock;
};

TEST_F(Integration, VelocityIsPerUpdateWhateverTheFrameTime) {
    Body b = Make(ObjectType::Enemy, 100, 100, 10, 10);
    b.physics->xVelocity = 3;
    b.physics->yVelocity = -2;
    float x = 100, y = 100;
    // Each step moves the body by exactly (3, -2), whether no time passes or three seconds do, so
    // the four updates end at (112, 92).
    for (double seconds : {0.001, 0.5, 0.0, 3.0}) {
        clock.AdvanceSeconds(seconds);
        manager->Update();
        x += 3;
        y -= 2;
        EXPECT_EQ(b.transform->xPosition, x) << seconds;
        EXPECT_EQ(b.transform->yPosition, y) << seconds;
        EXPECT_EQ(b.physics->xVelocity, 3.0f);
    }
}

TEST_F(Integration, ForceDampingAndMass) {
    struct Case {
        float mass, damping, xForce, yForce;
        float xVelocity, yVelocity;  // after one update of 0.5 s, from (2, 2)
    };
    // Time enters through the force alone. In the first row x is 2 * 1 + 4 / 2 * 0.5 = 3 and y is
    // 2 * 1 - 2 / 2 * 0.5 = 1.5. In the second, 2 * 0.5 = 1: the damping factor applies whole, not
    // in proportion to the half second.
    const Case cases[] = {
        {2, 1, 4, -2, 3, 1.5f},  // + force / mass x dt
        {1, 0.5f, 0, 0, 1, 1},   // damping scales the velocity first
        {0, 1, 0, 0, 2, 2},      // zero mass, no force: unchanged, not NaN
        {0, 1, 5, 5, 2, 2},      // zero mass: the force is skipped
    };
    for (const Case& c : cases) {
        Body b = Make(ObjectType::Enemy, 0, 0, 1, 1);
        b.physics->xVelocity = b.physics->yVelocity = 2;
        b.physics->mass = c.mass;
        b.physics->damping = c.damping;
        b.physics->xForce = c.xForce;
        b.physics->yForce = c.yForce;
        clock.AdvanceSeconds(0.5);
        manager->Update();
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << " force " << c.xForce);
        EXPECT_EQ(b.physics->xVelocity, c.xVelocity);
        EXPECT_EQ(b.physics->yVelocity, c.yVelocity);
        // The body starts at 0, so its position equals the new velocity. Moving by the old
        // velocity would give 2, and scaling the move by time would give half the expected value.
        EXPECT_EQ(b.transform->xPosition, c.xVelocity);
        EXPECT_EQ(b.physics->xForce, 0.0f);  // a force lasts one integration
        EXPECT_EQ(b.physics->yForce, 0.0f);
        // Deleting the object takes its component off the manager's list, so the next case is
        // integrated alone.
        delete b.object;
    }
}

TEST_F(Integration, PausedFreezesEverythingGameOverDoesNot) {
    Body wall = Make(ObjectType::Wall, 100, 100, 50, 50);
    Body bullet = Make(ObjectType::Bullet, 100, 100, 5, 5);
    bullet.physics->xVelocity = 1;
    // Zero is a value no integration leaves here, so a quadrant update during the pause would
    // show.
    bullet.physics->quadrants = 0;
    test.engine.gameState = GameState::Paused;
    clock.AdvanceSeconds(0.1);
    manager->Update();
    EXPECT_EQ(bullet.transform->xPosition, 100);
    EXPECT_EQ(bullet.physics->quadrants, 0);
    EXPECT_FALSE(bullet.physics->hit);

    // The clock is not moved again, yet the bullet steps by 1, since velocity counts per update.
    // At (101, 100) it is still well inside the wall's half extents of 50.
    test.engine.gameState = GameState::GameOver;
    manager->Update();
    EXPECT_EQ(bullet.transform->xPosition, 101);
    EXPECT_EQ(bullet.physics->quadrants, Q::LowerLeft);
    EXPECT_TRUE(bullet.physics->hit);
    EXPECT_EQ(wall.transform->xPosition, 100);
}

// The rows agree on one rule. A body is left if x - sx is below the centre and right if x + sx is
// at or above it; lower and upper follow the same way from y, which grows upwards. A body across
// the centre gets both bits, and one of no size exactly on it counts as upper right.
TEST_F(Integration, QuadrantsAgainstTheCurrentResolutionsCentre) {
    struct Case {
        int width, height;
        float x, y, sx, sy;
        uint8_t quadrants;
    };
    const Case cases[] = {
        // 1920x1080: centre (960, 540), not the design area's (512, 384).
        {1920, 1080, 512, 300, 20, 20, Q::LowerLeft},
        {1920, 1080, 512, 700, 20, 20, Q::UpperLeft},
        {1920, 1080, 980, 300, 20, 20, Q::LowerRight},  // left edge on the centre: no left bit
        {1920, 1080, 940, 300, 20, 20, Q::LowerLeft | Q::LowerRight},  // right edge on it: both
        {1920, 1080, 960, 540, 0, 0, Q::UpperRight},
        {1920, 1080, 960, 540, 1, 1, Q::UpperLeft | Q::UpperRight | Q::LowerLeft | Q::LowerRight},
        {1920, 1080, 100, 520, 10, 20, Q::UpperLeft | Q::LowerLeft},  // top edge on it
        {1920, 1080, 5000, -5000, 1, 1, Q::LowerRight},
        // An odd size: the centre is taken in whole pixels, (682, 383).
        {1365, 767, 682, 383, 0, 0, Q::UpperRight},
        {1365, 767, 681.75f, 382.75f, 0, 0, Q::LowerLeft},
        {1365, 767, 682.25f, 383.25f, 0, 0, Q::UpperRight},
        {1024, 768, 512, 384, 0, 0, Q::UpperRight},
    };
    for (const Case& c : cases) {
        // The same manager serves each size in turn, so a centre kept from an earlier resolution
        // would fail here.
        SetResolution(c.width, c.height);
        Body b = Make(ObjectType::Item, c.x, c.y, c.sx, c.sy);
        manager->Integrate(0.0f);
        EXPECT_EQ(b.physics->quadrants, c.quadrants)
            << c.width << "x" << c.height << " at " << c.x << "," << c.y;
        delete b.object;
    }
}

TEST_F(Integration, WithoutATransformAComponentIsSkipped) {
    Body b = Make(ObjectType::Enemy, 0, 0, 1, 1);
    // The component map holds plain pointers, so the entry is erased as soon as its transform is
    // deleted. From here b.transform dangles and must not be read.
    delete b.object->components["transform"];
    b.object->components.erase("transform");
    // Both values are markers that an integration would replace: the force would become 0, and a
    // body at the origin would be marked lower left.
    b.physics->quadrants = Q::UpperRight;
    b.physics->xForce = 3;
    manager->Update();
    EXPECT_EQ(b.physics->quadrants, Q::UpperRight);
    EXPECT_EQ(b.physics->xForce, 3.0f);
    // Paired with an overlapping bullet it takes part in nothing.
    Body bullet = Make(ObjectType::Bullet, 600, 600, 1, 1);
    // At (600, 600) the bullet is in the upper right, the bit still set on b, so differing
    // quadrants cannot account for the missing hit.
    manager->Update();
    EXPECT_FALSE(bullet.physics->hit);
}

TEST_F(Integration, DisabledComponentsMoveButNeverCollide) {
    Body wall = Make(ObjectType::Wall, 100, 100, 50, 50);
    Body bullet = Make(ObjectType::Bullet, 100, 100, 5, 5);
    bullet.physics->xVelocity = 2;
    // First the bullet is disabled, then the wall, then neither, which shows that one disabled
    // side is enough to prevent a hit. The bullet moves through 102, 104 and 106, overlapping the
    // wall throughout.
    bullet.physics->Disable();
    manager->Update();
    EXPECT_EQ(bullet.transform->xPosition, 102);
    EXPECT_FALSE(bullet.physics->hit);
    bullet.physics->Enable();
    wall.physics->Disable();
    manager->Update();
    EXPECT_FALSE(bullet.physics->hit);
    wall.physics->Enable();
    manager->Update();
    EXPECT_TRUE(bullet.physics->hit);
}

TEST_F(Integration, DestroyedComponentsLeaveTheList) {
    Body a = Make(ObjectType::Enemy, 0, 0, 1, 1);
    Body b = Make(ObjectType::Enemy, 0, 0, 1, 1);
    Body c = Make(ObjectType::Enemy, 0, 0, 1, 1);
    delete b.object;
    // This is an ASSERT because the next two lines index the list.
    ASSERT_EQ(manager->components.size(), 2u);
    EXPECT_EQ(manager->components[0], a.physics);
    EXPECT_EQ(manager->components[1], c.physics);
    // An archetype's component is never listed but is deleted all the same.
    auto* archetype = new Vyk::Object::GameObject();
    // Make sets type and live before it calls CreateComponent. This object sets neither, and the
    // list stays at two.
    manager->CreateComponent(archetype);
    EXPECT_EQ(manager->components.size(), 2u);
    delete archetype;
}

}  // namespace
