/*
 * Pins down the 2D vector's angles, rotation, comparison and arithmetic, mostly through tables of
 * inputs and expected results. The cases also fix the conventions callers depend on: the direction
 * of rotation, the meaning of the angle flag, and what happens to vectors that have no direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Vector2.h"

namespace {

TEST(Vector2Test, AngleToTable) {
    struct Case {
        Vector2 a, b;
        bool yTest;
        float degrees;
    };
    // With the flag set, angles run clockwise over the full circle when y points up: from (1, 0),
    // down is 90 and up is 270. Without it the result is the plain angle between the vectors, so
    // up gives 90.
    const Case cases[] = {
        {{1, 0}, {0, 1}, true, 270.0f},
        {{1, 0}, {0, -1}, true, 90.0f},
        {{1, 0}, {1, 0}, true, 0.0f},
        {{1, 0}, {-1, 0}, true, 180.0f},
        {{1, 0}, {0, 1}, false, 90.0f},
        {{1, 0}, {-1, 0}, false, 180.0f},
        {{1, 0}, {0.70710678f, -0.70710678f}, true, 45.0f},
        {{1, 0}, {1.00001f, 0}, true, 0.0f},  // rounding past 1: no angle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.b.x << ", " << c.b.y << ") flag " << c.yTest);
        EXPECT_NEAR(Vector2::AngleTo(c.a, c.b, c.yTest), c.degrees, 1e-3);
    }
}

TEST(Vector2Test, RotateByDegrees) {
    struct Case {
        Vector2 v;
        float degrees;
        Vector2 expected;
    };
    // Positive degrees turn counterclockwise with y up, the opposite sense to the flagged angles
    // above: (0, 2) turned by 90 becomes (-2, 0).
    const Case cases[] = {
        {{1, 0}, 90, {0, 1}},    {{1, 0}, -90, {0, -1}}, {{0, 2}, 90, {-2, 0}},
        {{3, 4}, 180, {-3, -4}}, {{1, 0}, 0, {1, 0}},
    };
    for (const Case& c : cases) {
        Vector2 r = Vector2::Rotate(c.v, c.degrees);
        EXPECT_NEAR(r.x, c.expected.x, 1e-6);
        EXPECT_NEAR(r.y, c.expected.y, 1e-6);
    }
}

TEST(Vector2Test, EqualUsesStrictTolerance) {
    struct Case {
        Vector2 a, b;
        bool equal;
    };
    // A difference of exactly 0.0001 already counts as unequal, while 0.00009 in either direction
    // counts as equal.
    const Case cases[] = {
        {{0, 0}, {0.0001f, 0}, false},
        {{0, 0}, {0.00009f, 0}, true},
        {{0, 0}, {0, -0.00009f}, true},
        {{5, 5}, {5, 5.001f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vector2::Equal(c.a, c.b), c.equal);
        EXPECT_EQ(Vector2::NotEqual(c.a, c.b), !c.equal);
    }
}

TEST(Vector2Test, ArithmeticFollowsTheFormulas) {
    Vector2 a(3, 4), b(1, -2);
    EXPECT_FLOAT_EQ((a - b).x, 2);
    EXPECT_FLOAT_EQ((a - b).y, 6);
    EXPECT_FLOAT_EQ(a.Length(), 5);
    EXPECT_FLOAT_EQ(a.Dot(b), -5);
    Vector2 d = a / 4.0f;
    // The expected value multiplies by the reciprocal, 3 * 0.25 = 0.75, which for other divisors
    // can differ from a direct division in the last bit.
    EXPECT_FLOAT_EQ(d.x, 3 * (1.0f / 4.0f));
    EXPECT_FLOAT_EQ(a.Normalized().x, 0.6f);
}

TEST(Vector2Test, NormalizeOfDegenerateVectorsGivesZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Vector2 v : {Vector2(0, 0), Vector2(inf, 1), Vector2(nan, 0), Vector2(-0.0f, 0)}) {
        v.Normalize();
        // NaN compares unequal to everything, so this also proves that no NaN is left; a negative
        // zero would pass, since it equals zero.
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
    }
}

}  // namespace
