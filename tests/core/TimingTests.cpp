/*
 * Checks the stopwatch, the timer and the fixed-step accumulator. The first two read a platform
 * clock that the fixture replaces with one moved by hand, so elapsed times are exact and no test
 * has to wait. The accumulator needs no clock: it is fed frame times directly and asked for steps
 * of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include "core/FixedStep.h"
#include "core/Stopwatch.h"
#include "core/Timer.h"
#include "platform/Clock.h"

namespace {

class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.ms = 1000;
        platform::SetClockSource(&clock);
    }
    // The clock source points at a member of the fixture, so it must be taken back before that
    // member is destroyed.
    void TearDown() override { platform::SetClockSource(nullptr); }
    platform::ManualClock clock;
};

using StopwatchTest = ManualClockTest;

// Each step: advance the clock, apply an operation, expect Elapsed().
enum class Op { None, Restart, Pause, Resume, Lap };
// The order within a step matters: time passes first, then the operation is applied, and the
// expected reading is taken after both.
struct StopwatchStep {
    uint32_t advance;
    Op op;
    int elapsed;
};

void RunScript(platform::ManualClock& clock, Stopwatch& sw,
               const std::vector<StopwatchStep>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        clock.Advance(steps[i].advance);
        switch (steps[i].op) {
            case Op::Restart:
                sw.Restart();
                break;
            case Op::Pause:
                sw.Pause();
                break;
            case Op::Resume:
                sw.Resume();
                break;
            case Op::Lap:
                sw.Lap();
                break;
            case Op::None:
                break;
        }
        EXPECT_EQ(sw.Elapsed(), steps[i].elapsed) << "step " << i;
    }
}

TEST_F(StopwatchTest, ScriptsOfRestartPauseResume) {
    struct Case {
        const char* name;
        std::vector<StopwatchStep> steps;
    };
    // Pause only marks a moment; Resume then discards the time since that mark. Paused at 100, the
    // watch reads 150 after 50 ms, falls back to 100 on Resume and reads 130 after 30 more. A
    // second Pause at 140 moves the mark, so Resume keeps 140.
    const std::vector<Case> cases = {
        {"restart counts from now", {{0, Op::Restart, 0}, {250, Op::None, 250}}},
        {"pause keeps counting until resume",
         {{0, Op::Restart, 0},
          {100, Op::Pause, 100},
          {50, Op::None, 150},
          {0, Op::Resume, 100},
          {30, Op::None, 130}}},
        {"double pause counts the span between as running",
         {{0, Op::Restart, 0},
          {100, Op::Pause, 100},
          {40, Op::Pause, 140},
          {0, Op::Resume, 140},
          {10, Op::None, 150}}},
        {"resume of a running stopwatch changes nothing",
         {{0, Op::Restart, 0}, {100, Op::Resume, 100}, {20, Op::None, 120}}},
        {"restart clears accumulated time",
         {{0, Op::Restart, 0},
          {100, Op::Pause, 100},
          {0, Op::Resume, 100},
          {5, Op::Restart, 0},
          {7, Op::None, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stopwatch sw;
        RunScript(clock, sw, c.steps);
    }
}

TEST_F(StopwatchTest, LapStoresElapsedAndRestartLeavesPausedFlag) {
    Stopwatch sw;
    sw.Restart();
    clock.Advance(42);
    EXPECT_EQ(sw.Lap(), 42);
    clock.Advance(8);
    // By now 50 ms have passed, but the stored lap stays at 42 until another is taken.
    EXPECT_EQ(sw.GetLap(), 42);
    sw.Pause();
    sw.Restart();
    // Restart resets the time but not the flag, so a watch restarted while paused still counts as
    // paused.
    EXPECT_EQ(sw.paused, 1);
}

TEST_F(StopwatchTest, ClockWrapDoesNotBreakElapsed) {
    // Advancing by 0x20 wraps the 32-bit counter round to 0x10. Unsigned subtraction still gives
    // 0x10 - 0xFFFFFFF0 = 0x20, so a wrap between two readings does no harm.
    clock.ms = 0xFFFFFFF0u;
    Stopwatch sw;
    sw.Restart();
    clock.Advance(0x20);
    EXPECT_EQ(sw.Elapsed(), 0x20);
    sw.Pause();
    clock.Advance(10);
    EXPECT_EQ(sw.Elapsed(), 0x20 + 10);
}

using TimerTest = ManualClockTest;

TEST_F(TimerTest, SecondsBetweenStartAndStop) {
    Timer t;
    t.Start();
    clock.AdvanceSeconds(1.5);
    t.Stop();
    EXPECT_DOUBLE_EQ(t.GetSeconds(), 1.5);
    clock.AdvanceSeconds(0.5);
    // Stop fixes the first reading at 1.5 s, while this one goes on following the clock: 1.5 + 0.5
    // = 2.0.
    EXPECT_DOUBLE_EQ(t.GetSecondsSinceStart(), 2.0);
}

TEST(FixedStepTest, AccumulateAndTakeSteps) {
    struct Case {
        const char* name;
        float accumulate;
        bool hasStep;
        float taken;
        float after;
    };
    const float step = 1.0f / 60.0f;
    // A step is about 0.016667 s. A frame of 0.01666 falls short by some 0.000007 yet counts as a
    // full step, leaving that much below zero. A frame of 0.6 is cut to 0.25, so one step leaves
    // about 0.2333. Without a step, TakeStep returns 0 and leaves the accumulator alone.
    const Case cases[] = {
        {"within tolerance below the step", 0.01666f, true, step, 0.01666f - step},
        {"well below the step", 0.010f, false, 0.0f, 0.010f},
        {"a long frame is clamped to 0.25 s", 0.6f, true, step, 0.25f - step},
        {"exactly a quarter second", 0.25f, true, step, 0.25f - step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedStep fs(60.0f);
        fs.Accumulate(c.accumulate);
        EXPECT_EQ(fs.HasStep(), c.hasStep);
        EXPECT_FLOAT_EQ(fs.TakeStep(), c.taken);
        EXPECT_NEAR(fs.accumulator, c.after, 1e-7);
    }
}

TEST(FixedStepTest, NearlyAStepMayLeaveTheAccumulatorNegative) {
    FixedStep fs(60.0f);
    fs.Accumulate(0.01666f);
    fs.TakeStep();
    // The small debt is carried into the next frame, so steps taken slightly early do not add up
    // to extra simulated time.
    EXPECT_LT(fs.accumulator, 0.0f);
    EXPECT_FALSE(fs.HasStep());
}

}  // namespace
