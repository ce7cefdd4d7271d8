// Enemies: what each type spawns as, what a tick does and when, and what
// an enemy's end leaves behind.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Transform.h"
#include "graphics/AnimationInstance.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

// Follows an enemy from its creation through a tick to its deletion. Clone gives a bare copy of
// the archetype that still needs SetType and then Spawn, in that order, while SpawnEnemy gives one
// that is already placed and listed in the engine. Ticks are checked through markers set
// beforehand, pending damage and an odd velocity, which show how far the tick got. Deleting an
// enemy has effects of its own on the wave counts and the queue of pending spawns, so where and
// when a test deletes is part of what it checks.
class Enemies : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        EnterPlaying();
        playing().waveManager.Reset();
    }
    // The copy comes from the level's "Enemy" archetype, so the level must have been entered
    // first. The tests delete their copies themselves.
    Vyk::Enemy* Clone() { return static_cast<Vyk::Enemy*>(CreateObject("Enemy")); }
};

TEST_F(Enemies, EachTypeSpawnsWithItsOwnSizeHealthDamageScoreAndLook) {
    struct Case {
        int type;
        float half, hp, damage;
        int score, drop;
        const char* texture;
        const char* set;
    };
    const Case cases[] = {
        {1, 25, 25, 20, 100, 1, "Enemy.png", "Enemy"},
        {2, 30, 100, 20, 500, 100, "Enemy_2.png", "Enemy2"},
        {3, 30, 30, 25, 1000, 10, "Enemy_3.png", "Enemy3"},
        {4, 42, 125, 35, 1000, 25, "Enemy_6.png", "Enemy6"},
        {5, 125, 750, 30, 3000, 50, "Enemy_5.png", "Enemy5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Vyk::Enemy* enemy = Clone();
        EXPECT_EQ(enemy->damageDealt, 10.0f);  // before its type is applied
        enemy->SetType(c.type);
        // The scale of 15 passed here does not survive: the size checked below is the one that
        // belongs to the type.
        enemy->Spawn(300, 200, 15, 15, 0, false);
        const Vyk::Object::Transform* t = enemy->GetTransform();
        EXPECT_EQ(t->xPosition, 300.0f);
        EXPECT_EQ(t->yPosition, 200.0f);
        EXPECT_EQ(t->xScale, c.half);
        EXPECT_EQ(t->yScale, c.half);
        EXPECT_EQ(enemy->GetHP(), c.hp);
        EXPECT_EQ(enemy->damageDealt, c.damage);
        EXPECT_EQ(enemy->GetScore(), c.score);
        EXPECT_EQ(enemy->dropChance, c.drop);
        EXPECT_EQ(Graphics(enemy)->textureName, c.texture);
        EXPECT_EQ(Graphics(enemy)->animation->animation->GetName(), c.set);
        // Damage is held off while the enemy appears; the tick test below shows when this ends.
        EXPECT_TRUE(Physics(enemy)->immune);
        // The target starts at the enemy's own place, so there is nowhere to go until its
        // behaviour picks a point.
        EXPECT_EQ(enemy->target.x, 300.0f);
        // "Spawn" first, then "Default" loops.
        EXPECT_EQ(Sequence(enemy), "Spawn");
        // One long frame is enough to run the appearing sequence to its end.
        Animate(enemy, 1000);
        EXPECT_EQ(Sequence(enemy), "Default");
        EXPECT_TRUE(Graphics(enemy)->animation->loop);
        if (c.type == 2) {
            EXPECT_EQ(enemy->orbitRadius, 75.0f);
            EXPECT_EQ(enemy->orbitState, OrbitState::Placing);
            EXPECT_FALSE(enemy->charging);
        }
        delete enemy;
    }
}

TEST_F(Enemies, MinionsHeadAlongTheirAngleAtOnce) {
    struct Case {
        float angle, vx, vy;
    };
    // The heading turns from straight down toward +x, so the velocity is (sin, -cos) of the angle
    // at speed 1.
    for (Case c : {Case{0, 0, -1}, Case{90, 1, 0}, Case{180, 0, 1}, Case{270, -1, 0}}) {
        SCOPED_TRACE(c.angle);
        Vyk::Enemy* minion = Clone();
        minion->SetType(1);
        // The last argument marks a minion, which skips the "Spawn" sequence and moves from the
        // start, yet is still immune.
        minion->Spawn(480, 200, 25, 25, c.angle, true);
        EXPECT_EQ(Sequence(minion), "Default");
        EXPECT_NEAR(Physics(minion)->xVelocity, c.vx, 1e-6);
        EXPECT_NEAR(Physics(minion)->yVelocity, c.vy, 1e-6);
        EXPECT_EQ(minion->GetTransform()->rotation, c.angle);
        EXPECT_TRUE(Physics(minion)->immune);
        delete minion;
    }
}

TEST_F(Enemies, ATickTakesTheDamageThenLetsTheBehaviourSteerOnlyWhenItMay) {
    struct Case {
        const char* name;
        int level, state;
        bool appearing, playerDying;
        // Health after the tick. A type-1 enemy has 25, so 5 means the pending 20 was taken and 25
        // means the tick stopped before it.
        float hp;
        bool steered;
    };
    const Case cases[] = {
        {"running", LevelIndex::Playing, GameState::Running, false, false, 5, true},
        {"paused: not even the damage", LevelIndex::Playing, GameState::Paused, false, false, 25,
         false},
        {"game over", LevelIndex::Playing, GameState::GameOver, false, false, 25, false},
        {"another level", LevelIndex::Menu, GameState::Running, false, false, 25, false},
        {"still appearing", LevelIndex::Playing, GameState::Running, true, false, 5, false},
        {"the player dying", LevelIndex::Playing, GameState::Running, false, true, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vyk::Enemy* enemy = SpawnEnemy(1, 500, 600);
        if (!c.appearing) {
            Animate(enemy, 1000);
        }
        if (c.playerDying) {
            // The tick recognises a dying player by the sequence it is playing. It then stops the
            // enemy instead of leaving its velocity alone.
            Graphics(engine().player)->animation->Play("Death", false);
        }
        // A marker: type 1 moves at a speed of 2, so its steering cannot produce 7, and finding 7
        // afterwards means that nothing wrote the velocity.
        Physics(enemy)->xVelocity = 7;
        enemy->damageTaken = 20;
        engine().currentLevel = c.level;
        engine().gameState = c.state;
        enemy->Tick(0);
        // Put back right after the tick, so that the checks, the deletion and the next case run in
        // a normal game.
        engine().currentLevel = LevelIndex::Playing;
        engine().gameState = GameState::Running;
        EXPECT_EQ(enemy->GetHP(), c.hp);
        // Damage that was taken is cleared so it does not count twice; damage held back by a pause
        // stays pending.
        EXPECT_EQ(enemy->damageTaken, c.hp == 5 ? 0.0f : 20.0f);
        if (c.steered) {
            EXPECT_NE(Physics(enemy)->xVelocity, 7.0f);
            EXPECT_FALSE(Physics(enemy)->immune);
        } else {
            EXPECT_TRUE(Physics(enemy)->immune);
            EXPECT_EQ(Physics(enemy)->xVelocity, c.playerDying ? 0.0f : 7.0f);
        }
        // Takes the player out of "Death", which would otherwise keep the enemies of later cases
        // from steering.
        Graphics(engine().player)->animation->Play("Poop", false);
        delete enemy;
        engine().enemies.clear();
    }
}

TEST_F(Enemies, ATypeFourEndLeavesFourMinionsAroundItsCentre) {
    Vyk::Enemy* splitter = SpawnEnemy(4, 300, 200);
    // Takes the splitter off the list before it is deleted, leaving the list to the 149 others.
    engine().enemies.clear();
    for (int i = 0; i < 149; ++i) {
        SpawnEnemy(3, 700, 500);  // the end splits however many are alive
    }
    // The deletion itself queues the minions. With 149 alive a split on the beat would be refused,
    // but this one has no such limit.
    delete splitter;
    auto& pending = playing().pendingSpawns;
    // Stops the test here on a wrong count, since the loop below indexes four entries.
    ASSERT_EQ(pending.size(), 4u);
    struct Expect {
        float x, y, heading;
    };
    const Expect expected[] = {{300, 220, 0}, {280, 200, 90}, {300, 180, 180}, {320, 200, 270}};
    for (size_t i = 0; i < 4; ++i) {
        auto* minion = static_cast<Vyk::Enemy*>(pending[i]);
        const Vyk::Object::Transform* t = minion->GetTransform();
        EXPECT_EQ(minion->GetType(), 1);
        EXPECT_EQ(t->xPosition, expected[i].x);
        EXPECT_EQ(t->yPosition, expected[i].y);
        EXPECT_EQ(t->rotation, expected[i].heading);
        // Each heads into the centre it came from.
        const float vx = Physics(minion)->xVelocity, vy = Physics(minion)->yVelocity;
        // At speed 1 the 20 units to the centre take 20 frames: from y = 220, 20 steps of -1 reach
        // 200.
        EXPECT_NEAR(t->xPosition + 20 * vx, 300.0f, 1e-4);
        EXPECT_NEAR(t->yPosition + 20 * vy, 200.0f, 1e-4);
        // Marks the minion as included in the wave count, so that its own deletion will take one
        // off again.
        EXPECT_TRUE(minion->countedLive);
    }
    EXPECT_EQ(playing().waveManager.types[1].alive, 4);  // counted as they are queued
}

TEST_F(Enemies, OnlyACountedEnemyTakesItsCountBack) {
    WaveManager& waves = playing().waveManager;
    waves.types[2].alive = 3;
    Vyk::Enemy* uncounted = Clone();
    uncounted->SetType(2);
    // The type is set but countedLive is not, so the count of 3 must stay.
    delete uncounted;
    EXPECT_EQ(waves.types[2].alive, 3);

    Vyk::Enemy* counted = Clone();
    counted->SetType(2);
    counted->countedLive = true;
    counted->SetSpawnTime(1234);  // records the time, moves no count
    EXPECT_EQ(waves.types[1].alive, 0);
    EXPECT_EQ(waves.types[1].remaining, 500);
    // The same deletion with the flag set lowers the count of its type from 3 to 2.
    delete counted;
    EXPECT_EQ(waves.types[2].alive, 2);

    // The "Enemy" archetype is an enemy too: unloading the level deletes it.
    waves.types[1].alive = 7;
    // Unloading deletes the archetype but keeps the Playing object, so the counts can still be
    // read afterwards.
    playing().Unload();
    EXPECT_EQ(waves.types[1].alive, 7);
    EnterPlaying();
}

}  // namespace
