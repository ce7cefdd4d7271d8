// The shot patterns: which one each slot pair fires, the beat, the bullet
// limit and the fired flag at the gate, where the bullets start and go, the
// weaving fields, and the refusals (no aim, no archetype, no transform).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "core/ObjectRegistry.h"
#include "tests/gameplay/PlayerFixture.h"

namespace {

using namespace gameplay_test;

const std::string kShot = "PostEvent 0xF29A2210 101";

class Shots : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        player->aim = Vector2(1.0f, 0.0f);
    }
    void Hold(int first, int second) {
        player->firstSlot = first;
        player->secondSlot = second;
        player->UpdatePowerUpLook();
    }
    int ShotSounds() {
        int n = 0;
        for (const std::string& call : SoundCalls()) {
            n += call == kShot;
        }
        return n;
    }
    void ClearShots() {
        for (Vyk::Bullet* b : player->bullets) {
            delete b;
        }
        player->bullets.clear();
        player->firedThisBeat = false;
        soundkit::testing::ClearCalls();
    }
    // Plain bullets that only count toward the limit.
    void Fill(size_t live) {
        while (player->bullets.size() < live) {
            player->bullets.push_back(new Vyk::Bullet());
        }
    }
    std::vector<Vyk::Bullet*> Fired() { return {player->bullets.begin(), player->bullets.end()}; }

    using Pattern = std::pair<const char*, std::function<void()>>;
    std::vector<Pattern> Patterns() {
        Vyk::Player* p = player;
        return {
            {"single", [p] { p->FireSingle(); }},
            {"bomb", [p] { p->FireBomb(); }},
            {"spread", [p] { p->FireSpread(3, -10, 6.5f); }},
            {"laser", [p] { p->FireLaser(-1, 2); }},
            {"spread bomb", [p] { p->FireSpreadBomb(); }},
            {"laser bomb", [p] { p->FireLaserBomb(); }},
            {"spread laser", [p] { p->FireSpreadLaser(); }},
        };
    }
};

