/*
 * Checks camera, world and light arithmetic on plain numbers: points go through the matrices and
 * the results are compared with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/LightParams.h"
#include "platform/gl/Matrix.h"

namespace {

// The game's camera: 60 degrees vertically from (0, 0, -672).
gl::Matrix ViewProjection(float aspect) {
    gl::Matrix view = gl::Matrix::LookAtLH({0, 0, -672}, {0, 0, 0}, {0, 1, 0});
    // The left factor applies first, so a point passes through the view and then the projection.
    return view * gl::Matrix::PerspectiveFovLH(1.0471976f, aspect, 0.1f, 1000.0f);
}

TEST(Camera, ShowsAbout776UnitsFromBottomToTop) {
    // Half of 60 degrees is 0.5236 radians, and 672 * tan of that is the half height at z = 0.
    const float top = 672.0f * std::tan(0.5235988f);  // 387.98
    auto p = gl::Transform(ViewProjection(4.0f / 3.0f), 0.0f, top, 0.0f);
    EXPECT_NEAR(p[1] / p[3], 1.0f, 1e-5);
    auto corner = gl::Transform(ViewProjection(4.0f / 3.0f), top * 4.0f / 3.0f, -top, 0.0f);
    EXPECT_NEAR(corner[0] / corner[3], 1.0f, 1e-5);
    EXPECT_NEAR(corner[1] / corner[3], -1.0f, 1e-5);
    const float depth = corner[2] / corner[3];
    EXPECT_GT(depth, 0.0f);
    EXPECT_LT(depth, 1.0f);
}

TEST(Camera, ScalingThenTranslationPlacesTheLightingQuad) {
    gl::Matrix world =
        gl::Matrix::Scaling(1482.0f, 780.0f, 1.0f) * gl::Matrix::Translation(0, 0, 5);
    // The corner lands at 0.5 * 1482 = 741 and -0.5 * 780 = -390.
    auto p = gl::Transform(world, 0.5f, -0.5f, 0.0f);
    EXPECT_FLOAT_EQ(p[0], 741.0f);
    EXPECT_FLOAT_EQ(p[1], -390.0f);
    EXPECT_FLOAT_EQ(p[2], 5.0f);
}

TEST(Light, HurtColourEasesBackASixteenthAtATime) {
    InitLightParams();
    EXPECT_EQ(gLightParams.diffuseColor, (Float4{0.8f, 0.8f, 0.8f, 1.0f}));
    ResetLightColour();
    EaseLightColour();
    // One step from 0.5 towards 0.8 adds 0.3 / 16, giving 0.51875; green and blue go from 0.4 to
    // 0.425.
    EXPECT_NEAR(gLightParams.diffuseColor[0], 0.51875f, 1e-6);
    EXPECT_NEAR(gLightParams.diffuseColor[1], 0.425f, 1e-6);
    EXPECT_NEAR(gLightParams.diffuseColor[2], 0.425f, 1e-6);
    const float before = gLightParams.diffuseColor[1];
    EaseLightColour();
    EXPECT_NEAR(0.8f - gLightParams.diffuseColor[1], (0.8f - before) * 15.0f / 16.0f, 1e-6);
    EXPECT_EQ(gLightParams.diffuseColor[3], 1.0f);
}

}  // namespace
