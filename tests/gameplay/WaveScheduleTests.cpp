// The wave state machine: the schedule of 27 waves from a reset, the banner
// timeline, the end of a wave and the continue screen after the 26th.
#include <gtest/gtest.h>

#include <climits>

#include "audio/AudioEvents.h"
#include "graphics/dxWindow.h"
#include "platform/Random.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

using gameplay_test::Post;
using gameplay_test::State;

// Each test starts from the values Reset leaves, not the constructor's: SetUp enters Playing and
// resets its manager, so wave is 0, base is 1000 and the state is WaveCleared. Time moves only
// through clock.Advance, and the tests step the state machine one Update at a time.
class Waves : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        EnterPlaying();
        waves().Reset();
    }
    WaveManager& waves() { return playing().waveManager; }
    // This is the window's own list. An Update that queues a banner can reallocate the vector, so
    // index it again after such a call instead of keeping a reference to an element.
    std::vector<TextItem>& messages() { return engine().window->messages; }

    // Announces the current wave and runs both banners (4.5 s of wave clock).
    void RunBanners() {
        // Must be called in WaveCleared. The first Update announces the wave; the second, 4500 ms
        // later, fades the first banner and queues the second. It stops at NextWave with the wave
        // not yet set up, so callers need one more Update to get the opening enemies. A failed
        // ASSERT here returns from this helper only, not from the calling test.
        ASSERT_EQ(waves().state, WaveState::WaveCleared);
        waves().Update();
        clock.Advance(4500);
        waves().Update();
        ASSERT_EQ(waves().state, WaveState::NextWave);
    }
    // Deletes the enemies directly, bypassing the Playing level's removal. The list is emptied in
    // the same call because its pointers dangle once the enemies are deleted.
    void ClearEnemies() {
        for (Vyk::Object::GameObject* enemy : engine().enemies) {
            delete enemy;
        }
        engine().enemies.clear();
    }
};

