// The colour ribbon: its target colours, the easing toward them, its width
// and sides from the drift, and its length and texture coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/gameplay/PlayerFixture.h"

namespace {

using namespace gameplay_test;

// Packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The top byte is 0, which
// the tests also expect of the colours in the trail.
constexpr uint32_t kRed = 0xC01F24, kGreen = 0x11A34A, kBlue = 0x2FA2DA;

class Trail : public PlayerFixture {};

// With one slot filled, whichever it is, the right edge takes its colour and the left stays black.
// With two different colours the order of the slots does not matter: (1,2) and (2,1) both give
// green on the left and red on the right.
TEST_F(Trail, AnEmptyTrailStartsAtTheSlotsColours) {
    struct Case {
        int first, second;
        uint32_t left, right;
    };
    const Case cases[] = {
        {0, 0, 0, 0},          {1, 0, 0, kRed},        {0, 2, 0, kGreen},    {3, 0, 0, kBlue},
        {1, 1, kRed, kRed},    {2, 2, kGreen, kGreen}, {3, 3, kBlue, kBlue}, {1, 2, kGreen, kRed},
        {2, 1, kGreen, kRed},  {1, 3, kBlue, kRed},    {3, 1, kBlue, kRed},  {2, 3, kGreen, kBlue},
        {3, 2, kGreen, kBlue},
    };
    for (const Case& c : cases) {
        // The slot colours are taken unchanged only when there is no earlier cross section. If the
        // last case's section stayed, the new one would be eased from it.
        player->trail.clear();
        player->firstSlot = c.first;
        player->secondSlot = c.second;
        player->UpdateTrail();
        ASSERT_EQ(player->trail.size(), 1u);
        // The alpha byte stays 0: the brush texture alone gives the alpha.
        EXPECT_EQ(player->trail[0].vertices[0].colour, c.left) << c.first << c.second;
        EXPECT_EQ(player->trail[0].vertices[1].colour, c.right) << c.first << c.second;
    }
}

TEST_F(Trail, ColoursEaseASixteenthOfTheWayPerCrossSection) {
    player->UpdateTrail();  // black from (0, 0)
    player->GainPowerUp(PowerUpColour::Red);
    std::vector<uint32_t> reds;
    for (int i = 0; i < 4; ++i) {
        player->UpdateTrail();
        const uint32_t right = player->trail.back().vertices[1].colour;
        reds.push_back(right >> 16);
        EXPECT_EQ(player->trail.back().vertices[0].colour, 0u);
    }
    // Each step adds a sixteenth of the remaining gap in whole numbers. The target red is 0xC0 =
    // 192: 192/16 = 12, then 180/16 = 11 gives 23, 169/16 = 10 gives 33 and 159/16 = 9 gives 42.
    EXPECT_EQ(reds, (std::vector<uint32_t>{12, 23, 33, 42}));
    // Each channel settles where a sixteenth of the gap rounds down to 0,
    // within 15 of its target, and stays there.
    for (int i = 0; i < 200; ++i) {
        player->UpdateTrail();
    }
    const uint32_t settled = player->trail.back().vertices[1].colour;
    for (int shift : {0, 8, 16}) {
        const int got = static_cast<int>((settled >> shift) & 0xFF);
        const int target = static_cast<int>((kRed >> shift) & 0xFF);
        EXPECT_LE(got, target) << shift;
        // Red, for example, stops at 177, because the gap of 15 divided by 16 is 0.
        EXPECT_GT(got, target - 16) << shift;
    }
    EXPECT_EQ(settled >> 24, 0u);
    player->UpdateTrail();
    EXPECT_EQ(player->trail.back().vertices[1].colour, settled);
}

TEST_F(Trail, TheDriftSetsTheWidthAndTheSides) {
    struct Case {
        Vector2 drift;
        float halfWidth;
        Vector2 left, right;  // offsets from the centre
    };
    const float w = 20.0f * 0.3846154f;  // drift at the top speed
    const Case cases[] = {
        {{7, 0}, 20, {0, w}, {0, -w}},  // moving right: left is up
        {{0, -7}, 20, {w, 0}, {-w, 0}},
        {{3.5f, 0}, 20, {0, w / 2}, {0, -w / 2}},
        {{0, 0}, 20, {0, 0}, {0, 0}},  // no drift: both at the centre
    };
    PlayerTransform().xPosition = 300;
    PlayerTransform().yPosition = 200;
    for (const Case& c : cases) {
        player->drift = c.drift;
        PlayerTransform().xScale = c.halfWidth;
        player->UpdateTrail();
        const QuadVertex* v = player->trail.back().vertices;
        for (int k = 0; k < 2; ++k) {
            // Guards the row without drift, where dividing by a zero length would give NaN.
            ASSERT_TRUE(std::isfinite(v[k].x) && std::isfinite(v[k].y));
            EXPECT_EQ(v[k].z, 0.0f);
        }
        EXPECT_NEAR(v[0].x - 300, c.left.x, 1e-4f);
        EXPECT_NEAR(v[0].y - 200, c.left.y, 1e-4f);
        EXPECT_NEAR(v[1].x - 300, c.right.x, 1e-4f);
        EXPECT_NEAR(v[1].y - 200, c.right.y, 1e-4f);
    }
}

// The 61st update pushes out the oldest section, the one at x = 0, so the ribbon then runs from 1
// to 60.
TEST_F(Trail, SixtyCrossSectionsAtMostWithVFallingAlongTheRibbon) {
    for (int i = 0; i < 61; ++i) {
        PlayerTransform().xPosition = static_cast<float>(i);
        player->UpdateTrail();
    }
    ASSERT_EQ(player->trail.size(), 60u);
    EXPECT_EQ(player->trail.front().vertices[0].x, 1.0f);  // the first one went
    EXPECT_EQ(player->trail.back().vertices[0].x, 60.0f);
    for (size_t i : {size_t{0}, size_t{30}, size_t{59}}) {
        const QuadVertex* v = player->trail[i].vertices;
        // V follows the current index, so the sections are renumbered when the front one goes: 1
        // at index 0, 0.5 at 30 and about 0.0167 at 59. The comparison below is exact, so this has
        // to use the same rounded 1/60 as the trail.
        const float want = 1.0f - static_cast<float>(i) * 0.016666668f;
        EXPECT_EQ(v[0].u, 0.0f);
        EXPECT_EQ(v[1].u, 1.0f);
        EXPECT_EQ(v[0].v, want);
        EXPECT_EQ(v[1].v, want);
    }
    EXPECT_NEAR(player->trail.back().vertices[0].v, 1.0f / 60.0f, 1e-6f);
}

TEST_F(Trail, APlayerWithoutATransformAddsNothing) {
    Vyk::Component* transform = player->GetComponent("transform");
    player->components.erase("transform");
    player->UpdateTrail();
    EXPECT_TRUE(player->trail.empty());
    // Erasing the map entry did not delete the component, so the saved pointer is put back to
    // leave the player whole for teardown.
    player->components["transform"] = transform;
}

}  // namespace
