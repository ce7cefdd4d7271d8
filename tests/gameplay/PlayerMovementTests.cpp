// Moving and aiming: the keys with friction and drift, the mouse aim, the
// pad's sticks with their dead zones and the top-speed clamps, and the pad's
// trigger on the beat, sharing one volley a beat with the "Shoot" key.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "input/Behaviours.h"
#include "tests/gameplay/PlayerFixture.h"

namespace {

using namespace gameplay_test;

class Movement : public PlayerFixture {
protected:
    Vector2 Velocity() { return {PlayerPhysics().xVelocity, PlayerPhysics().yVelocity}; }
    void SetVelocity(Vector2 v) {
        PlayerPhysics().xVelocity = v.x;
        PlayerPhysics().yVelocity = v.y;
    }
    void Stick(int16_t lx, int16_t ly, int16_t rx = 0, int16_t ry = 0, uint8_t trigger = 0) {
        Gamepad& pad = Pad();
        pad.connected = 1;
        pad.current.pad.thumbLX = lx;
        pad.current.pad.thumbLY = ly;
        pad.current.pad.thumbRX = rx;
        pad.current.pad.thumbRY = ry;
        pad.current.pad.rightTrigger = trigger;
    }
    void Mouse(float x, float y) {
        level->inputManager->mouseX = x;
        level->inputManager->mouseY = y;
    }
    // One frame of play in its order: the bindings fire (the "Shoot" key if
    // held), the level copies the beat into the player, the player steps.
    void PlayFrame(int beat, bool shootKey) {
        SetBeat(beat);
        if (shootKey) {
            std::string data = "PRIMARY";
            behaviours::Shoot(nullptr, data);
        }
        player->beatCopy = beat;
        Steps(1);
    }
    int Volleys() {
        int n = 0;
        for (const std::string& call : SoundCalls()) {
            n += call == "PostEvent 0xF29A2210 101";  // the shot sound
        }
        return n;
    }
};

void ExpectNear(Vector2 got, Vector2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

TEST_F(Movement, KeysMoveTurnAndStopOnTheFirstStepOfAFrame) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> keys;
        Vector2 velocity;  // before the keys
        float rotation;    // before the step
        Vector2 wantVelocity;
        float wantRotation;
    };
    const Case cases[] = {
        {"down", {"DOWN"}, {}, 45, {0, -1}, 0},
        {"right", {"RIGHT"}, {}, 45, {1, 0}, 90},
        {"up", {"UP"}, {}, 45, {0, 1}, 180},
        {"left", {"LEFT"}, {}, 45, {-1, 0}, 270},
        {"up and right", {"UP", "RIGHT"}, {}, 0, {1, 1}, 135},
        {"up and down", {"UP", "DOWN"}, {}, 45, {0, 0}, 0},
        {"left and right", {"LEFT", "RIGHT"}, {}, 45, {0, 0}, 90},
        {"all four", {"UP", "DOWN", "LEFT", "RIGHT"}, {}, 45, {0, 0}, 90},
        // Up and down cancel; the left key turns nothing.
        {"up, down and left", {"UP", "DOWN", "LEFT"}, {}, 45, {0, 0}, 0},
        {"held past the top speed", {"RIGHT"}, {6.5f, 0}, 0, {7, 0}, 90},
        // A press that cancels the motion leaves no heading: the turn stays.
        {"cancelled to rest", {"UP"}, {0, -1}, 33, {0, 0}, 33},
        {"an unknown word", {"up", "JUMP"}, {3, 0}, 33, {2, 0}, 33},
    };
    for (const Case& c : cases) {
        SetVelocity(c.velocity);
        PlayerTransform().rotation = c.rotation;
        for (const char* key : c.keys) {
            player->Move(key);
        }
        Steps(1);
        ExpectNear(Velocity(), c.wantVelocity, c.name);
        EXPECT_NEAR(PlayerTransform().rotation, c.wantRotation, 1e-3f) << c.name;
        for (bool held : player->directionPressed) {
            EXPECT_FALSE(held) << c.name;
        }
    }

    // Of two steps in one frame only the first sees the key; the second brakes.
    SetVelocity({});
    player->Move("RIGHT");
    Frame(2);
    ExpectNear(Velocity(), {0, 0}, "two steps");
}

