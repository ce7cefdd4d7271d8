// How each enemy type moves on the beat, with scripted draws, and the sound
// cue each posts.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "core/Transform.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

using gameplay_test::Post;

// Calls an enemy's UpdateAI directly, one call per frame, and checks the velocity it returns
// together with what it leaves on the enemy: target, phase, latches and rotation. Each test first
// fixes the inputs the steering reads, which are the player's place, the beat and bar, and the
// scripted random draws. What one call leaves behind decides what the next does, so the calls
// within a test must keep their order. The sound cues are gated by flags in the shared
// AudioManager rather than in the enemy, so several tests re-arm a flag by hand to show which
// guard holds a cue back.
class Behaviour : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        EnterPlaying();
        // Puts the wave counts back to their start, from which the splitting test reads 0 alive
        // and 500 remaining for type 1.
        playing().waveManager.Reset();
    }
    // A type's enemy at (x, y), past its appearing, facing `rotation`.
    Vyk::Enemy* Ready(int type, float x, float y, float rotation = 0) {
        Vyk::Enemy* enemy = SpawnEnemy(type, x, y);
        // Set after spawning, so the tests start from a known facing. Rotation 0 faces down (-y)
        // and 90 faces +x.
        enemy->GetTransform()->rotation = rotation;
        return enemy;
    }
    // Needed for orbiting enemies, which write their position into the transform and return a zero
    // velocity.
    static Vector2 At(Vyk::Enemy* enemy) {
        return {enemy->GetTransform()->xPosition, enemy->GetTransform()->yPosition};
    }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const std::string& s : Sounds()) {
            // Compares the whole log entry, so both the event and the object it was posted on must
            // match.
            n += s == sound;
        }
        return n;
    }
    AudioManager& audio() { return *engine().audio; }
};

TEST_F(Behaviour, WithoutItsComponentsOrAnUnknownTypeAnEnemyStandsStill) {
    Vyk::Enemy* enemy = Ready(1, 500, 600);
    // The behaviour follows the type passed in, not the one the enemy was spawned with: 9 has no
    // behaviour and gives no movement.
    const Vector2 none = enemy->UpdateAI(9, 0);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    delete engine().player;  // no player to steer by
    const Vector2 still = enemy->UpdateAI(1, 0);
    EXPECT_EQ(still.x, 0.0f);
    EXPECT_EQ(still.y, 0.0f);
    EXPECT_EQ(enemy->GetTransform()->rotation, 0.0f);
}

TEST_F(Behaviour, TypeOneTurnsTwoDegreesAFrameAndRocksAboutThePlayer) {
    PlacePlayer(500, 300);
    Vyk::Enemy* enemy = Ready(1, 500, 600);  // facing down, at the player
    // Beat 0 falls in the chasing half of the eight-beat cycle, so the enemy steers at the player
    // itself and not at a feint point.
    SetBeat(0);
    // Facing it exactly, the turn is 180 degrees either way: it rocks.
    Vector2 v = enemy->UpdateAI(1, 0);
    const float r = enemy->GetTransform()->rotation;
    EXPECT_EQ(std::fabs(r), 2.0f);
    // The speed is 2 along the new facing: after a turn to 2 degrees, x is 2 * sin(2 degrees),
    // about 0.07 to the side the enemy turned to.
    EXPECT_NEAR(v.x, 2 * std::sin(r * 0.0174532924), 1e-5);
    v = enemy->UpdateAI(1, 0);
    EXPECT_EQ(enemy->GetTransform()->rotation, 0.0f);
    EXPECT_NEAR(v.x, 0.0f, 1e-6);
    EXPECT_NEAR(v.y, -2.0f, 1e-6);  // straight down

    // The player to its right: the facing turns the shorter way, toward +x.
    PlacePlayer(900, 600);
    // The player is now at 90 degrees from a facing of 0, so one frame's turn ends at 2, not -2.
    enemy->UpdateAI(1, 0);
    EXPECT_EQ(enemy->GetTransform()->rotation, 2.0f);
}