// One manager runs through all the rows, so their order matters. The base budget grows by a fifth
// each wave, truncated, special waves included: 1440 in wave 2 becomes 1728 in wave 3, which uses
// its own 5000 instead, and 2073 in wave 4. Special waves come every third wave, with 5000 more
// budget each time, and walk the eight patterns; wave 27 is the ninth and wraps round to the
// first, type 1.
TEST_F(Waves, ScheduleOfTwentySevenWavesFromAReset) {
    // Every draw 0: every weighted choice is type 1 and the type-7 pattern
    // gives type 1, so the opening spawns are known.
    platform::SetRandomScript([] { return 0; });
    struct Row {
        int wave;
        const char* banner;
        int budget;  // at the start of the wave
        int unlocked;
        int special;
        size_t openingEnemies;
    };
    const Row rows[] = {
        {1, "Alacrity ", 1200, 2, 0, 1},       {2, "Benediction ", 1440, 2, 0, 4},
        {3, "Coercion ", 5000, 2, 1, 20},      {4, "Discord ", 2073, 2, 0, 4},
        {5, "Effervescence ", 2487, 3, 0, 4},  {6, "Flection ", 10000, 3, 3, 15},
        {7, "Guile ", 3580, 3, 0, 9},          {8, "Halcyon ", 4296, 3, 0, 9},
        {9, "Imminence ", 15000, 3, 7, 15},    {10, "Judicious ", 6186, 4, 0, 9},
        {11, "Karma ", 7423, 4, 0, 9},         {12, "Leonine ", 20000, 4, 4, 5},
        {13, "Mellifluous ", 10688, 4, 0, 16}, {14, "Nonpareil ", 12825, 4, 0, 16},
        {15, "Obviate ", 25000, 5, 3, 40},     {16, "Palatial ", 18468, 5, 0, 16},
        {17, "Quiescence ", 22161, 5, 0, 25},  {18, "Raptorial ", 30000, 5, 1, 90},
        {19, "Sonorous ", 31911, 5, 0, 25},    {20, "Tenacious ", 38293, 6, 0, 25},
        {21, "Undulation ", 35000, 6, 7, 100}, {22, "Vivify ", 55141, 6, 0, 36},
        {23, "Wieldless ", 66169, 6, 0, 36},   {24, "Xeransis ", 40000, 6, 4, 10},
        {25, "Yare ", 95282, 6, 0, 36},        {26, "Zenith ", 114338, 6, 0, 36},
        {27, "Alacrity I", 45000, 6, 1, 140},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wave);
        // The previous wave's second banner was faded by the Update that ended that wave, so the
        // list can be emptied here. Otherwise the count of two below would include old banners.
        messages().clear();
        RunBanners();
        ASSERT_EQ(messages().size(), 2u);
        EXPECT_EQ(messages()[0].text, row.banner);
        EXPECT_EQ(messages()[1].text, row.banner);

        waves().Update();  // the wave is set up and opens
        EXPECT_EQ(waves().wave, row.wave);
        EXPECT_EQ(waves().state, WaveState::Spawning);
        EXPECT_EQ(waves().unlockedTypes, row.unlocked);
        EXPECT_EQ(waves().special, row.special);
        ASSERT_EQ(engine().enemies.size(), row.openingEnemies);
        // The opening enemies are already paid for when the budget can be read, so their cost is
        // added back. The opening may overspend: at a type-1 cost of 350, the 90 enemies of wave
        // 18 cost 31500 out of 30000 and leave -1500, and the sum still gives 30000.
        int spent = 0;
        for (Vyk::Object::GameObject* o : engine().enemies) {
            auto* enemy = static_cast<Vyk::Enemy*>(o);
            // Specials 3 and 4 name the enemy type themselves. Special 7 is a mixed pattern, which
            // gives type 1 here only because every random draw is 0.
            EXPECT_EQ(enemy->GetType(), row.special == 3 || row.special == 4 ? row.special : 1);
            spent += waves().types[enemy->GetType()].cost;
        }
        EXPECT_EQ(waves().budget + spent, row.budget);
        // Setting up a wave refills the spawns left from base, so type 1 goes from the reset's 500
        // to 50000. The opening enemies are not taken off that number.
        for (int t = 1; t <= 6; ++t) {
            EXPECT_EQ(waves().types[t].remaining, waves().types[t].base) << t;
        }

        // The arena is cleared and the budget spent: the wave ends.
        ClearEnemies();
        // Both conditions are needed for the end of a wave: an empty enemy list alone would leave
        // the state at Spawning while budget remains.
        waves().budget = 0;
        waves().Update();
        if (row.wave == 26) {
            EXPECT_EQ(waves().state, WaveState::Won);
            EXPECT_EQ(engine().gameState, GameState::Paused);
            waves().Update();  // Won waits for the continue screen
            EXPECT_EQ(waves().state, WaveState::Won);
            waves().state = WaveState::WaveCleared;  // what the continue screen does
            engine().gameState = GameState::Running;
        } else {
            EXPECT_EQ(waves().state, WaveState::WaveCleared);
            EXPECT_EQ(engine().gameState, GameState::Running);
        }
    }
}

TEST_F(Waves, TheTypeTableAsConstructed) {
    struct Row {
        int alive, base, remaining, maxAlive, cost;
        float weight;
        int type, rangeX, rangeY;
    };
    const Row rows[] = {
        {0, 500, 500, 0, -1, 0.0f, 0, 0, 0},  // placeholders
        {0, 50000, 500, 100, 350, 0.9f, 1, 940, 600}, {0, 20, 20, 3, 500, 0.8f, 2, 940, 600},
        {0, 100, 100, 10, 1000, 0.8f, 3, 940, 600},   {0, 20, 20, 5, 7500, 0.75f, 4, 940, 600},
        {0, 10, 10, 1, 6000, 0.75f, 5, 830, 450},     {0, 25, 25, 5, 7500, 0.7f, 6, 940, 600},
    };
    // A new manager is used because the fixture's has been through Reset, which changes some of
    // these values, such as type 3's spawns left from 100 to 50.
    WaveManager fresh;
    ASSERT_EQ(fresh.types.size(), std::size(rows));
    for (size_t t = 0; t < std::size(rows); ++t) {
        SCOPED_TRACE(testing::Message() << "type " << t);
        const EnemyTypeEntry& got = fresh.types[t];
        const Row& want = rows[t];
        EXPECT_EQ(got.alive, want.alive);
        EXPECT_EQ(got.base, want.base);
        EXPECT_EQ(got.remaining, want.remaining);
        EXPECT_EQ(got.maxAlive, want.maxAlive);
        EXPECT_EQ(got.cost, want.cost);
        EXPECT_EQ(got.weight, want.weight);
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.rangeX, want.rangeX);
        EXPECT_EQ(got.rangeY, want.rangeY);
    }
    EXPECT_EQ(fresh.patterns, (std::vector<int>{1, 3, 7, 4, 3, 1, 7, 4}));
    EXPECT_EQ(fresh.specialCounts, (std::vector<float>{20, 15, 5, 5, 20, 30, 20, 7}));
}