TEST_F(Movement, FrictionAndDriftDecayAtRest) {
    struct Case {
        const char* name;
        Vector2 velocity, drift;
        Vector2 wantVelocity, wantDrift;
    };
    const Case cases[] = {
        {"slows by one", {3, 0}, {}, {2, 0}, {}},
        {"stops below 0.9", {0.6f, 0.6f}, {}, {0, 0}, {}},
        // Lengths in [0.9, 1.0) come out reversed, then stop.
        {"reverses at 0.95", {0, 0.95f}, {}, {0, -0.05f}, {}},
        {"each drift component alone", {}, {0.8f, -0.5f}, {}, {0.1f, 0}},
        {"a drift component toward zero", {}, {-3, 0.75f}, {}, {-2.3f, 0.05f}},
    };
    for (const Case& c : cases) {
        SetVelocity(c.velocity);
        player->drift = c.drift;
        Steps(1);
        ExpectNear(Velocity(), c.wantVelocity, c.name);
        ExpectNear(player->drift, c.wantDrift, c.name);
    }
    // The reversed speed is below 0.9, so the next step stops it.
    SetVelocity({0, 0.95f});
    Steps(2);
    ExpectNear(Velocity(), {}, "stopped after the reversal");
}

TEST_F(Movement, DriftFollowsTheKeysAndIsCappedAtTheTopSpeed) {
    for (int i = 0; i < 40; ++i) {
        player->Move("LEFT");
        Steps(1);
    }
    EXPECT_NEAR(player->drift.x, -7.0f, 1e-4f);
    EXPECT_EQ(player->drift.y, 0.0f);
}

TEST_F(Movement, TheMouseAimsFromThePlayerInScreenOrientation) {
    // The player at (512, 384) of a 768-high window is at pixel (512, 384).
    struct Case {
        float x, y;
        Vector2 aim;
    };
    const Case cases[] = {
        {612, 384, {1, 0}},
        {512, 284, {0, -1}},  // up the screen
        {412, 484, {-0.70710677f, 0.70710677f}},
        {512, 384, {0, 0}},  // on the centre: no aim
    };
    for (const Case& c : cases) {
        Mouse(c.x, c.y);
        Steps(1);
        ExpectNear(player->aim, c.aim, std::to_string(c.x) + "," + std::to_string(c.y));
    }
}

TEST_F(Movement, TheLeftStickMovesTurnsAndDrifts) {
    struct Case {
        const char* name;
        int16_t x, y;
        Vector2 wantVelocity;
        float wantRotation;
        Vector2 wantDrift;
    };
    const float full = (32767.0f - 7849.0f) / 32768.0f * 7.0f;  // the dead zone comes off first
    const Case cases[] = {
        {"right", 32767, 0, {full, 0}, 90, {0.3f, 0}},
        {"down", 0, -32768, {0, -7.0f * (32768 - 7849) / 32768.0f}, 0, {0, -0.3f}},
        {"up-left", -20000, 20000, {-12151 * 7 / 32768.0f, 12151 * 7 / 32768.0f}, 225, {0, 0.3f}},
        // Outside the circle but inside the band on both axes: no direction,
        // so the turn stays; the drift still takes its downward step.
        {"corner band", 6000, 6000, {0, 0}, 33, {0, -0.3f}},
    };
    for (const Case& c : cases) {
        Stick(c.x, c.y);
        SetVelocity({});
        player->drift = {};
        PlayerTransform().rotation = 33;
        player->Move("LEFT");  // the pad path leaves the keys to the keyboard
        Steps(1);
        ExpectNear(Velocity(), c.wantVelocity, c.name);
        EXPECT_NEAR(PlayerTransform().rotation, c.wantRotation, 1e-3f) << c.name;
        ExpectNear(player->drift, c.wantDrift + Vector2(-0.3f, 0), c.name);
        EXPECT_TRUE(player->directionPressed[Vyk::Player::Left]) << c.name;
        player->directionPressed.fill(false);
    }

    // A stick at rest brakes the motion and shrinks the drift along itself.
    Stick(0, 0);
    SetVelocity({3, 4});
    player->drift = {0, 1};
    Steps(1);
    ExpectNear(Velocity(), {2.4f, 3.2f}, "at rest");
    ExpectNear(player->drift, {0, 0.3f}, "at rest");
    Steps(1);
    ExpectNear(player->drift, {0, 0}, "below 0.75");
}

