// What a wave spawns: the weighted choice, the live cap and the beat and
// budget gates, and where enemies appear.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Transform.h"
#include "platform/Random.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

// Drives the wave manager through its fields and spawn calls, then reads the outcome from the
// engine's list of live enemies. Before each test the fixture enters play and resets the wave
// manager, and each case then sets the unlocked types, counts, budget, beat or special pattern it
// depends on. Scripted random draws make the picked type and the spawn point exact. Loops that
// spawn enemies empty the list at the end of each pass, because its size is what the next pass
// measures.
class WaveSpawning : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        EnterPlaying();
        waves().Reset();
    }
    WaveManager& waves() { return playing().waveManager; }
    // Live enemies that only take up places in the list (counted nowhere).
    void FillEnemies(size_t count) {
        // Fills up to a total, so enemies already present are included and a list that is long
        // enough is left alone.
        while (engine().enemies.size() < count) {
            SpawnEnemy(1, 900, 700);
        }
    }
    // The list holds raw pointers, so clearing it without deleting each enemy first would leak
    // them.
    void ClearEnemies() {
        for (Vyk::Object::GameObject* e : engine().enemies) {
            delete e;
        }
        engine().enemies.clear();
    }
};

// Unlocked types draw in ascending order, one draw for each type that can still compete, and the
// highest score wins. Counting draws tells a type skipped before its draw from one that drew and
// lost. In the live-cap case type 2 is out, so the draws 2 and 4 go to types 1 and 3, and type 3
// wins with two draws used.
TEST_F(WaveSpawning, PickTypeWeighsTheUnlockedTypes) {
    struct Row {
        int alive, remaining;
    };
    struct Case {
        const char* name;
        int unlocked;
        std::vector<Row> rows;  // types 1 to 5
        int budget;
        std::vector<int> draws;
        int picked;
        size_t drawsUsed;
    };
    const std::vector<Case> cases = {
        {"type 2 outscores type 1", 2, {{0, 10}, {0, 10}}, 100, {3, 5}, 2, 2},
        {"every score 0 gives type 1", 2, {{0, 10}, {0, 10}}, 100, {0, 0}, 1, 2},
        {"a type at its live cap draws nothing", 3, {{0, 10}, {3, 10}, {0, 10}}, 100, {2, 4}, 3, 2},
        {"none remaining is skipped", 2, {{0, 10}, {0, 0}}, 100, {1}, 1, 1},
        {"as many alive as remain scores 0", 2, {{0, 10}, {2, 2}}, 100, {1, 9}, 1, 2},
        {"more alive than twice the remaining scores below 0",
         2,
         {{5, 2}, {0, 10}},
         100,
         {9, 1},
         2,
         2},
        {"a spent budget keeps type 1", 3, {{0, 10}, {0, 10}, {0, 10}}, 0, {1, 9, 9}, 1, 3},
        {"type 6 never takes part",
         6,
         {{0, 10}, {0, 10}, {0, 10}, {0, 10}, {0, 10}},
         100,
         {0, 0, 0, 0, 9, 9},
         5,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waves().Reset();
        waves().unlockedTypes = c.unlocked;
        waves().budget = c.budget;
        // Row 0 describes type 1, hence the shift by one. The case that unlocks six types has only
        // five rows, so nothing is written for a sixth.
        for (size_t t = 0; t < c.rows.size(); ++t) {
            waves().types[t + 1].alive = c.rows[t].alive;
            waves().types[t + 1].remaining = c.rows[t].remaining;
        }
        size_t used = 0;
        std::vector<int> draws = c.draws;
        // The counter moves only while scripted draws last. The type-6 case scripts six and
        // expects five used, so a draw made for type 6 would raise the count and fail.
        platform::SetRandomScript([&] { return used < draws.size() ? draws[used++] : 0; });
        EXPECT_EQ(waves().PickType(), c.picked);
        EXPECT_EQ(used, c.drawsUsed);
    }
}

// The cap of 150 gates the call and not the single enemy. With 149 alive a call for two still
// makes both and ends at 151, while 150 alive stops the call altogether.
TEST_F(WaveSpawning, TheLiveCapIsTestedOncePerCall) {
    struct Case {
        size_t live;
        size_t after;
    };
    // One call of a normal wave makes ceil(spawnCount) = 2 enemies.
    for (Case c : {Case{148, 150}, Case{149, 151}, Case{150, 150}}) {
        SCOPED_TRACE(c.live);
        waves().spawnCount = 1.18f;
        // A budget far above zero keeps that gate open, and the forced call skips the beat, so
        // only the cap decides.
        waves().budget = 100000;
        FillEnemies(c.live);
        waves().SpawnWave(true);
        EXPECT_EQ(engine().enemies.size(), c.after);
        ClearEnemies();
    }
}

// The beat gate opens when the beat modulo 16 is 15, so 15 and 31 pass while 14 and 16 do not.
// Forcing a call skips this gate but not the budget one, which needs a value above zero: -5 stops
// even a forced call.
TEST_F(WaveSpawning, UnforcedCallsSpawnOnBeatFifteenOfSixteenWhileBudgetLasts) {
    struct Case {
        int beat;
        bool forced;
        int budget;
        size_t made;
    };
    const Case cases[] = {
        {15, false, 1000, 1}, {31, false, 1000, 1}, {14, false, 1000, 0}, {16, false, 1000, 0},
        {14, true, 1000, 1},  {15, false, 0, 0},    {15, true, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beat << " " << c.forced << " " << c.budget);
        SetBeat(c.beat);
        // The count is rounded up, so 0.98 makes one enemy in each call that passes its gates.
        waves().spawnCount = 0.98f;
        waves().budget = c.budget;
        waves().SpawnWave(c.forced);
        EXPECT_EQ(engine().enemies.size(), c.made);
        ClearEnemies();
    }
}

// A special wave bypasses the weighted choice, and its pattern fixes the number of enemies. For
// specials 1, 3 and 4 the type equals the special's number; special 7 draws it, 0 giving type 1
// and 1 giving type 2. Types 3 and 4 appear although only two types are unlocked.
TEST_F(WaveSpawning, SpecialWavesSpawnTheirPatternsTypeIgnoringUnlocks) {
    struct Case {
        int special;
        int patternIndex;
        std::vector<int> draws;  // the type-7 choice first
        int type;
        size_t count;
    };
    const Case cases[] = {
        {1, 0, {}, 1, 20}, {3, 1, {}, 3, 15}, {4, 3, {}, 4, 5},
        {7, 2, {0}, 1, 5}, {7, 2, {1}, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.special);
        ScriptRandom(c.draws);
        waves().unlockedTypes = 2;
        waves().types[c.type].alive = waves().types[c.type].maxAlive;  // ignored too
        waves().special = c.special;
        waves().patternIndex = c.patternIndex;
        waves().budget = 1000000;
        waves().SpawnWave(true);
        ASSERT_EQ(engine().enemies.size(), c.count);
        for (Vyk::Object::GameObject* e : engine().enemies) {
            EXPECT_EQ(static_cast<Vyk::Enemy*>(e)->GetType(), c.type);
        }
        // Clear before the reset: deleting a counted enemy lowers its type's alive count, which
        // would disturb counts that had just been reset.
        ClearEnemies();
        waves().Reset();
    }
}

// The budget is a gate and not a limit. Here 100 is enough to open the call, whose five enemies
// cost 37500 and leave -37400.
TEST_F(WaveSpawning, ASpawnCountsItsTypeAndTakesItsCost) {
    waves().special = 4;
    waves().patternIndex = 3;  // five type-4 enemies
    waves().budget = 100;
    waves().SpawnWave(true);
    EXPECT_EQ(engine().enemies.size(), 5u);
    EXPECT_EQ(waves().types[4].alive, 5);
    // The starting 10 comes from the reset in SetUp, since this test sets no count itself.
    EXPECT_EQ(waves().types[4].remaining, 10 - 5);
    EXPECT_EQ(waves().budget, 100 - 5 * 7500);  // the budget is not tested between enemies
    EXPECT_EQ(waves().types[1].alive, 0);       // no adjustment of the type-1 row

    delete engine().enemies.front();  // a counted enemy's end takes its count back
    engine().enemies.pop_front();
    EXPECT_EQ(waves().types[4].alive, 4);
}

// Group spawns raise the type-1 alive count, but the budget is only tested and never charged. Each
// row after the first closes one gate and leaves the others open. The limit on type-1 enemies is
// tested once per call, so 4 alive plus two made ends at 6.
TEST_F(WaveSpawning, GroupSpawnsTypeOneEnemiesForNothingWhileItsGatesHold) {
    struct Case {
        const char* name;
        int typeOneAlive;
        int beat;
        int budget;
        size_t live;
        float spawnCount;
        size_t made;
    };
    const Case cases[] = {
        {"all gates hold", 4, 15, 10, 0, 1.18f, 2},
        {"five type-1 enemies alive", 5, 15, 10, 0, 1.18f, 0},
        {"off the beat", 0, 14, 10, 0, 1.18f, 0},
        {"budget spent", 0, 15, 0, 0, 1.18f, 0},
        {"150 alive", 0, 15, 10, 150, 1.18f, 0},
        {"no spawn count", 0, 15, 10, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBeat(c.beat);
        waves().types[1].alive = c.typeOneAlive;
        waves().budget = c.budget;
        waves().spawnCount = c.spawnCount;
        // These enemies are not counted, so 150 of them close the live-cap gate without changing
        // the type-1 count set above.
        FillEnemies(c.live);
        waves().SpawnGroup();
        EXPECT_EQ(engine().enemies.size(), c.live + c.made);
        EXPECT_EQ(waves().budget, c.budget);
        EXPECT_EQ(waves().types[1].alive, c.typeOneAlive + static_cast<int>(c.made));
        for (size_t i = c.live; i < engine().enemies.size(); ++i) {
            EXPECT_EQ(static_cast<Vyk::Enemy*>(engine().enemies[i])->GetType(), 1);
        }
        ClearEnemies();
    }
}

// Beat 15, a positive budget and no type-1 enemies also satisfy gates of the group spawn, so one
// made in the same update would show up as extra type-1 enemies.
TEST_F(WaveSpawning, SpecialWavesMakeNoGroupSpawns) {
    SetBeat(15);
    waves().state = WaveState::Spawning;
    waves().special = 3;
    waves().patternIndex = 1;
    waves().budget = 100;
    waves().Update();
    ASSERT_EQ(engine().enemies.size(), 15u);
    for (Vyk::Object::GameObject* e : engine().enemies) {
        EXPECT_EQ(static_cast<Vyk::Enemy*>(e)->GetType(), 3);
    }
    ClearEnemies();
}

// A draw is taken modulo the area's size and then shifted by the margin. For type 5 an x draw of
// 829 gives 829 + 50 = 879, while 830 wraps to 0 and gives 50.
TEST_F(WaveSpawning, EachSpawnerDrawsItsPointInItsOwnArea) {
    struct Case {
        const char* name;
        bool group;
        int type;
        int x, y;  // the two draws
        float atX, atY;
    };
    // Type 5: 830 x 450 from a margin of 50; the others and the group spawn
    // 940 x 600 from 25.
    const Case cases[] = {
        {"type 5, least", false, 5, 0, 0, 50, 50},
        {"type 5, most", false, 5, 829, 449, 879, 499},
        {"type 5, wrapped", false, 5, 830, 450, 50, 50},
        {"type 1, least", false, 1, 0, 0, 25, 25},
        {"type 1, most", false, 1, 939, 599, 964, 624},
        {"type 3, wrapped", false, 3, 940, 600, 25, 25},
        {"group, least", true, 1, 0, 0, 25, 25},
        {"group, most", true, 1, 939, 599, 964, 624},
        {"group, wrapped", true, 1, 940, 600, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A point too near the player would be drawn again, and each script holds only one pair.
        PlacePlayer(512, 384);  // far from every point above
        // The enemy's constructor draws its step phase before the point.
        ScriptRandom({0, c.x, c.y});
        if (c.group) {
            SetBeat(15);
            waves().budget = 10;
            waves().spawnCount = 0.98f;
            waves().types[1].alive = 0;
            waves().SpawnGroup();
        } else {
            waves().SpawnEnemy(c.type);
        }
        ASSERT_EQ(engine().enemies.size(), 1u);
        const Vyk::Object::Transform* t = engine().enemies[0]->GetTransform();
        EXPECT_EQ(t->xPosition, c.atX);
        EXPECT_EQ(t->yPosition, c.atY);
        ClearEnemies();
    }
}

// A candidate is kept when its squared distance from the player is above 15000, about 122 units. A
// near one costs two more draws, and after 32 of them the farthest seen is used, which bounds the
// search at 64 draws.
TEST_F(WaveSpawning, SpawnPointsKeepAwayFromThePlayerWithinBoundedDraws) {
    struct Case {
        const char* name;
        float px, py;
        std::vector<int> draws;  // x then y per candidate
        float x, y;
        size_t drawsUsed;
    };
    std::vector<int> tooClose;
    // The player of this case stands at (525, 325), so 31 candidates lie at distance 0 and the
    // eighth lies 10 units away. Ending at x 535 shows that the farthest is remembered, not the
    // first or the last.
    for (int i = 0; i < 32; ++i) {
        tooClose.push_back(i == 7 ? 510 : 500);  // x 535 once, else 525
        tooClose.push_back(300);                 // y 325
    }
    // Ordered comparisons with NaN are false. This case fixes that such a distance counts as not
    // too near, so the first point stands after 2 draws.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A player this high above y 325: the square of the difference is
    // exactly 15000 in single precision.
    const float kExactly15000Away = 0x1.bf7978p+8f;
    ASSERT_EQ((kExactly15000Away - 325.0f) * (kExactly15000Away - 325.0f), 15000.0f);
    // The cases around the limit use offsets of 105 and 63, giving 11025 + 3969 = 14994, and of 19
    // and 121, giving 361 + 14641 = 15002.
    const std::vector<Case> cases = {
        {"first point far enough", 512, 384, {0, 0}, 25, 25, 2},
        // (525, 325) from (500, 300): 625 + 625 is not above 15000.
        {"a near point is drawn again", 500, 300, {500, 300, 900, 500}, 925, 525, 4},
        {"after 32 near points the farthest", 525, 325, tooClose, 535, 325, 64},
        {"a player off the number line takes the first", nan, 384, {500, 300}, 525, 325, 2},
        // Squared distances either side of 15000, and 15000 itself.
        {"14994 away is too near", 525 + 105, 325 + 63, {500, 300, 0, 0}, 25, 25, 4},
        {"15002 away is far enough", 525 + 19, 325 + 121, {500, 300}, 525, 325, 2},
        {"exactly 15000 away is too near", 525, kExactly15000Away, {500, 300, 0, 0}, 25, 25, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacePlayer(c.px, c.py);
        // The enemy's constructor draws its step phase before the point.
        std::vector<int> draws = c.draws;
        // This additional draw is the + 1 in the count check below.
        draws.insert(draws.begin(), 0);
        size_t used = 0;
        platform::SetRandomScript([&] { return used < draws.size() ? draws[used++] : 0; });
        waves().SpawnEnemy(1);
        ASSERT_EQ(engine().enemies.size(), 1u);
        const Vyk::Object::Transform* t = engine().enemies[0]->GetTransform();
        EXPECT_EQ(t->xPosition, c.x);
        EXPECT_EQ(t->yPosition, c.y);
        EXPECT_EQ(used, c.drawsUsed + 1);
        ClearEnemies();
    }
}

}  // namespace
