/*
 * Checks what happens when two bodies meet: which rule their types select, how far that rule
 * reaches, what damage, flags and motion it leaves, and which pairs are tested at all. Most tests
 * make bodies in the fixture's manager, set their flags and damage, then either resolve one pair
 * directly or run the whole collision step, and read the result back from object, transform and
 * physics component. The whole step picks its pairs by screen quarter, and quarters are worked out
 * by Integrate, so that has to run first; a time step of zero keeps everything in place. The shape
 * functions are also tested on their own, and at the end the manager's pair loop is compared with
 * a plain double loop on random crowds.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "core/Engine.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "physics/CollisionShapes.h"
#include "platform/Clock.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

using physics_test::Body;
using physics_test::PhysicsFixture;

// Step relies on the quarters from the last Integrate. A test that has added or moved bodies must
// call Integrate before it, or use Update instead.
class Collision : public PhysicsFixture {
protected:
    // Collisions only, nothing moves.
    void Step() { manager->Collide(); }
    // Sets the enemy's own kind, which selects its reach. The object type by which rules are
    // chosen is a separate field of the same name and stays Enemy. The body must really hold a
    // Vyk::Enemy, since the cast is not checked.
    static void SetEnemyType(const Body& b, int enemyType) {
        static_cast<Vyk::Enemy*>(b.object)->type = enemyType;
    }
};

// The rule chosen by the two types, its flag conditions and its effects.
// Both objects are listed in either order; A is always the lower type.
struct DispatchCase {
    const char* name;
    // Type -1 stands for a plain object, which takes part in no rule.
    int typeA, typeB;
    float bx;  // B's centre x; A sits at (100, 100), both with half extents 20
    bool aImmune, bImmune, aHit;
    // expected
    bool aHitAfter, bHitAfter, aImmuneAfter;
    float aDamage, bDamage;  // damage taken (A deals 3, B deals 7)
    // Differs from bx only where a wall pushes B out.
    float bxAfter;
};

// B normally stands at 110, well inside A's reach. The wall-enemy rows use 125, because the centre
// must lie outside the wall's right edge at 120 to be pushed to the right: 100 + 20 + 20 = 140.
// The rows that expect no change list pairs without a rule, which must stay untouched even though
// they overlap.
const DispatchCase kDispatch[] = {
    {"player-enemy contact", 0, 4, 110, false, false, false, true, false, true, 7, 3, 110},
    {"player-enemy, player immune", 0, 4, 110, true, false, false, false, false, true, 0, 0, 110},
    {"player-enemy, enemy immune", 0, 4, 110, false, true, false, false, false, false, 0, 0, 110},
    {"player-item", 0, 3, 110, false, false, false, false, true, false, 0, 0, 110},
    {"player-item, immune flags ignored", 0, 3, 110, true, true, false, false, true, true, 0, 0,
     110},
    {"wall-bullet", 1, 2, 110, false, false, false, false, true, false, 0, 0, 110},
    {"wall-enemy bounce", 1, 4, 125, false, false, false, false, false, false, 0, 0, 140},
    {"wall-enemy, enemy immune", 1, 4, 125, false, true, false, false, false, false, 0, 0, 125},
    {"bullet-enemy", 2, 4, 110, false, false, false, true, false, false, 0, 3, 110},
    {"bullet-enemy, bullet spent", 2, 4, 110, false, false, true, true, false, false, 0, 0, 110},
    {"bullet-enemy, enemy immune", 2, 4, 110, false, true, false, false, false, false, 0, 0, 110},
    {"enemy-explosion", 4, 5, 110, false, false, false, false, false, false, 7, 0, 110},
    {"enemy-explosion, enemy immune", 4, 5, 110, true, false, false, false, false, true, 0, 0, 110},
    {"wall-wall", 1, 1, 110, false, false, false, false, false, false, 0, 0, 110},
    {"enemy-enemy", 4, 4, 110, false, false, false, false, false, false, 0, 0, 110},
    {"player-bullet", 0, 2, 110, false, false, false, false, false, false, 0, 0, 110},
    {"player-explosion", 0, 5, 110, false, false, false, false, false, false, 0, 0, 110},
    {"item-enemy", 3, 4, 110, false, false, false, false, false, false, 0, 0, 110},
    {"bullet-explosion", 2, 5, 110, false, false, false, false, false, false, 0, 0, 110},
    {"player-cursor", 0, 6, 110, false, false, false, false, false, false, 0, 0, 110},
    {"player-health bar", 0, 7, 110, false, false, false, false, false, false, 0, 0, 110},
    {"plain object-player", -1, 0, 110, false, false, false, false, false, false, 0, 0, 110},
};

// Each row runs four times: with either body made first, and through the full step or through
// ResolvePair alone. The outcome must depend on the types and not on the order.
TEST_F(Collision, DispatchByTypePair) {
    for (bool aListedFirst : {true, false}) {
        for (bool throughCollide : {true, false}) {
            for (const DispatchCase& c : kDispatch) {
                SCOPED_TRACE(testing::Message()
                             << c.name << (aListedFirst ? "" : ", B listed first")
                             << (throughCollide ? "" : ", ResolvePair"));
                Body first{}, second{};
                Body& a = aListedFirst ? first : second;
                Body& b = aListedFirst ? second : first;
                if (aListedFirst) {
                    a = Make(c.typeA, 100, 100, 20, 20);
                    b = Make(c.typeB, c.bx, 100, 20, 20);
                } else {
                    b = Make(c.typeB, c.bx, 100, 20, 20);
                    a = Make(c.typeA, 100, 100, 20, 20);
                }
                // Different amounts, so that damage credited to the wrong side would show.
                a.object->damageDealt = 3;
                b.object->damageDealt = 7;
                a.physics->immune = c.aImmune;
                b.physics->immune = c.bImmune;
                a.physics->hit = c.aHit;
                manager->Integrate(0.0f);  // quarters; nothing moves
                if (throughCollide) {
                    Step();
                } else {
                    // Passed in the order of creation, so in half of the runs the higher type
                    // comes first and ResolvePair has to sort out the roles itself.
                    manager->ResolvePair(first.physics, second.physics);
                }
                EXPECT_EQ(a.physics->hit, c.aHitAfter);
                EXPECT_EQ(b.physics->hit, c.bHitAfter);
                EXPECT_EQ(a.physics->immune, c.aImmuneAfter);
                EXPECT_EQ(a.object->damageTaken, c.aDamage);
                EXPECT_EQ(b.object->damageTaken, c.bDamage);
                EXPECT_EQ(b.transform->xPosition, c.bxAfter);
                EXPECT_EQ(a.transform->xPosition, 100.0f);
                // Deleting an object takes its component out of the manager, so the next row meets
                // only its own two bodies.
                delete a.object;
                delete b.object;
            }
        }
    }
}

// The centres are 20 apart and the reach is 16 + 0.8 x 16 = 28.8, so they touch. The line between
// them is horizontal: the player is thrown to the left, away from the enemy, and the enemy's x
// speed grows from 4 to 6 while its y speed stays.
TEST_F(Collision, PlayerEnemyContactWorkedExample) {
    platform::ManualClock clock;
    platform::SetClockSource(&clock);
    Body player = Make(ObjectType::Player, 100, 100, 16, 16);
    Body enemy = Make(ObjectType::Enemy, 120, 100, 16, 16);
    test.engine.player = player.object;
    enemy.physics->xVelocity = 4;
    enemy.physics->yVelocity = 1;
    auto& hitClock = static_cast<Vyk::Player*>(player.object)->hitClock;
    hitClock.Restart();
    // Five seconds pass first, so a reading of 0 afterwards can only come from a restart during
    // the contact.
    clock.Advance(5000);

    manager->ResolvePair(player.physics, enemy.physics);
    EXPECT_EQ(player.physics->xVelocity, -12.0f);
    EXPECT_EQ(player.physics->yVelocity, 0.0f);
    EXPECT_EQ(enemy.physics->xVelocity, 6.0f);  // scaled along the line of contact
    EXPECT_EQ(enemy.physics->yVelocity, 1.0f);
    EXPECT_TRUE(player.physics->hit);
    EXPECT_TRUE(player.physics->immune);
    EXPECT_EQ(player.object->damageTaken, enemy.object->damageDealt);
    EXPECT_EQ(hitClock.Elapsed(), 0);  // restarted
    // The enemy was scaled for the test only.
    EXPECT_EQ(enemy.transform->xScale, 16.0f);
    EXPECT_EQ(enemy.transform->yScale, 16.0f);

    // Immune now: a second contact counts nothing until gameplay clears it.
    manager->ResolvePair(player.physics, enemy.physics);
    EXPECT_EQ(player.physics->xVelocity, -12.0f);
    EXPECT_EQ(player.object->damageTaken, enemy.object->damageDealt);
    // The clock is local to this test, so its pointer must be taken out before the function
    // returns.
    platform::SetClockSource(nullptr);
}

TEST_F(Collision, PlayerEnemyReachUsesEightTenthsOfTheEnemy) {
    // Radii 10 and 0.8 x 25 = 20: contact up to a distance of 30.
    for (auto [distance, contact] : {std::pair{30.0f, true}, {30.01f, false}}) {
        Body player = Make(ObjectType::Player, 100, 100, 10, 10);
        Body enemy = Make(ObjectType::Enemy, 100, 100 + distance, 25, 25);
        // New bodies in each round: the first contact leaves the player immune, and an immune
        // player would not be hit again.
        manager->ResolvePair(player.physics, enemy.physics);
        EXPECT_EQ(player.physics->hit, contact) << distance;
        delete player.object;
        delete enemy.object;
    }
}

// With both centres on one point there is no direction to push in, and dividing by a distance of
// zero would fill the velocities with NaN. The hit still counts; only the knock-back is left out.
TEST_F(Collision, CoincidentCentresHitWithoutKnockBack) {
    Body player = Make(ObjectType::Player, 100, 100, 10, 10);
    Body enemy = Make(ObjectType::Enemy, 100, 100, 10, 10);
    enemy.physics->xVelocity = 4;
    manager->ResolvePair(player.physics, enemy.physics);
    EXPECT_TRUE(player.physics->hit);
    EXPECT_EQ(player.physics->xVelocity, 0.0f);
    EXPECT_EQ(player.physics->yVelocity, 0.0f);
    EXPECT_EQ(enemy.physics->xVelocity, 4.0f);
}

TEST_F(Collision, BulletReachDependsOnTheEnemyType) {
    // Each reach is tried exactly at its limit, which still counts, and 0.01 beyond it. The limit
    // is the enemy's half extent times a factor for its kind, plus the bullet's 5: 93.75 + 5 for
    // kind 5, 30 + 5 for kinds 1 and 3.
    struct Case {
        int enemyType;
        float halfExtent, distance;
        bool hit;
    };
    const Case cases[] = {
        {5, 125, 98.75f, true},                         // 125 x 0.75 + 5
        {5, 125, 98.76f, false}, {1, 25, 35.0f, true},  // 25 x 1.2 + 5
        {1, 25, 35.01f, false},  {3, 25, 35.0f, true},
    };
    for (const Case& c : cases) {
        Body bullet = Make(ObjectType::Bullet, 200, 200, 5, 5);
        Body enemy = Make(ObjectType::Enemy, 200 + c.distance, 200, c.halfExtent, c.halfExtent);
        SetEnemyType(enemy, c.enemyType);
        bullet.object->damageDealt = 25;
        manager->ResolvePair(bullet.physics, enemy.physics);
        EXPECT_EQ(bullet.physics->hit, c.hit) << c.enemyType << " at " << c.distance;
        EXPECT_EQ(enemy.object->damageTaken, c.hit ? 25.0f : 0.0f);
        delete bullet.object;
        delete enemy.object;
    }
}

// Every field of a transform, for comparing bit for bit.
std::array<float, 5> Fields(const Vyk::Object::Transform& t) {
    // Plain floats in an array leave no padding for memcmp to trip over. A comparison by bits also
    // tells 0.0 from -0.0, which == does not.
    return {t.xPosition, t.yPosition, t.xScale, t.yScale, t.rotation};
}

// A rule that scaled the transform and then divided the scale out again would leave a rounding
// error behind, and over many updates the body would slowly change size.
TEST_F(Collision, ScaledHitsLeaveEveryTransformFieldBitForBit) {
    // Each rule scales a radius for its test only; each half extent here is
    // one that its rule's scale, done and undone in floats, does not give
    // back exactly (11/7 for 0.8, 0.75 and 0.4; 27/7 for 1.2).
    struct Case {
        const char* rule;
        int typeA, typeB, enemyType;
        float halfExtent;
    };
    const Case cases[] = {
        {"player-enemy, eight tenths", ObjectType::Player, ObjectType::Enemy, 0, 11.0f / 7.0f},
        {"bullet-enemy, 1.2", ObjectType::Bullet, ObjectType::Enemy, 1, 27.0f / 7.0f},
        {"bullet-enemy, 0.75", ObjectType::Bullet, ObjectType::Enemy, 5, 11.0f / 7.0f},
        {"enemy-explosion, four tenths", ObjectType::Enemy, ObjectType::Explosion, 0, 11.0f / 7.0f},
    };
    for (const Case& c : cases) {
        const float h = c.halfExtent;
        // The centres are about 1.71 apart. Even the shortest reach, 1.571 + 0.4 x 1.571 = 2.2,
        // covers that, so every rule fires.
        Body a = Make(c.typeA, 100.1f, 100.3f, h, h);
        Body b = Make(c.typeB, 101.7f, 100.9f, h, h);
        a.transform->rotation = 12.345f;
        b.transform->rotation = -0.1f;
        a.object->damageDealt = 2;
        b.object->damageDealt = 3;
        for (const Body* body : {&a, &b}) {
            // SetEnemyType casts without a check, so it may be called only for the body that is an
            // enemy.
            if (body->object->type == ObjectType::Enemy) {
                SetEnemyType(*body, c.enemyType);
            }
        }
        const auto beforeA = Fields(*a.transform), beforeB = Fields(*b.transform);
        manager->ResolvePair(a.physics, b.physics);
        // Without a hit, unchanged transforms would prove nothing; the damage shows that the rule
        // really ran.
        EXPECT_GT(a.object->damageTaken + b.object->damageTaken, 0.0f) << c.rule << ": no hit";
        const auto afterA = Fields(*a.transform), afterB = Fields(*b.transform);
        EXPECT_EQ(std::memcmp(afterA.data(), beforeA.data(), sizeof afterA), 0) << c.rule;
        EXPECT_EQ(std::memcmp(afterB.data(), beforeB.data(), sizeof afterB), 0) << c.rule;
        delete a.object;
        delete b.object;
    }
}

TEST_F(Collision, ABulletHitsOnlyTheEarliestPairedEnemy) {
    // Pairs run by the earlier component, then by the later one, in list order.
    struct Case {
        // The bullet's place in the list moves from first to last. Enemy 0 still wins each time:
        // in EEB, for instance, the pairs run E0-E1, E0-B, E1-B, so the bullet is spent before
        // enemy 1 gets its turn.
        const char* order;  // B bullet, E enemies 0 and 1
        int hitEnemy;
    };
    for (Case c : {Case{"BEE", 0}, {"EBE", 0}, {"EEB", 0}}) {
        std::vector<Body> enemies;
        Body bullet{};
        for (const char* k = c.order; *k; ++k) {
            if (*k == 'B') {
                bullet = Make(ObjectType::Bullet, 100, 100, 5, 5);
            } else {
                enemies.push_back(
                    Make(ObjectType::Enemy, 95.0f + 10.0f * enemies.size(), 100, 20, 20));
            }
        }
        bullet.object->damageDealt = 10;
        manager->Integrate(0.0f);
        Step();
        // The hit flag stays set between steps, so the total has to remain 10 and not grow to 20.
        Step();  // a spent bullet hits nothing more
        for (int e = 0; e < 2; ++e) {
            EXPECT_EQ(enemies[e].object->damageTaken, e == c.hitEnemy ? 10.0f : 0.0f)
                << c.order << " enemy " << e;
        }
        delete bullet.object;
        for (Body& e : enemies) {
            delete e.object;
        }
    }
}

// An explosion hurts again on every update and sets no immunity, which makes its damage a counter
// of visits: 0.5, 1.0, 1.5. A pair visited from both ends would already show 1.0 after the first
// update.
TEST_F(Collision, EachPairOncePerUpdate) {
    Body enemy = Make(ObjectType::Enemy, 100, 100, 20, 20);
    Body explosion = Make(ObjectType::Explosion, 110, 100, 35, 35);
    Body bullet = Make(ObjectType::Bullet, 600, 600, 1, 1);  // another quarter
    explosion.object->damageDealt = 0.5f;
    for (int update = 1; update <= 3; ++update) {
        manager->Update();
        EXPECT_EQ(enemy.object->damageTaken, 0.5f * update);
    }
    EXPECT_FALSE(bullet.physics->hit);
}

TEST_F(Collision, PairsInDifferentQuartersAreNeverTested) {
    // The circles overlap across the centre line, but the boxes (zero width)
    // lie in different quarters.
    Body bullet = Make(ObjectType::Bullet, 505, 100, 0, 5);
    Body enemy = Make(ObjectType::Enemy, 515, 100, 0, 25);
    manager->Update();
    EXPECT_FALSE(bullet.physics->hit);
    enemy.transform->xPosition = 511;
    enemy.transform->xScale = 1;  // now it reaches the left quarter too
    manager->Update();
    EXPECT_TRUE(bullet.physics->hit);
}

TEST_F(Collision, ItemTouchedWithinThePlayersYHalfExtent) {
    // The item counts as a point and the player as a circle of radius 24. The near item is exactly
    // 24 away and is touched; the far one is 24.5 away and is not, although its own half extent of
    // 20 would close the gap if it counted.
    Body player = Make(ObjectType::Player, 300, 300, 100, 24);
    Body near = Make(ObjectType::Item, 300, 324, 20, 20);
    Body far = Make(ObjectType::Item, 324.5f, 300, 20, 20);
    manager->Update();
    EXPECT_TRUE(near.physics->hit);
    EXPECT_FALSE(far.physics->hit);  // the x half extent plays no part
    EXPECT_FALSE(player.physics->hit);
}

TEST_F(Collision, BulletOnAWallsEdgeIsHit) {
    // The wall covers x 400 to 600 and y 390 to 410. The first bullet's centre lies on its corner,
    // and edges count. The second is 0.01 outside; its own size of 5 does not help, since only the
    // centre is tested.
    Body wall = Make(ObjectType::Wall, 500, 400, 100, 10);
    Body onEdge = Make(ObjectType::Bullet, 600, 410, 5, 5);
    Body outside = Make(ObjectType::Bullet, 600.01f, 400, 5, 5);
    manager->Integrate(0.0f);
    Step();
    EXPECT_TRUE(onEdge.physics->hit);
    EXPECT_FALSE(outside.physics->hit);
    EXPECT_EQ(wall.transform->xPosition, 500.0f);
}

// Wall at (500, 400) with half extents (100, 10); the object's centre picks
// the region, y up.
struct BounceCase {
    const char* region;
    // Centre and half extents of the object that meets the wall.
    float x, y, sx, sy;
    // What WallBounce must return. Without contact, position and velocity stay as they were.
    bool contact;
    float xAfter, yAfter;
    float vxAfter, vyAfter;  // from (2, 3)
};

// A bounce places the object edge to edge with the wall: below it, y becomes 400 - 10 - 20 = 370.
// Above or below turns the y speed round, left or right the x speed, and a corner both. Touching
// the edge at 390 is not enough: from y 376 the object's top reaches 396 and it bounces, from 374
// it reaches 394 and does not.
const BounceCase kBounces[] = {
    {"1 below", 500, 376, 20, 20, true, 500, 370, 2, -3},
    {"1 below, out of reach", 500, 374, 20, 20, false, 500, 374, 2, 3},
    {"7 above", 500, 424, 20, 20, true, 500, 430, 2, -3},
    {"3 left", 395, 400, 60, 5, true, 340, 400, -2, 3},
    {"3 left, out of reach", 395, 400, 20, 5, false, 395, 400, 2, 3},
    {"5 right", 605, 400, 60, 5, true, 660, 400, -2, 3},
    {"0 below-left", 385, 385, 20, 20, true, 380, 370, -2, -3},
    {"0 below-left, out of reach", 370, 370, 20, 20, false, 370, 370, 2, 3},
    {"2 below-right", 615, 385, 20, 20, true, 620, 370, -2, -3},
    {"6 above-left", 385, 415, 20, 20, true, 380, 430, -2, -3},
    {"8 above-right", 615, 415, 20, 20, true, 620, 430, -2, -3},
    // Inside, the lower-right corner decides.
    {"4 inside, near the lower-right corner", 590, 395, 20, 20, true, 620, 370, -2, -3},
    {"4 inside, far from it", 410, 405, 20, 20, false, 410, 405, 2, 3},
    // A thin object reaches regions 1 and 7 only once its centre is within
    // half the wall's half height.
    {"1 below, thin", 500, 388, 2, 2, false, 500, 388, 2, 3},
};

// Both ways into the bounce are tried on the same bodies: first through the manager's pair rule,
// then through the shape function, which also reports whether there was contact.
TEST_F(Collision, WallBounceInEveryRegion) {
    {
        for (const BounceCase& c : kBounces) {
            Body wall = Make(ObjectType::Wall, 500, 400, 100, 10);
            Body player = Make(ObjectType::Player, c.x, c.y, c.sx, c.sy);
            player.physics->xVelocity = 2;
            player.physics->yVelocity = 3;
            manager->ResolvePair(wall.physics, player.physics);
            SCOPED_TRACE(c.region);
            EXPECT_EQ(player.transform->xPosition, c.xAfter);
            EXPECT_EQ(player.transform->yPosition, c.yAfter);
            EXPECT_EQ(player.physics->xVelocity, c.vxAfter);
            EXPECT_EQ(player.physics->yVelocity, c.vyAfter);
            EXPECT_EQ(wall.transform->xPosition, 500.0f);
            EXPECT_EQ(wall.transform->yPosition, 400.0f);
            // A bounce moves the body but does not mark it as hit.
            EXPECT_FALSE(player.physics->hit);
            // The same through the game-object form.
            player.transform->xPosition = c.x;
            player.transform->yPosition = c.y;
            EXPECT_EQ(collision::WallBounce(*wall.object, *player.object), c.contact);
            EXPECT_EQ(player.transform->xPosition, c.xAfter);
            EXPECT_EQ(player.transform->yPosition, c.yAfter);
            delete wall.object;
            delete player.object;
        }
    }
}

TEST(CollisionShapes, BoundariesCount) {
    Vyk::Object::Transform box, point, other;
    box.xPosition = 10;
    box.yPosition = 10;
    box.xScale = 5;
    box.yScale = 2;
    // Exactly on the lower right corner of the box, which spans x 5 to 15 and y 8 to 12.
    point.xPosition = 15;
    point.yPosition = 8;
    EXPECT_TRUE(collision::PointInBox(box, point));
    point.yPosition = 7.99f;
    EXPECT_FALSE(collision::PointInBox(box, point));

    // Circles: the y half extent is the radius.
    other.xPosition = 10;
    other.yPosition = 17;
    // Far larger than any distance in this test, so an x half extent taken for the radius would
    // make the circles overlap at once.
    other.xScale = 100;
    other.yScale = 5;
    EXPECT_TRUE(collision::CirclesOverlap(box, other));  // 7 <= 2 + 5
    other.yPosition = 17.01f;
    EXPECT_FALSE(collision::CirclesOverlap(box, other));
    // The centres are 7.01 apart, just beyond the 7 of both radii. The third argument widens the
    // reach enough for them to meet without touching either transform.
    EXPECT_TRUE(collision::CirclesOverlap(box, other, 1.01f));
    EXPECT_FALSE(collision::PointInCircle(box, other));
    // The centres are now 2 apart, exactly the y half extent of the box, and the boundary counts.
    other.yPosition = 12;
    EXPECT_TRUE(collision::PointInCircle(box, other));
}

}  // namespace

namespace {

// The pair loop against the plain one it stands for: every later component
// that shares a quarter, in list order, through ResolvePair. Two identical
// random crowds, one stepped each way, must end bit for bit the same.
class PairLoop : public PhysicsFixture {
protected:
    // Bodies in the order they were made, so the same index means the same body in both crowds.
    struct Crowd {
        std::vector<Body> bodies;
    };
    // The same seed gives the same draws and so the same crowd, whichever manager it goes into.
    // Any draw added here has to happen alike for both crowds, or they drift apart from that body
    // on.
    Crowd MakeCrowd(PhysicsManager& into, unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> x(0, 1024), y(0, 768), v(-4, 4), size(2, 40);
        std::uniform_int_distribution<int> type(-1, 7), flag(0, 5), enemyType(1, 5);
        // Make registers bodies with whatever manager points to, so it is turned to the wanted one
        // for the loop and back again afterwards.
        PhysicsManager* saved = manager;
        manager = &into;
        Crowd crowd;
        for (int k = 0; k < 160; ++k) {
            const float half = size(random);
            // C++ leaves open in which order these arguments draw, but both crowds are built by
            // this same line, so they still match.
            Body b = Make(type(random), x(random), y(random), half, half * 0.8f);
            b.physics->xVelocity = v(random);
            b.physics->yVelocity = v(random);
            b.physics->immune = flag(random) == 0;
            b.physics->hit = flag(random) == 0;
            // About one body in six is switched off, so that both loops have to show that they
            // skip such bodies.
            if (flag(random) == 0) {
                b.physics->Disable();
            }
            b.object->damageDealt = size(random);
            // Only enemies have a kind of their own, so only they draw one. The types agree in
            // both crowds, and so do these extra draws.
            if (auto* enemy = dynamic_cast<Vyk::Enemy*>(b.object)) {
                enemy->type = enemyType(random);
            }
            crowd.bodies.push_back(b);
        }
        manager = saved;
        return crowd;
    }
};

TEST_F(PairLoop, MatchesThePlainDoubleLoop) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        PhysicsManager reference;
        Crowd fast = MakeCrowd(*manager, seed);
        Crowd plain = MakeCrowd(reference, seed);
        // Several updates let the results of one feed the next: bounced bodies have moved, and
        // spent bullets and immune bodies stay as they are. Integrate runs each time to bring the
        // quarters up to date.
        for (int update = 0; update < 3; ++update) {
            manager->Integrate(0.0f);
            manager->Collide();
            reference.Integrate(0.0f);
            auto& list = reference.components;
            for (size_t i = 0; i < list.size(); ++i) {
                // Starting at i + 1 gives each pair one visit. The flags are read afresh for every
                // pair, so this loop keeps no picture of the list that could go stale.
                for (size_t j = i + 1; j < list.size(); ++j) {
                    if (!list[i]->IsDisabled() && !list[j]->IsDisabled() &&
                        (list[i]->quadrants & list[j]->quadrants) != 0) {
                        reference.ResolvePair(list[i], list[j]);
                    }
                }
            }
        }
        for (size_t k = 0; k < fast.bodies.size(); ++k) {
            const Body& f = fast.bodies[k];
            const Body& p = plain.bodies[k];
            SCOPED_TRACE(testing::Message() << "seed " << seed << " body " << k);
            // EXPECT_EQ and not a tolerance: a pair resolved in another order could shift a float
            // by its last digit, and that has to show.
            EXPECT_EQ(f.transform->xPosition, p.transform->xPosition);
            EXPECT_EQ(f.transform->yPosition, p.transform->yPosition);
            EXPECT_EQ(f.physics->xVelocity, p.physics->xVelocity);
            EXPECT_EQ(f.physics->yVelocity, p.physics->yVelocity);
            EXPECT_EQ(f.physics->hit, p.physics->hit);
            EXPECT_EQ(f.physics->immune, p.physics->immune);
            EXPECT_EQ(f.object->damageTaken, p.object->damageTaken);
        }
        for (Body& b : plain.bodies) {
            delete b.object;  // takes its component out of the level's manager
        }
        // The reference list still points to the components deleted above, so it is emptied before
        // the manager itself goes at the end of the round.
        reference.components.clear();
        // These bodies are in the fixture's manager, which lives on into the next seed. Deleting
        // them takes them out of it, so the next crowd starts with an empty list.
        for (Body& b : fast.bodies) {
            delete b.object;
        }
    }
}

}  // namespace