TEST_F(Movement, ThePadClampsSpeedAndDriftToTheTopSpeed) {
    struct Case {
        const char* name;
        int16_t x, y;
        Vector2 drift;  // before the step
        Vector2 wantVelocity, wantDrift;
    };
    // A full diagonal is 24918/32768 on each axis once the dead zone is off:
    // 7.528 long at the top speed, so it is cut to 7 along the diagonal.
    const float diagonal = 7.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {"full up-right", 32767, 32767, {}, {diagonal, diagonal}, {0, 0.3f}},
        {"full down-left", -32768, -32768, {}, {-diagonal, -diagonal}, {0, -0.3f}},
        // The drift grows by 0.3 a step and is cut to 7 along its own direction.
        {"drift just under", 0, 32767, {0, 6.5f}, {0, 24918 * 7 / 32768.0f}, {0, 6.8f}},
        {"drift over, one axis", 0, 32767, {0, 6.9f}, {0, 24918 * 7 / 32768.0f}, {0, 7}},
        // (5.3, 5) is 7.2863 long.
        {"drift over, both axes",
         32767,
         0,
         {5, 5},
         {24918 * 7 / 32768.0f, 0},
         {5.09176f, 4.80354f}},
    };
    for (const Case& c : cases) {
        Stick(c.x, c.y);
        SetVelocity({});
        player->drift = c.drift;
        Steps(1);
        ExpectNear(Velocity(), c.wantVelocity, c.name);
        ExpectNear(player->drift, c.wantDrift, c.name);
        EXPECT_LE(Velocity().Length(), 7.0f + 1e-4f) << c.name;
    }
}

TEST_F(Movement, ThePadTriggerFiresOncePerBeatItSees) {
    // Right stick up, trigger pulled: aim up the screen.
    struct Frame {
        int beat;
        uint8_t trigger;
        size_t bullets;
    };
    const Frame frames[] = {
        {1, 255, 1}, {1, 255, 1},  // once per beat
        {2, 255, 1},               // an even beat: the plain shot waits
        {3, 25, 1},                // not pulled far enough
        {3, 26, 2},  {4, 255, 2}, {5, 255, 3},
    };
    for (const Frame& f : frames) {
        Stick(0, 0, 0, 32767, f.trigger);
        SetBeat(f.beat);
        Steps(1);
        EXPECT_EQ(player->bullets.size(), f.bullets) << "beat " << f.beat;
    }
    ExpectNear(player->aim, {0, -1}, "aim");
    Vyk::Bullet* shot = player->bullets.back();
    EXPECT_NEAR(PhysicsOf(shot)->yVelocity, 8.0f, 1e-4f);  // up the world
    EXPECT_NEAR(shot->GetTransform()->rotation, 90.0f, 1e-3f);

    // The right stick in its corner band aims nowhere: nothing fires.
    Stick(0, 0, 8000, 8000, 255);
    SetBeat(7);
    Steps(1);
    EXPECT_EQ(player->bullets.size(), 3u);
    EXPECT_FALSE(player->firedThisBeat);
}

TEST_F(Movement, TheShootKeyAndThePadTriggerShareOneVolleyABeat) {
    // Blue lasers fire on every beat: each volley is one shot sound.
    player->firstSlot = PowerUpColour::Blue;
    player->UpdatePowerUpLook();
    player->aim = Vector2(0, -1);
    struct Step {
        int beat;
        bool key;
        uint8_t trigger;
        int volleys;  // so far
    };
    const Step frames[] = {
        {1, true, 255, 1},                      // both on a new beat: one volley
        {1, true, 255, 1},                      // the same beat again: none
        {2, true, 255, 2},                      // the next beat: one more
        {2, true, 255, 2}, {3, false, 255, 3},  // the pad alone
        {3, true, 255, 3}, {4, true, 0, 4},     // the key alone
        {5, true, 255, 5}, {6, false, 255, 6},
    };
    for (const Step& f : frames) {
        Stick(0, 0, 0, 32767, f.trigger);
        PlayFrame(f.beat, f.key);
        EXPECT_EQ(Volleys(), f.volleys)
            << "volleys so far, at beat " << f.beat << (f.key ? " with" : " without")
            << " the key, trigger " << int(f.trigger);
    }
}

}  // namespace