TEST_F(Waves, ConstructorAndResetStartFromDifferentValues) {
    WaveManager fresh;
    EXPECT_EQ(fresh.base, 10);
    EXPECT_EQ(fresh.budget, 800);
    EXPECT_EQ(fresh.wave, 1);
    EXPECT_EQ(fresh.specialCounts.back(), 7.0f);
    EXPECT_EQ(fresh.types[1].remaining, 500);
    EXPECT_EQ(fresh.types[3].remaining, 100);
    // Made non-zero so that the 0 expected after Reset is Reset's doing and not left from
    // construction.
    fresh.types[2].alive = 3;
    fresh.Reset();
    EXPECT_EQ(fresh.base, 1000);
    EXPECT_EQ(fresh.budget, 1000);
    EXPECT_EQ(fresh.wave, 0);
    EXPECT_EQ(fresh.specialCounts.back(), 10.0f);
    EXPECT_EQ(fresh.types[3].remaining, 50);
    EXPECT_EQ(fresh.types[2].alive, 0);     // every game counts from nothing
    EXPECT_EQ(fresh.types[1].base, 50000);  // untouched by Reset
}

TEST_F(Waves, ALaterCycleIsReweightedOnlyWhenArmed) {
    waves().wave = 26;
    waves().Update();
    EXPECT_EQ(waves().types[1].weight, 0.9f);  // nothing arms it in play
    EXPECT_EQ(waves().specialCounts[0], 20.0f);

    // The Update above moved the state on to Banner. Reset brings back WaveCleared, where the
    // announcement and its reweighting happen, and restores the starting weights.
    waves().Reset();
    waves().wave = 26;
    waves().reweightArmed = true;
    waves().Update();
    // Arming works once: the announcement that reweights also clears the flag, so the factors are
    // not applied again in the next cycle.
    EXPECT_FALSE(waves().reweightArmed);
    // From the reset's weights, bases and spawns left: weight x 0.25, + 0.1,
    // + 0.1, + 0.2, + 0.15; base x 0.5, x 2, x 30, x 25, x 20; spawns left
    // times the new base.
    struct Row {
        float weight;
        int base, remaining;
    };
    // The base changes first and the spawns left are multiplied by the result. For type 2, base 20
    // x 2 = 40, then 10 spawns left x 40 = 400.
    const Row rows[] = {
        {0.9f * 0.25f, 25000, 500 * 25000}, {0.8f + 0.1f, 40, 10 * 40},
        {0.8f + 0.1f, 3000, 50 * 3000},     {0.75f + 0.2f, 500, 10 * 500},
        {0.75f + 0.15f, 200, 10 * 200},
    };
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        const Row& want = rows[type - 1];
        EXPECT_FLOAT_EQ(waves().types[type].weight, want.weight);
        EXPECT_EQ(waves().types[type].base, want.base);
        EXPECT_EQ(waves().types[type].remaining, want.remaining);
    }
    EXPECT_EQ(waves().types[6].weight, 0.7f);
    EXPECT_EQ(waves().types[6].base, 25);
    EXPECT_EQ(waves().types[6].remaining, 25);
    EXPECT_EQ(waves().specialCounts, (std::vector<float>{50, 50, 25, 10, 50, 100, 50, 10}));
}

TEST_F(Waves, TheBannerNamesTheWaveAndCountsTheCyclesWithIs) {
    struct Case {
        int wave;  // waves begun before the announcement
        const char* banner;
    };
    // The name is picked by wave % 26 and the number of I's is wave / 26. For 78 that is name 0
    // with three I's, and 104 gives four I's, not IV. In the first cycle the name keeps its
    // trailing space.
    const Case cases[] = {
        {0, "Alacrity "},      {1, "Benediction "},  {25, "Zenith "},        {26, "Alacrity I"},
        {27, "Benediction I"}, {51, "Zenith I"},     {52, "Alacrity II"},    {53, "Benediction II"},
        {77, "Zenith II"},     {78, "Alacrity III"}, {104, "Alacrity IIII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        waves().Reset();
        messages().clear();
        waves().wave = c.wave;
        waves().Update();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, c.banner);
    }
}