// How far apart two sprite rotations are, in degrees, across 0/360.
double AngleGap(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

TEST_F(Shots, EachSlotPairFiresItsPattern) {
    const int S = BulletKind::Single, Bo = BulletKind::Bomb, Sp = BulletKind::Spread,
              L = BulletKind::Laser;
    // Aimed along +x, a bullet turned by phi degrees in the aim frame (y down
    // the screen) heads -phi anticlockwise: its sprite rotation.
    struct Shot {
        int kind;
        float rotation;
        int lifetime;
    };
    using Shots = std::vector<Shot>;
    struct Case {
        int first, second;
        Shots shots;
        int sounds;
        bool fromEdge;  // from the player's edge along the aim, else its centre
    };
    const Shots bombFan = {{Bo, 10, 50}, {Bo, 0, 50}, {Bo, 350, 50}};  // -10, 0, +10
    const Shots laserBombs = {{Bo, 0, 50}, {Bo, 0, 50}};
    const Shots laserFan = {{L, 5, 200}, {L, 5, 200},   {L, 0, 200},
                            {L, 0, 200}, {L, 355, 200}, {L, 355, 200}};  // -5, 0, +5 in pairs
    const Case cases[] = {
        {0, 0, {{S, 0, 200}}, 1, false},
        {0, 1, {}, 0, false},  // an empty first slot with a full second: never arises
        {0, 2, {}, 0, false},
        {0, 3, {}, 0, false},
        {1, 0, {{Bo, 0, 50}}, 1, true},
        {1, 1, {{Bo, 0, 50}}, 1, true},
        {1, 2, bombFan, 1, true},
        {1, 3, laserBombs, 2, true},  // the laser bombs are heard once each
        // -10, -3.5 and +3 degrees.
        {2, 0, {{Sp, 10, 200}, {Sp, 3.5f, 200}, {Sp, 357, 200}}, 1, true},
        {2, 1, bombFan, 1, true},
        // -10 in steps of 4 up to +10.
        {2,
         2,
         {{Sp, 10, 200},
          {Sp, 6, 200},
          {Sp, 2, 200},
          {Sp, 358, 200},
          {Sp, 354, 200},
          {Sp, 350, 200}},
         1,
         true},
        {2, 3, laserFan, 1, true},
        {3, 0, {{L, 0, 200}, {L, 0, 200}}, 1, true},
        {3, 1, laserBombs, 2, true},
        {3, 2, laserFan, 1, true},
        {3, 3, {{L, 0, 200}, {L, 0, 200}, {L, 0, 200}, {L, 0, 200}}, 1, true},
        {4, 0, {}, 0, false},  // outside the colours
        {1, -1, {}, 0, false},
    };
    SetBeat(1);  // odd and the first of four: every beat rule allows it
    for (const Case& c : cases) {
        ClearShots();
        Hold(c.first, c.second);
        player->aim = Vector2(1, 0);
        player->Shoot();
        SCOPED_TRACE("slots " + std::to_string(c.first) + "," + std::to_string(c.second));
        EXPECT_EQ(ShotSounds(), c.sounds);
        EXPECT_EQ(player->firedThisBeat, !c.shots.empty());
        ASSERT_EQ(player->bullets.size(), c.shots.size());
        for (size_t i = 0; i < c.shots.size(); ++i) {
            const Vyk::Bullet* b = Fired()[i];
            const Shot& want = c.shots[i];
            EXPECT_EQ(b->kind, want.kind) << "bullet " << i;
            EXPECT_LT(AngleGap(b->GetTransform()->rotation, want.rotation), 1e-3)
                << "bullet " << i << " turned " << b->GetTransform()->rotation << ", not "
                << want.rotation;
            EXPECT_EQ(b->lifetime, want.lifetime) << "bullet " << i;
            // The player is 24 wide each side of (512, 384).
            EXPECT_EQ(b->GetTransform()->xPosition, c.fromEdge ? 536.0f : 512.0f) << "bullet " << i;
            EXPECT_EQ(b->GetTransform()->yPosition, 384.0f) << "bullet " << i;
        }
    }
}

TEST_F(Shots, BeatRulesAtTheGate) {
    // Beats 0, 1, 2, 3, 5: which of them each pattern fires on.
    const int beats[] = {0, 1, 2, 3, 5};
    const std::map<std::string, std::vector<bool>> fires = {
        {"single", {false, true, false, true, true}},
        {"bomb", {false, true, false, false, true}},
        {"spread", {false, true, false, true, true}},
        {"laser", {true, true, true, true, true}},
        {"spread bomb", {false, true, false, false, true}},
        {"laser bomb", {false, true, false, true, true}},
        {"spread laser", {true, true, true, true, true}},
    };
    for (const auto& [name, fire] : Patterns()) {
        for (size_t i = 0; i < std::size(beats); ++i) {
            ClearShots();
            SetBeat(beats[i]);
            fire();
            const bool fired = !player->bullets.empty();
            EXPECT_EQ(fired, fires.at(name)[i]) << name << " at beat " << beats[i];
            EXPECT_EQ(player->firedThisBeat, fired) << name << " at beat " << beats[i];
            EXPECT_EQ(ShotSounds() > 0, fired) << name << " at beat " << beats[i];
        }
    }
}

TEST_F(Shots, TheLimitIsTestedOnlyAtTheGateAndOnlyOnceABeat) {
    SetBeat(1);
    Fill(20);  // the default row allows 20
    player->FireSingle();
    EXPECT_EQ(player->bullets.size(), 20u);
    EXPECT_FALSE(player->firedThisBeat);
    ClearShots();
    Fill(19);
    player->FireSingle();
    EXPECT_EQ(player->bullets.size(), 20u);

    // Already fired this beat: refused until the flag is cleared.
    player->FireSingle();
    EXPECT_EQ(player->bullets.size(), 20u);

    // One below the green-blue limit of 90, a six-bullet pattern leaves 95.
    ClearShots();
    Hold(PowerUpColour::Green, PowerUpColour::Blue);
    Fill(89);
    player->FireSpreadLaser();
    EXPECT_EQ(player->bullets.size(), 95u);
}

TEST_F(Shots, NoAimFiresNothing) {
    // The mouse exactly on the player's centre.
    SetBeat(1);
    level->inputManager->mouseX = 512;
    level->inputManager->mouseY = 384;
    Steps(1);
    ASSERT_EQ(player->aim.Length(), 0.0f);
    for (bool flag : {false, true}) {
        for (const auto& [name, fire] : Patterns()) {
            ClearShots();
            player->firedThisBeat = flag;
            fire();
            EXPECT_TRUE(player->bullets.empty()) << name;
            EXPECT_EQ(ShotSounds(), 0) << name;
            EXPECT_EQ(player->firedThisBeat, flag) << name;
        }
    }
}

TEST_F(Shots, WhereBulletsStartAndHowTheyFly) {
    SetBeat(1);
    // Down the screen, no power-up: from the centre, straight down the world.
    player->aim = Vector2(0, 1);
    player->FireSingle();
    Vyk::Bullet* single = Fired().at(0);
    EXPECT_EQ(single->GetTransform()->xPosition, 512.0f);
    EXPECT_EQ(single->GetTransform()->yPosition, 384.0f);
    EXPECT_NEAR(PhysicsOf(single)->xVelocity, 0.0f, 1e-6f);
    EXPECT_NEAR(PhysicsOf(single)->yVelocity, -8.0f, 1e-6f);
    EXPECT_NEAR(single->GetTransform()->rotation, 270.0f, 1e-3f);
    EXPECT_EQ(single->lifetime, 200);
    EXPECT_FALSE(single->waveMotion);
    // Set up from the skin.
    EXPECT_EQ(single->GetTransform()->xScale, 5.0f);
    EXPECT_EQ(single->GetTransform()->yScale, 5.0f);
    EXPECT_EQ(single->damageDealt, 25.0f);
    EXPECT_EQ(GraphicsOf(single)->textureName, "Bullet_Default.png");
    EXPECT_EQ(PhysicsOf(single)->type, 2);

    // The green fan along +x: 10 and 3.5 degrees anticlockwise, 3 clockwise,
    // all from the edge of the player along the aim.
    ClearShots();
    Hold(PowerUpColour::Green, PowerUpColour::None);
    player->aim = Vector2(1, 0);
    player->FireSpread(3, -10, 6.5f);
    const float rotations[] = {10.0f, 3.5f, 357.0f};
    const float degreesAbove[] = {10.0f, 3.5f, -3.0f};
    ASSERT_EQ(player->bullets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Vyk::Bullet* b = Fired()[i];
        const double a = degreesAbove[i] * M_PI / 180.0;
        EXPECT_NEAR(b->GetTransform()->rotation, rotations[i], 1e-3f) << i;
        EXPECT_NEAR(PhysicsOf(b)->xVelocity, 6.0 * std::cos(a), 1e-4) << i;
        EXPECT_NEAR(PhysicsOf(b)->yVelocity, 6.0 * std::sin(a), 1e-4) << i;
        EXPECT_EQ(b->GetTransform()->xPosition, 536.0f);
        EXPECT_EQ(b->GetTransform()->yPosition, 384.0f);
        EXPECT_EQ(b->lifetime, 200);
    }

    // The offset start lies on the ellipse of the player's half extents.
    ClearShots();
    Hold(PowerUpColour::Red, PowerUpColour::None);
    PlayerTransform().xScale = 30;
    PlayerTransform().yScale = 10;
    player->aim = Vector2(0.6f, 0.8f);
    player->FireBomb();
    Vyk::Bullet* bomb = Fired().at(0);
    EXPECT_NEAR(bomb->GetTransform()->xPosition, 512.0f + 18.0f, 1e-4f);
    EXPECT_NEAR(bomb->GetTransform()->yPosition, 384.0f - 8.0f, 1e-4f);
    EXPECT_EQ(bomb->lifetime, 50);
}

TEST_F(Shots, WeavingBulletsWeaveInMirrorPairsAboutTheCentreLine) {
    struct Case {
        int first, second;
        int beat;
        std::vector<float> factors;
        std::vector<float> rotations;
        int lifetime;
    };
    const Case cases[] = {
        {3, 0, 0, {-1, 1}, {90, 90}, 200},  // lasers ignore the beat
        {3, 3, 2, {-3, -1, 1, 3}, {90, 90, 90, 90}, 200},
        {3, 1, 3, {-2, 2}, {90, 90}, 50},  // weaving bombs
        {2, 3, 4, {-3, 3, -3, 3, -3, 3}, {95, 95, 90, 90, 85, 85}, 200},
    };
    for (const Case& c : cases) {
        ClearShots();
        Hold(c.first, c.second);
        SetBeat(c.beat);
        player->aim = Vector2(0, -1);  // up the screen
        player->Shoot();
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        ASSERT_EQ(player->bullets.size(), c.factors.size());
        for (size_t i = 0; i < c.factors.size(); ++i) {
            Vyk::Bullet* b = Fired()[i];
            const double a = c.rotations[i] * M_PI / 180.0;
            EXPECT_TRUE(b->waveMotion);
            EXPECT_EQ(b->waveFactor, c.factors[i]);
            EXPECT_EQ(b->lifetime, c.lifetime);
            EXPECT_NEAR(b->GetTransform()->rotation, c.rotations[i], 1e-3f);
            EXPECT_NEAR(b->direction.x, std::cos(a), 1e-5);
            EXPECT_NEAR(b->direction.y, std::sin(a), 1e-5);
            // A quarter turn anticlockwise of the direction.
            EXPECT_NEAR(b->perpendicular.x, -std::sin(a), 1e-5);
            EXPECT_NEAR(b->perpendicular.y, std::cos(a), 1e-5);
            // It weaves about the centre line but is placed at the edge.
            EXPECT_EQ(b->start.x, 512.0f);
            EXPECT_EQ(b->start.y, 384.0f);
            EXPECT_EQ(b->GetTransform()->yPosition, 384.0f + 24.0f);
        }
    }
}

TEST_F(Shots, WithoutAUsableArchetypeOrATransformNoBulletIsMadeButTheShotIsHeard) {
    // A skipped bullet still counts as the beat's volley: the flag is set
    // and the shot sound posted as if it had left.
    struct Case {
        const char* name;
        bool plainArchetype, noArchetype, noTransform;
    };
    const Case cases[] = {
        {"a plain \"Bullet\" archetype", true, false, false},
        {"no \"Bullet\" archetype", false, true, false},
        {"a player without a transform", false, false, true},
    };
    SetBeat(1);
    GameObject* bullet = level->archetypes.at("Bullet");
    level->archetypes.erase("Bullet");
    // A "Bullet" that is a plain object is never treated as a bullet.
    GameObject plain;
    plain.name = "Bullet";
    plain.components["transform"] = new Transform();
    for (const Case& c : cases) {
        for (const auto& [pattern, fire] : Patterns()) {
            SCOPED_TRACE(std::string(c.name) + ", " + pattern);
            ClearShots();
            if (!c.noArchetype) {
                level->archetypes["Bullet"] = c.plainArchetype ? &plain : bullet;
            }
            Vyk::Component* transform = player->GetComponent("transform");
            if (c.noTransform) {
                player->components.erase("transform");
            }
            const size_t objects = test.engine.registry->objects.size();
            fire();
            if (c.noTransform) {
                player->components["transform"] = transform;
            }
            level->archetypes.erase("Bullet");
            EXPECT_TRUE(player->bullets.empty());
            EXPECT_EQ(test.engine.registry->objects.size(), objects);
            EXPECT_TRUE(player->firedThisBeat);
            // The laser bombs are heard once each.
            EXPECT_EQ(ShotSounds(), std::string(pattern) == "laser bomb" ? 2 : 1);
        }
    }
    level->archetypes["Bullet"] = bullet;
}

}  // namespace
