// Bullets and explosions as the player's steps age them: set-up, lifetimes,
// hits, bomb bursts and their damage, the wave path.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/gameplay/PlayerFixture.h"

namespace {

using namespace gameplay_test;

// Bursts() compares whole recorded calls with this text, so a change to either the event or the
// way calls are written down makes its count fall to zero.
const std::string kBurst = "PostEvent 0xEB5FD147 107";

// Each test puts bullets in player->bullets, sets their lifetime, hit flag or wave fields by hand,
// runs Steps() and then reads the player's lists and the recorded sound calls.
class Bullets : public PlayerFixture {
protected:
    // A bullet of the level's archetype, set up as the patterns do, owned by the player.
    Vyk::Bullet* Add(float x, float y, float vx, float vy, int kind = BulletKind::Single) {
        auto* b = dynamic_cast<Vyk::Bullet*>(CreateObject("Bullet"));
        EXPECT_NE(b, nullptr);
        b->Init(x, y, vx, vy, 5, 5, 2, 25, "Bullet_Default.png");
        b->kind = kind;
        player->bullets.push_back(b);
        return b;
    }
    // Puts red in the first slot and refreshes the look before firing. Clearing firedThisBeat lets
    // a test call this more than once from the same state. The bomb is taken from the end of the
    // list, so nothing else may be added after FireBomb().
    Vyk::Bullet* FireRedBomb() {
        player->firstSlot = PowerUpColour::Red;
        player->UpdatePowerUpLook();
        player->aim = Vector2(1, 0);
        SetBeat(1);
        player->firedThisBeat = false;
        player->FireBomb();
        return player->bullets.back();
    }
    int Bursts() {
        int n = 0;
        for (const std::string& call : SoundCalls()) {
            n += call == kBurst;
        }
        return n;
    }
};

// The velocity (3, 4) has length 5, so the direction is (3/5, 4/5). The second Init reuses the
// same bullet with no velocity: dividing by its zero length would give NaN, which equals nothing
// and would fail the checks.
TEST_F(Bullets, InitSetsUpTheBulletAndKeepsAZeroDirectionZero) {
    Vyk::Bullet* b = Add(10, 20, 3, 4);
    EXPECT_EQ(b->direction.x, 0.6f);
    EXPECT_EQ(b->direction.y, 0.8f);
    EXPECT_EQ(b->start.x, 10.0f);
    EXPECT_EQ(b->lifetime, 200);
    b->Init(5, 5, 0, 0, 5, 5, 2, 25, "Bullet_Default.png");
    EXPECT_EQ(b->direction.x, 0.0f);
    EXPECT_EQ(b->direction.y, 0.0f);

    // Without its components a bullet keeps what construction gave it.
    Vyk::Bullet bare;
    EXPECT_EQ(bare.damageDealt, 25.0f);
    // 99 differs from the 25 given at construction, so a write by Init would show.
    bare.Init(1, 2, 3, 4, 5, 5, 2, 99, "x.png");
    EXPECT_EQ(bare.damageDealt, 25.0f);
    EXPECT_EQ(bare.lifetime, 0);
}

TEST_F(Bullets, AgeingEndsABulletOnceWhetherItRunsOutHitsOrBoth) {
    struct Case {
        const char* name;
        int lifetime;
        bool hit;
        int steps;  // until it is gone
    };
    // The last case meets both endings in one step and must still give one removal, one explosion
    // and one burst sound.
    const Case cases[] = {
        {"runs out", 3, false, 3},
        {"hits", 100, true, 1},
        {"hits as it runs out", 1, true, 1},
    };
    for (const Case& c : cases) {
        for (int kind : {BulletKind::Single, BulletKind::Bomb}) {
            Vyk::Bullet* b = Add(100, 100, 1, 0, kind);
            b->lifetime = c.lifetime;
            PhysicsOf(b)->hit = c.hit;
            soundkit::testing::ClearCalls();
            // Explosions from earlier passes are still alive here, so the new one is counted
            // against this starting number.
            const size_t explosions = player->explosions.size();
            // For the cases with one step this runs none, and the next check only confirms that
            // the bullet was listed. With a lifetime of 3, two steps leave it and the third
            // removes it.
            Steps(c.steps - 1);
            EXPECT_EQ(player->bullets.size(), 1u) << c.name;
            Steps(1);
            EXPECT_TRUE(player->bullets.empty()) << c.name;
            const int bursts = kind == BulletKind::Bomb ? 1 : 0;
            EXPECT_EQ(player->explosions.size(), explosions + bursts) << c.name;
            EXPECT_EQ(Bursts(), bursts) << c.name;
        }
    }
}

TEST_F(Bullets, ARedBombBurstsIntoAnExplosionForEightyFiveSteps) {
    Vyk::Bullet* bomb = FireRedBomb();
    PhysicsOf(bomb)->hit = true;
    // Moved away from where it was fired, so the explosion's place can only match if it is taken
    // from the bomb's transform.
    bomb->GetTransform()->xPosition = 300;
    bomb->GetTransform()->yPosition = 250;
    Steps(1);
    ASSERT_EQ(player->explosions.size(), 1u);
    Vyk::Explosion* e = player->explosions.front();
    EXPECT_EQ(e->GetTransform()->xPosition, 300.0f);
    EXPECT_EQ(e->GetTransform()->yPosition, 250.0f);
    EXPECT_EQ(e->width, 40.0f);
    EXPECT_EQ(e->GetTransform()->xScale, 40.0f);
    EXPECT_EQ(e->GetTransform()->yScale, 40.0f);
    EXPECT_FLOAT_EQ(e->damageDealt, 0.3f);
    EXPECT_EQ(e->initialLifetime, 85.0f);
    EXPECT_EQ(GraphicsOf(e)->textureName, "Animation_Explosion_Standard.png");
    const std::string burst = SequenceOf(e);
    EXPECT_TRUE(burst == "Deafult" || burst == "Explosion2" || burst == "Explosion3") << burst;
    // The step that makes the explosion does not age it: 84 more steps leave it in the list and
    // the 85th takes it out.
    Steps(84);
    EXPECT_EQ(player->explosions.size(), 1u);
    Steps(1);
    EXPECT_TRUE(player->explosions.empty());
}

// The power-up changes between the shot and the burst. The damage becomes 0.6, against 0.3 for a
// single red, while the width stays at the 40 of the bomb as fired.
TEST_F(Bullets, TheBurstTakesItsDamageFromTheSkinHeldWhenItEnds) {
    Vyk::Bullet* bomb = FireRedBomb();
    player->GainPowerUp(PowerUpColour::Red);  // now double red, 100 a bullet
    bomb->lifetime = 1;
    Steps(1);
    ASSERT_EQ(player->explosions.size(), 1u);
    EXPECT_FLOAT_EQ(player->explosions.front()->damageDealt, 0.6f);
    EXPECT_EQ(player->explosions.front()->width, 40.0f);  // the bomb's own size
}

TEST_F(Bullets, AMissingOrPlainExplosionArchetypeMakesNoExplosionButTheBurstIsHeard) {
    // A GameObject that has the right name and a transform but is not a Vyk::Explosion.
    auto* plain = new GameObject();
    plain->name = "Explosion";
    plain->components["transform"] = new Transform();
    // The cast gives both list entries one type, which the braced list needs.
    for (GameObject* archetype : {plain, static_cast<GameObject*>(nullptr)}) {
        const char* what = archetype ? "a plain archetype" : "no archetype";
        SetArchetype("Explosion", archetype);
        Vyk::Bullet* bomb = FireRedBomb();
        PhysicsOf(bomb)->hit = true;
        soundkit::testing::ClearCalls();
        Steps(1);
        EXPECT_TRUE(player->bullets.empty()) << what;
        EXPECT_TRUE(player->explosions.empty()) << what;
        // The bomb still ends with its burst sound, as one that bursts.
        EXPECT_EQ(Bursts(), 1) << what;
    }
}

TEST_F(Bullets, WeavingBulletsFollowASineAboutTheirLine) {
    // At speed 11, ten steps put the line point 110 ahead, and the offset
    // is sin(0.015 x 110) x 20, about 19.94, times the factor along the
    // perpendicular: the opposite factor weaves the mirror way.
    const double offset = std::sin(1.65) * 20.0;
    struct Case {
        const char* name;
        Vector2 velocity, perpendicular;
        float factor;
        Vector2 want;
    };
    const Case cases[] = {
        {"along +x", {11, 0}, {0, 1}, 1, {210, static_cast<float>(100 + offset)}},
        {"up, the other factor", {0, 11}, {-1, 0}, -1, {static_cast<float>(100 + offset), 210}},
        {"twice the factor", {11, 0}, {0, 1}, 2, {210, static_cast<float>(100 + 2 * offset)}},
    };
    for (const Case& c : cases) {
        player->bullets.clear();
        Vyk::Bullet* wave = Add(100, 100, c.velocity.x, c.velocity.y, BulletKind::Laser);
        wave->waveMotion = true;
        wave->waveFactor = c.factor;
        wave->perpendicular = c.perpendicular;
        Vyk::Bullet* straight = Add(100, 100, c.velocity.x, c.velocity.y);
        straight->waveFactor = c.factor;  // a factor without wave motion changes nothing
        Steps(10);
        EXPECT_NEAR(wave->GetTransform()->xPosition, c.want.x, 1e-3f) << c.name;
        EXPECT_NEAR(wave->GetTransform()->yPosition, c.want.y, 1e-3f) << c.name;
        EXPECT_EQ(wave->waveCounter, 10) << c.name;
        // The physics step moves the plain one; the player's steps do not.
        EXPECT_EQ(straight->GetTransform()->xPosition, 100.0f) << c.name;
        EXPECT_EQ(straight->GetTransform()->yPosition, 100.0f) << c.name;
        // The list holds plain pointers and clear() frees nothing, so the test deletes both
        // bullets itself. No step may run until the stale pointers are cleared, at the top of the
        // next pass or after the loop.
        delete wave;
        delete straight;
    }
    player->bullets.clear();
}

TEST_F(Bullets, ABulletWithoutPhysicsOrTransformIsPassedOver) {
    auto* bare = new Vyk::Bullet();
    bare->lifetime = 1;
    player->bullets.push_back(bare);
    Steps(3);
    // Three steps would have ended a lifetime of 1 had it been aged. The ASSERT stops the test
    // before it reads a bullet that is no longer listed.
    ASSERT_EQ(player->bullets.size(), 1u);
    EXPECT_EQ(bare->lifetime, 1);
}

TEST(Explosion, LivesEightyFiveTicks) {
    Vyk::Explosion e;
    e.components["transform"] = new Transform();
    e.Init(0.5f, 1, 2, 3, 4);
    EXPECT_EQ(e.lifetime, 85.0f);
    EXPECT_EQ(e.height, 4.0f);
    EXPECT_EQ(e.GetTransform()->yScale, 4.0f);
    EXPECT_EQ(e.damageDealt, 0.5f);
    // Starts at 1 because the Tick() that returns false ends the loop uncounted: 84 true results
    // and that last one make 85.
    int ticks = 1;
    while (e.Tick()) {
        ++ticks;
    }
    EXPECT_EQ(ticks, 85);

    Vyk::Explosion bare;  // no transform: nothing is set
    bare.Init(0.5f, 1, 2, 3, 4);
    EXPECT_EQ(bare.lifetime, 0.0f);
    EXPECT_EQ(bare.damageDealt, 0.0f);
}

}  // namespace