TEST_F(Waves, BaseBudgetGrowthStopsAtTheLargestInt) {
    // A fifth more would be 2400000000, beyond the 2147483647 an int holds, so the growth has to
    // be clamped before it is stored.
    waves().base = 2000000000;
    RunBanners();
    waves().Update();
    EXPECT_EQ(waves().base, INT_MAX);
    ClearEnemies();
}

TEST_F(Waves, BannerTimelineOnTheWaveClock) {
    struct Case {
        int width, height;
        platform::Rect large, small;
    };
    const Case cases[] = {
        {1024, 768, {330, 530, 830, 330}, {330, 530, 830, 330}},
        {1600, 900, {330, 530, 830, 330}, {330, 530, 830, 330}},
        {1360, 768, {330, 530, 830, 330}, {940, 20, 1140, 120}},
        {1680, 1050, {380, 700, 880, 500}, {1260, 35, 1460, 135}},
        {1920, 1080, {430, 730, 930, 530}, {1410, 50, 1610, 150}},
    };
    auto sameRect = [](const platform::Rect& a, const platform::Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        waves().Reset();
        messages().clear();
        engine().window->resolutionWidth = c.width;
        engine().window->resolutionHeight = c.height;
        // A value unlike the banner's 0.4, so the check after the second banner proves that the
        // player's own rate was saved and put back.
        player().regenPerStep = 0.01f;

        waves().Update();
        ASSERT_EQ(messages().size(), 1u);
        const TextItem& first = messages()[0];
        EXPECT_TRUE(first.large);
        EXPECT_EQ(first.fadeFrames, 45.0f);
        EXPECT_EQ(first.holdFrames, -1.0f);
        EXPECT_TRUE(sameRect(first.rect, c.large));
        EXPECT_EQ(player().regenPerStep, 0.4f);
        EXPECT_EQ(waves().state, WaveState::Banner);

        // Both limits are inclusive, and each is tested 1 ms short and then exactly: the fade at
        // 2500 ms, the second banner at 4500 ms (2500 + 1999 + 1).
        clock.Advance(2499);
        waves().Update();
        EXPECT_EQ(messages()[0].phase, FadeIn);
        clock.Advance(1);
        waves().Update();
        EXPECT_EQ(messages()[0].phase, FadeOut);
        EXPECT_FALSE(waves().fadePending);
        clock.Advance(1999);
        waves().Update();
        EXPECT_EQ(messages().size(), 1u);
        EXPECT_EQ(waves().state, WaveState::Banner);

        ClearSounds();
        clock.Advance(1);
        waves().Update();
        ASSERT_EQ(messages().size(), 2u);
        const TextItem& second = messages()[1];
        EXPECT_FALSE(second.large);
        EXPECT_EQ(second.holdFrames, -1.0f);
        EXPECT_TRUE(sameRect(second.rect, c.small));
        EXPECT_EQ(player().regenPerStep, 0.01f);
        EXPECT_EQ(waves().state, WaveState::NextWave);
        // The flag was cleared by the first banner's fade and is set again for the second, which
        // stays up until the wave ends.
        EXPECT_TRUE(waves().fadePending);
        EXPECT_EQ(Sounds(), std::vector<std::string>{State(MusicStateGroup, MusicStatePlaying)});
    }
}

TEST_F(Waves, APausedWaveClockHoldsTheBannerSchedule) {
    waves().Update();
    clock.Advance(2000);
    waves().PauseClock();
    clock.Advance(60000);  // paused frames never run the wave manager
    // A second call while already paused must neither resume the clock nor lose the time it holds;
    // it is the next Update that resumes. The 60000 ms are left out, so 500 ms more reaches
    // exactly 2500.
    waves().PauseClock();
    waves().Update();  // resumes: still 2000 ms into the banner
    EXPECT_EQ(messages()[0].phase, FadeIn);
    clock.Advance(500);
    waves().Update();
    EXPECT_EQ(messages()[0].phase, FadeOut);
    clock.Advance(1999);
    waves().Update();
    EXPECT_EQ(waves().state, WaveState::Banner);
}

TEST_F(Waves, AFrameThatJumpsPastTheFadeStillFadesTheFirstBanner) {
    waves().Update();
    // 6000 ms is past both the fade at 2500 and the second banner at 4500, so a single Update has
    // to do both steps. If it did only the later one, the first banner would never fade.
    clock.Advance(6000);
    waves().Update();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].phase, FadeOut);
    EXPECT_EQ(messages()[1].phase, FadeIn);
    EXPECT_EQ(waves().state, WaveState::NextWave);
}

