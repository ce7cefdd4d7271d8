// Items: their colours, homing, pickup and expiry.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Transform.h"
#include "graphics/Animation.h"
#include "graphics/AnimationInstance.h"
#include "graphics/ResourceManager.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

// Drops items into a Playing level, sets the state their behaviour depends on (the hit flag,
// velocity, spawn time or the player's place), steps them and reads back their components and the
// player's slots. Most tests call an item's own Update with a time they choose, so a single rule
// is seen alone. The last one runs the level's Update instead, which ties pickup, score, expiry
// and the engine's item list together.
class Items : public gameplay_test::GameplayTest {};

TEST_F(Items, EachColourHasItsLookAndGrantsItsPowerUp) {
    EnterPlaying();
    struct Case {
        int colour;
        const char* texture;
        const char* sequence;
        int slot;
    };
    const Case cases[] = {
        {0, "Power-Up_R.png", "Red", PowerUpColour::Red},
        {1, "Power-Up_G.png", "Green", PowerUpColour::Green},
        {2, "Power-Up_B.png", "Blue", PowerUpColour::Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // Both slots are emptied for each colour, because a second pickup would land in the second
        // slot and the check on the first would see the earlier colour.
        player().firstSlot = player().secondSlot = PowerUpColour::None;
        Vyk::Item* item = DropItem(c.colour, 512, 384);
        EXPECT_EQ(item->GetType(), c.colour);
        EXPECT_EQ(Graphics(item)->textureName, c.texture);
        EXPECT_EQ(Sequence(item), c.sequence);
        EXPECT_EQ(item->GetTransform()->xScale, 20.0f);
        // The flag is set by hand, so the pickup needs no collision between item and player.
        Physics(item)->hit = true;
        item->Update(0);
        EXPECT_EQ(player().firstSlot, c.slot);
    }
}

TEST_F(Items, AnItemPlaysItsColourAsItsSetHasItNeverForcedToLoop) {
    EnterPlaying();
    // Sequences that run once: an item that plays one must not loop it.
    Animation* set = gAnimationManager.GetByName("Item");
    ASSERT_NE(set, nullptr);
    for (const char* name : {"Red", "Green", "Blue"}) {
        ASSERT_NE(set->FindSequence(name), nullptr) << name;
        // This edits the shared set, so it has to come before the drops whose animations are
        // checked against it.
        set->FindSequence(name)->loop = false;
    }
    for (int colour : {0, 1, 2}) {
        SCOPED_TRACE(colour);
        Vyk::Item* item = DropItem(colour, 512, 384);
        const AnimationInstance* animation = Graphics(item)->animation;
        EXPECT_FALSE(animation->loop) << "played as its set has it, not forced to loop";
        Animate(item, 100000);
        Animate(item, 100000);
        EXPECT_TRUE(animation->finished);
        EXPECT_EQ(animation->frame, animation->lastFrame) << "rests on its last frame";
    }
}

TEST_F(Items, AClonesColourIsItsOwnDraw) {
    EnterPlaying();
    // The draws reduce modulo 3 to 0, 1 and 2, so each colour comes up once, and 4 and 8 also
    // cover draws beyond the last colour.
    for (int draw : {0, 4, 8}) {
        ScriptRandom({draw});
        auto* item = static_cast<Vyk::Item*>(CreateObject("Item"));
        EXPECT_EQ(item->GetType(), draw % 3);
        EXPECT_EQ(item->GetScore(), 100);
        EXPECT_FALSE(item->IsExpired());
        delete item;
    }
}

TEST_F(Items, ItemsRestUntilThePlayerIsNearThenHomeAtEightUnitsAFrame) {
    EnterPlaying();
    PlacePlayer(500, 400);
    struct Case {
        float dx, dy;
        bool homes;
    };
    // The limit is on the squared distance and is inclusive: (50, 50) gives 2500 + 2500 = 5000 and
    // homes, while (50.1, 50) gives about 5010 and rests.
    const Case cases[] = {
        {60, 0, true},  {0, -60, true},     {50, 50, true},  // exactly 5000 squared
        {80, 0, false}, {50.1f, 50, false}, {0, 0, false},   // on the player: nowhere to go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Vyk::Item* item = DropItem(1, 500 + c.dx, 400 + c.dy);
        // A leftover speed shows that a resting item is actively stopped, not just left alone.
        Physics(item)->xVelocity = 3;
        item->Update(0);
        const float vx = Physics(item)->xVelocity, vy = Physics(item)->yVelocity;
        if (c.homes) {
            // The offset points from player to item, hence the minus signs below. At (50, 50) the
            // length is about 70.71, so each axis gets about -5.66 and the speed is 8.
            const float d = std::hypot(c.dx, c.dy);
            EXPECT_NEAR(vx, -8 * c.dx / d, 1e-5);
            EXPECT_NEAR(vy, -8 * c.dy / d, 1e-5);
        } else {
            EXPECT_EQ(vx, 0.0f);
            EXPECT_EQ(vy, 0.0f);
        }
    }
}

TEST_F(Items, AnItemExpiresTenSecondsAfterItsDrop) {
    EnterPlaying();
    struct Case {
        int spawn, now;
        bool expired;
    };
    // Expiry starts at exactly 10000: from -20, 9979 is 9999 later and 9980 is 10000 later. For
    // 5000 and 4999 the difference of -1 becomes a huge unsigned value, so the item expires at
    // once.
    const Case cases[] = {
        {1000, 1000 + 9999, false}, {1000, 1000 + 10000, true},
        {-20, 9979, false},  // the difference is taken unsigned, so it spans a wrap
        {-20, 9980, true},          {5000, 4999, true},  // a clock set back behind the drop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spawn << " " << c.now);
        Vyk::Item* item = DropItem(0, 900, 700);
        item->SetSpawnTime(c.spawn);
        item->Update(c.now);
        EXPECT_EQ(item->IsExpired(), c.expired);
    }
}

TEST_F(Items, ThePlayingLevelScoresAPickupAndDropsAnExpiredItem) {
    StartGame();
    playing().waveManager.state = WaveState::Won;  // no waves in the way
    PlacePlayer(500, 400);
    Vyk::Item* taken = DropItem(2, 100, 700);
    Vyk::Item* both = DropItem(0, 120, 700);
    Vyk::Item* expired = DropItem(1, 140, 700);
    Vyk::Item* resting = DropItem(1, 900, 100);
    clock.Advance(10000);
    // Restamping has to follow the advance; a stamp taken before it would make these two items ten
    // seconds old as well.
    resting->SetSpawnTime(playing().levelClock.Elapsed());
    taken->SetSpawnTime(playing().levelClock.Elapsed());
    Physics(taken)->hit = true;
    Physics(both)->hit = true;  // touched in the frame it times out: still scores
    const int before = player().score;
    playing().Update();
    // Two pickups at 100 each; the item that only timed out adds nothing.
    EXPECT_EQ(player().score, before + 200);
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(engine().items.size(), 1u);
    EXPECT_EQ(engine().items[0], resting);
    // Both colours were granted, in list order.
    EXPECT_EQ(player().firstSlot, PowerUpColour::Blue);
    EXPECT_EQ(player().secondSlot, PowerUpColour::Red);
    (void)expired;
}

}  // namespace