TEST_F(Behaviour, TypeOneCueSoundsOnceAnEightBeatCycle) {
    const std::string cue = Post(EventEnemyCue1, 102);
    Vyk::Enemy* a = Ready(1, 500, 600);
    // A second enemy of the same type shares the armed flag with the first, so the pair makes one
    // sound between them.
    Vyk::Enemy* b = Ready(1, 300, 600);
    struct Step {
        int beat;
        int cues;  // so far
        bool armed;
    };
    // The cue sounds on the second beat of a cycle (9, 17) and disarms itself. Beat 12, halfway
    // through, arms it again, which lets beat 17 sound.
    const Step steps[] = {{8, 0, true},   {9, 1, false}, {9, 1, false}, {10, 1, false},
                          {11, 1, false}, {12, 1, true}, {17, 2, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.beat);
        SetBeat(s.beat);
        a->UpdateAI(1, 0);
        b->UpdateAI(1, 0);
        EXPECT_EQ(Count(cue), s.cues);
        EXPECT_EQ(audio().cueArmed[0] != 0, s.armed);
    }
}

TEST_F(Behaviour, TypeOneFeintsTowardAPointBesideThePlayer) {
    struct Case {
        const char* name;
        Vector2 enemy;
        // The point lies 10 * k from the player along the side direction. A draw of 60 gives k =
        // 10 and x = 500 - 100 = 400; a draw of 149 gives k = 99 and x = -490, held at 15. A
        // negative k goes to the opposite side: a draw of 0 gives k = -50 and x = 1000.
        int draw;  // k = draw % 150 - 50
        Vector2 target;
    };
    // Player at (500, 400); from an enemy above it the side is -x.
    const Case cases[] = {
        {"far side, clamped", {500, 600}, 149, {15, 400}},
        {"near side", {500, 600}, 0, {1000, 400}},
        {"short feint", {500, 600}, 60, {400, 400}},
        {"below the player the side is +x", {500, 200}, 60, {600, 400}},
        {"on the player: +x", {500, 400}, 60, {600, 400}},
        {"clamped at the top", {300, 400}, 0, {500, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacePlayer(500, 400);
        Vyk::Enemy* enemy = Ready(1, c.enemy.x, c.enemy.y);
        ScriptRandom({c.draw});
        // Beat 4 opens the feinting half of the cycle, which lasts through beat 7.
        SetBeat(4);
        enemy->UpdateAI(1, 0);
        EXPECT_TRUE(enemy->targetChosen);
        EXPECT_EQ(enemy->target.x, c.target.x);
        EXPECT_EQ(enemy->target.y, c.target.y);
        // Chosen once per feint; the chase half forgets it.
        ScriptRandom({0});
        // Were the point drawn again here, the 0 would give k = -50 and move the short feint's
        // target from x = 400 to 1000.
        SetBeat(7);
        enemy->UpdateAI(1, 0);
        EXPECT_EQ(enemy->target.x, c.target.x);
        // Beat 8 starts the next chase. Forgetting the point here is what makes the following
        // feint draw a new one.
        SetBeat(8);
        enemy->UpdateAI(1, 0);
        EXPECT_FALSE(enemy->targetChosen);
    }
}

TEST_F(Behaviour, TypeTwoFliesToWhereItsOrbitFitsThenCircles) {
    PlacePlayer(900, 650);
    Vyk::Enemy* far = Ready(2, 30, 30);
    // The first call picks a destination without moving. The orbit does not fit at (30, 30), so
    // the target is the nearest place where it does, (215, 215).
    Vector2 v = far->UpdateAI(2, 0);  // placing
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(far->orbitState, OrbitState::Moving);
    EXPECT_EQ(far->target.x, 215.0f);
    EXPECT_EQ(far->target.y, 215.0f);
    v = far->UpdateAI(2, 0);
    EXPECT_NEAR(v.x, 4 / std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(v.y, 4 / std::sqrt(2.0f), 1e-5);
    // Up and to the right is 135 degrees, halfway between +x at 90 and straight up at 180.
    EXPECT_NEAR(far->GetTransform()->rotation, 135.0f, 1e-3);
    // Arrived within 20 of the point: orbiting from there.
    far->GetTransform()->xPosition = 210;
    far->GetTransform()->yPosition = 212;
    // The enemy is about 5.8 from its target, which counts as arrived even though x = 210 is
    // itself short of 215.
    far->UpdateAI(2, 0);
    EXPECT_EQ(far->orbitState, OrbitState::Orbiting);

    Vyk::Enemy* fits = Ready(2, 500, 400);
    // Here the orbit fits where the enemy stands, so placing leads straight to orbiting with no
    // flight between.
    fits->UpdateAI(2, 0);
    EXPECT_EQ(fits->orbitState, OrbitState::Orbiting);
    v = fits->UpdateAI(2, 0);
    EXPECT_EQ(v.x, 0.0f);
    // The centre is one radius, 75, to the right of the enemy. Angle 0 is therefore the spot where
    // it already stands, and the circle begins without a jump.
    EXPECT_EQ(fits->target.x, 575.0f);  // the centre
    EXPECT_EQ(fits->orbitAngle, 3.0f);
    EXPECT_EQ(fits->GetTransform()->rotation, 3.0f);
    // One step of 3 degrees moves it from (500, 400) to about (500.1, 396.1).
    EXPECT_NEAR(At(fits).x, 575 - 75 * std::cos(3 * 0.0174532924), 1e-3);
    EXPECT_NEAR(At(fits).y, 400 - 75 * std::sin(3 * 0.0174532924), 1e-3);
}

TEST_F(Behaviour, TypeTwoRetreatsFromACloseOrChargesThroughWhenCornered) {
    struct Case {
        const char* name;
        Vector2 enemy, player;
        bool charging;
        Vector2 target;
    };
    // The retreat point is 350 from the enemy, directly away from the player. In the first case
    // that is y = 750, held at 620. In the corner both axes would run out of room, so the enemy
    // goes 350 the other way, past the player, to about (652.5, 352.5).
    const Case cases[] = {
        {"room behind it", {500, 400}, {500, 251}, false, {500, 620}},
        {"cornered",
         {900, 600},
         {800, 500},
         true,
         {900 - 350 / std::sqrt(2.0f), 600 - 350 / std::sqrt(2.0f)}},
        {"on the player: away along +x", {500, 400}, {500, 400}, false, {850, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacePlayer(c.player.x, c.player.y);
        Vyk::Enemy* enemy = Ready(2, c.enemy.x, c.enemy.y);
        enemy->orbitState = OrbitState::Orbiting;
        enemy->targetChosen = true;
        enemy->target = {c.enemy.x + 75, c.enemy.y};  // centre; one step of orbit moves it little
        // The orbit step adds 3, bringing the angle to 0, which is the case's own position, so the
        // distance to the player is the one listed.
        enemy->orbitAngle = -3;
        // The first call notices the near player and switches state, leaving the choice of a point
        // to the next call.
        enemy->UpdateAI(2, 0);
        ASSERT_EQ(enemy->orbitState, OrbitState::Moving);
        ASSERT_FALSE(enemy->targetChosen);
        enemy->GetTransform()->xPosition = c.enemy.x;
        enemy->GetTransform()->yPosition = c.enemy.y;
        // The second call chooses the point and already flies toward it at speed 4.
        const Vector2 v = enemy->UpdateAI(2, 0);
        EXPECT_EQ(enemy->charging, c.charging);
        EXPECT_NEAR(enemy->target.x, c.target.x, 1e-3);
        EXPECT_NEAR(enemy->target.y, c.target.y, 1e-3);
        EXPECT_NEAR(v.Length(), 4.0f, 1e-5);
    }
}

TEST_F(Behaviour, TypeTwoOnItsWayRetreatsAnewFromANearPlayerAndReClampsOnArrival) {
    struct Case {
        const char* name;
        Vector2 enemy, target, player;
        // A charge must pass close to the player, so while this is set a near player does not make
        // the enemy choose again. Arriving clears it.
        bool charging;
        // After one frame:
        int state;
        bool chosen;
        Vector2 targetAfter;
        bool chargingAfter;
    };
    // Orbit radius 75: the orbit fits for x in [215, 870] and y in [215, 520].
    const Case cases[] = {
        {"player near: a new retreat point next frame",
         {500, 400},
         {900, 600},
         {500, 300},
         false,
         OrbitState::Moving,
         false,
         {900, 600},
         false},
        {"player near while charging: keeps its point",
         {500, 400},
         {900, 600},
         {500, 300},
         true,
         OrbitState::Moving,
         true,
         {900, 600},
         true},
        {"player far: keeps its point",
         {500, 400},
         {900, 600},
         {100, 100},
         false,
         OrbitState::Moving,
         true,
         {900, 600},
         false},
        {"arrived where its orbit fits: orbits",
         {500, 400},
         {510, 405},
         {100, 100},
         true,
         OrbitState::Orbiting,
         false,
         {510, 405},
         false},
        {"arrived where it does not fit: flies on to the nearest point that does",
         {905, 600},
         {900, 600},
         {100, 100},
         true,
         OrbitState::Moving,
         true,
         {870, 520},
         false},
    };
    // Each case starts in mid-flight with a point already chosen and runs a single frame, so the
    // flags checked are the work of that one call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacePlayer(c.player.x, c.player.y);
        Vyk::Enemy* enemy = Ready(2, c.enemy.x, c.enemy.y);
        enemy->orbitState = OrbitState::Moving;
        enemy->targetChosen = true;
        enemy->target = c.target;
        enemy->charging = c.charging;
        const Vector2 v = enemy->UpdateAI(2, 0);
        EXPECT_EQ(enemy->orbitState, c.state);
        EXPECT_EQ(enemy->targetChosen, c.chosen);
        EXPECT_EQ(enemy->target.x, c.targetAfter.x);
        EXPECT_EQ(enemy->target.y, c.targetAfter.y);
        // This frame still heads for the point it had.
        const Vector2 way = c.target - c.enemy;
        // In the first case the way is (400, 200), about 447 long, giving a velocity of about
        // (3.58, 1.79).
        EXPECT_NEAR(v.x, 4 * way.x / way.Length(), 1e-4);
        EXPECT_NEAR(v.y, 4 * way.y / way.Length(), 1e-4);
        EXPECT_EQ(enemy->charging, c.chargingAfter);
    }
    // The new retreat point: 350 straight away from the player, clamped.
    PlacePlayer(500, 300);
    Vyk::Enemy* enemy = Ready(2, 500, 400);
    enemy->orbitState = OrbitState::Moving;
    enemy->targetChosen = false;
    // A leftover target with targetChosen false must be replaced, not flown to. The new point
    // would be y = 400 + 350 = 750, held at 620.
    enemy->target = {900, 600};
    enemy->UpdateAI(2, 0);
    EXPECT_EQ(enemy->target.x, 500.0f);
    EXPECT_EQ(enemy->target.y, 620.0f);
}

TEST_F(Behaviour, TypeTwoCueSoundsOnceABarOnItsBeat) {
    const std::string cue = Post(EventEnemyCue2, 104);
    Vyk::Enemy* enemy = Ready(2, 500, 400);
    enemy->orbitState = OrbitState::Orbiting;
    // Far enough away that the enemy goes on orbiting and does not start a retreat.
    PlacePlayer(100, 100);
    struct Step {
        int beat, bar;
        bool rearm;  // as the Playing level does every frame
        int cues;    // so far
    };
    // Two conditions meet here. Re-arming within bar 1 brings no second cue because that bar has
    // already sounded, but the flag stays armed and lets beat 16 of bar 2 sound.
    const Step steps[] = {{15, 1, false, 0}, {16, 1, false, 1}, {16, 1, true, 1}, {1, 2, false, 1},
                          {16, 2, false, 2}, {16, 2, true, 2},  {16, 3, false, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.beat << "/" << s.bar);
        SetBeat(s.beat, s.bar);
        if (s.rearm) {
            audio().cueArmed[3] = 1;
        }
        enemy->UpdateAI(2, 0);
        EXPECT_EQ(Count(cue), s.cues);
    }
    EXPECT_EQ(audio().lastType2CueBar, 3);
}

TEST_F(Behaviour, TypeThreeStepsOneSideOfASquareOnEveryFourthBeat) {
    struct Case {
        const char* name;
        int phase;
        Vector2 player;
        // A short step of 100 uses no draw, stopping level with the player uses one, and a long
        // step uses two. The long step is 200 plus the second draw: 150 gives 500 + 350 = 850, and
        // 10 gives 400 - 210 = 190.
        std::vector<int> draws;
        Vector2 target;
        int next;
    };
    // The enemy stands at (500, 400).
    const Case cases[] = {
        {"right, player left: short step", 0, {300, 400}, {}, {600, 400}, 1},
        {"right, player in reach: level with it", 0, {650, 300}, {0}, {650, 400}, 1},
        {"right, player out of reach: long step", 0, {990, 300}, {50, 150}, {850, 400}, 1},
        {"down, player above: short step", 1, {500, 600}, {}, {500, 300}, 2},
        {"down, player in reach", 1, {700, 250}, {0}, {500, 250}, 2},
        {"down, out of reach", 1, {700, 20}, {100, 10}, {500, 190}, 2},
        {"left, player right: short step", 2, {600, 400}, {}, {400, 400}, 3},
        {"left, out of reach", 2, {-400, 400}, {150, 199}, {101, 400}, 3},
        {"up, player below: short step", 3, {500, 100}, {}, {500, 500}, 0},
        {"up, in reach", 3, {100, 700}, {199}, {500, 700}, 0},
        // Exactly level with the player: the first two sides take the short
        // step, the last two stop level with it, where they stand.
        {"right, player level: short step", 0, {500, 250}, {}, {600, 400}, 1},
        {"down, player level: short step", 1, {750, 400}, {}, {500, 300}, 2},
        {"left, player level: stays level with it", 2, {500, 250}, {0}, {500, 400}, 3},
        {"up, player level: stays level with it", 3, {750, 400}, {0}, {500, 400}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacePlayer(c.player.x, c.player.y);
        Vyk::Enemy* enemy = Ready(3, 500, 400);
        enemy->phase = c.phase;
        // With the last step recorded at beat 0, beat 4 counts as a new beat and the enemy steps.
        enemy->lastBeat = 0;
        ScriptRandom(c.draws);
        SetBeat(4);
        const Vector2 v = enemy->UpdateAI(3, 0);
        EXPECT_EQ(enemy->target.x, c.target.x);
        EXPECT_EQ(enemy->target.y, c.target.y);
        EXPECT_EQ(enemy->phase, c.next);
        // The velocity is a thirtieth of the leg, so a short step of 100 starts at about 3.33 a
        // frame.
        EXPECT_NEAR(v.x, (c.target.x - 500) * 0.033333335f, 1e-4);
        EXPECT_NEAR(v.y, (c.target.y - 400) * 0.033333335f, 1e-4);
        // The same beat, or one that is not a fourth, takes no step.
        enemy->UpdateAI(3, 0);
        SetBeat(6);
        enemy->UpdateAI(3, 0);
        EXPECT_EQ(enemy->phase, c.next);
    }
}

TEST_F(Behaviour, TypeThreeCueSoundsOnTheRightwardStepOnly) {
    const std::string cue = Post(EventEnemyCue3, 110);
    Vyk::Enemy* enemy = Ready(3, 500, 400);
    enemy->phase = 0;
    enemy->lastBeat = 0;
    PlacePlayer(100, 100);
    for (int beat : {4, 8, 12, 16, 20}) {
        SetBeat(beat);
        enemy->UpdateAI(3, 0);
        // Armed again after every step, so it is the phase and not the flag that keeps the other
        // three sides silent.
        audio().cueArmed[4] = 1;
    }
    EXPECT_EQ(Count(cue), 2);  // phases 0, 1, 2, 3, 0
}

TEST_F(Behaviour, TypeFourGlidesThenSplitsUnlessTheArenaIsNearlyFull) {
    const std::string cue = Post(EventEnemyCue4, 108);
    struct Case {
        // Includes the splitter. With 146 alive, four more make 150 and it splits; with 147 they
        // would make 151 and it does not.
        size_t alive;
        size_t minions;
        int typeOneAlive, typeOneRemaining;  // the type-1 row after the split
    };
    for (Case c : {Case{146, 4, 4, 496}, Case{147, 0, 0, 500}}) {
        SCOPED_TRACE(c.alive);
        Vyk::Enemy* splitter = Ready(4, 300, 200);
        while (engine().enemies.size() < c.alive) {
            SpawnEnemy(3, 800, 600);
        }
        WaveManager& waves = playing().waveManager;
        // Done after the arena is filled, so the type-1 row starts at 0 alive and 500 remaining
        // however the other enemies were made.
        waves.Reset();
        // The first case uses up the cue, so the second needs it armed again.
        audio().cueArmed[2] = 1;
        // Each draw is offset by 25, giving the glide target (500, 400).
        ScriptRandom({475, 375});
        SetBeat(16);
        Vector2 v = splitter->UpdateAI(4, 0);
        EXPECT_TRUE(splitter->beatLatch);
        EXPECT_EQ(splitter->target.x, 500.0f);
        EXPECT_EQ(splitter->target.y, 400.0f);
        // The glide covers 1/120 of the remaining way a frame: 200 to go in x gives about 1.67.
        EXPECT_NEAR(v.x, 200 * 0.008333334f, 1e-5);
        EXPECT_EQ(waves.types[1].alive, 0);  // nothing counted before the minions are made
        EXPECT_EQ(waves.types[1].remaining, 500);

        // Eight beats after the glide began the latch is released, and that release is the moment
        // of the split.
        SetBeat(24);
        ClearSounds();
        v = splitter->UpdateAI(4, 0);
        EXPECT_FALSE(splitter->beatLatch);
        EXPECT_EQ(v.x, 0.0f);
        // Minions wait in pendingSpawns and are not added to the enemies list during the call.
        EXPECT_EQ(playing().pendingSpawns.size(), c.minions);
        EXPECT_EQ(Count(cue), 1);  // with or without minions
        EXPECT_EQ(waves.types[1].alive, c.typeOneAlive);
        EXPECT_EQ(waves.types[1].remaining, c.typeOneRemaining);

        // Resting: nothing until the next cycle.
        v = splitter->UpdateAI(4, 0);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(playing().pendingSpawns.size(), c.minions);
        // The splitter's own end queues four more minions: enemies first.
        for (auto* o : engine().enemies) {
            delete o;
        }
        // The next case tops the list up to its own count, so it has to start empty.
        engine().enemies.clear();
        for (auto* o : playing().pendingSpawns) {
            delete o;
        }
        playing().pendingSpawns.clear();
    }
}

TEST_F(Behaviour, TypeFivePouncesToAPointNearThePlayerOnceACycle) {
    const std::string cue = Post(EventEnemyCue5, 109);
    struct Case {
        const char* name;
        Vector2 player;
        // The distance from the player is 100 + s, and the two differences give its direction. In
        // the first case s = 100, y = 7 - 2 = 5 and x = 4 - 4 = 0, so the point is 200 straight
        // above the player.
        std::vector<int> draws;  // s, then y as a - b, then x as a - b
        Vector2 target;
    };
    const Case cases[] = {
        {"along +y", {500, 300}, {100, 7, 2, 4, 4}, {500, 500}},
        {"near a corner, clamped", {20, 20}, {199, 1, 3, 1, 3}, {50, 50}},
        {"no direction drawn: +x", {500, 300}, {0, 5, 5, 9, 9}, {600, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacePlayer(c.player.x, c.player.y);
        Vyk::Enemy* enemy = Ready(5, 200, 600);
        ClearSounds();
        ScriptRandom(c.draws);
        SetBeat(4);
        const Vector2 v = enemy->UpdateAI(5, 0);
        EXPECT_NEAR(enemy->target.x, c.target.x, 1e-3);
        EXPECT_NEAR(enemy->target.y, c.target.y, 1e-3);
        const Vector2 d = enemy->target - Vector2{200, 600};
        // From (200, 600) to (500, 500) the squared distance is 100000, which gives a speed of 1.
        EXPECT_NEAR(v.Length(), d.Length() * d.Length() * 0.00001f, 1e-3);
        EXPECT_EQ(Count(cue), 1);
        // Once a cycle: the same beat value draws nothing more.
        ScriptRandom({0, 0, 0, 0, 0});
        // With the cue armed, the latch alone must stop a second sound. The flag also stays armed
        // for the next case.
        audio().cueArmed[6] = 1;
        enemy->UpdateAI(5, 0);
        EXPECT_NEAR(enemy->target.x, c.target.x, 1e-3);
        EXPECT_EQ(Count(cue), 1);
        // Leaving the pounce beat releases the latch, so a later cycle can pounce again.
        SetBeat(5);
        enemy->UpdateAI(5, 0);
        EXPECT_FALSE(enemy->beatLatch);
    }
}

TEST_F(Behaviour, TypeFiveSpeedGrowsWithTheSquareOfTheDistance) {
    Vyk::Enemy* enemy = Ready(5, 200, 600);
    // No pounce is drawn on beat 0, so the targets set by hand below are kept.
    SetBeat(0);
    enemy->target = {500, 600};
    EXPECT_NEAR(enemy->UpdateAI(5, 0).x, 0.9f, 1e-5);
    enemy->target = {300, 600};
    // A third of the distance gives a ninth of the speed: 300 * 300 * 0.00001 is 0.9, and 100 *
    // 100 * 0.00001 is 0.1.
    EXPECT_NEAR(enemy->UpdateAI(5, 0).x, 0.1f, 1e-6);
}

}  // namespace