TEST_F(Waves, TheBannersFadedAreTheOnesThisManagerQueued) {
    // The foreign message takes index 0, so the manager's banners land at 1 and 2. Fading by
    // position would hit the wrong message.
    engine().window->QueueMessage(TextItem("someone else's", 45, -1, {}, true));
    waves().Update();
    clock.Advance(2500);
    waves().Update();
    EXPECT_EQ(messages()[0].phase, FadeIn);
    EXPECT_EQ(messages()[1].phase, FadeOut);

    clock.Advance(2000);
    waves().Update();
    // The Update before this one queued the second banner and reached NextWave; this one sets up
    // the wave, which must be in Spawning before it can end.
    waves().Update();
    ClearEnemies();
    waves().budget = 0;
    waves().Update();  // the wave ends: the second banner fades
    EXPECT_EQ(messages()[0].phase, FadeIn);
    EXPECT_EQ(messages()[2].phase, FadeOut);
}

TEST_F(Waves, TheBannerCueWaitsForAnOddBeatWithoutHoldingTheFrame) {
    const std::string cue = Post(EventWaveBanner, 102);
    auto cues = [&] {
        int n = 0;
        for (const std::string& s : Sounds()) {
            n += s == cue;
        }
        return n;
    };
    SetBeat(4);
    waves().Update();  // the announcement on an even beat: no cue yet
    EXPECT_EQ(waves().state, WaveState::Banner);
    EXPECT_EQ(cues(), 0);
    EXPECT_TRUE(waves().bannerCuePending);
    waves().Update();  // the music has stopped: still nothing, still no wait
    EXPECT_EQ(cues(), 0);
    SetBeat(5);
    waves().Update();
    EXPECT_EQ(cues(), 1);
    EXPECT_FALSE(waves().bannerCuePending);
    // The beat is still the odd 5, so it is the cleared pending flag that keeps the cue from
    // posting twice.
    waves().Update();
    EXPECT_EQ(cues(), 1);

    // The second banner on an odd beat posts in the same frame.
    SetBeat(7);
    clock.Advance(4500);
    waves().Update();
    EXPECT_EQ(cues(), 2);
}

TEST_F(Waves, AWaveEndsOnlyWhenTheBudgetIsSpentAndNoEnemyIsAlive) {
    RunBanners();
    waves().Update();
    ASSERT_EQ(waves().state, WaveState::Spawning);
    SetBeat(3);  // not a spawning beat

    waves().budget = 0;
    waves().Update();  // the opening enemy is still alive
    EXPECT_EQ(waves().state, WaveState::Spawning);

    ClearEnemies();
    waves().budget = 1;
    waves().Update();  // budget left
    EXPECT_EQ(waves().state, WaveState::Spawning);

    // Minions still waiting to enter play do not count as alive.
    playing().SpawnMinion(500, 500, 0);
    // An overspent budget counts as spent, so the test for the end is zero or less, not exactly
    // zero.
    waves().budget = -400;
    ClearSounds();
    waves().Update();
    EXPECT_EQ(waves().state, WaveState::WaveCleared);
    EXPECT_EQ(messages().back().phase, FadeOut);
    EXPECT_EQ(Sounds(), std::vector<std::string>{State(MusicStateGroup, MusicStateWaveClear)});
}

TEST_F(Waves, AfterTheLastWaveTheGamePausesOnTheContinueScreen) {
    waves().wave = 25;
    RunBanners();
    waves().Update();
    ASSERT_EQ(waves().wave, 26);
    ClearEnemies();
    waves().budget = 0;
    // The whole level is updated, not just the manager, because the pause step that stops the wave
    // clock belongs to the level's frame.
    playing().Update();
    EXPECT_EQ(waves().state, WaveState::Won);
    EXPECT_EQ(engine().gameState, GameState::Paused);
    // The same frame ran the pause step: the wave clock stands still.
    EXPECT_EQ(waves().clock.paused, 1);

    waves().state = WaveState::WaveCleared;  // the continue screen resumes play
    engine().gameState = GameState::Running;
    messages().clear();
    // This Update both restarts the wave clock and announces the next wave. With 26 waves begun,
    // the names start over with one I.
    waves().Update();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Alacrity I");
    EXPECT_EQ(waves().clock.paused, 0);
}

}  // namespace
