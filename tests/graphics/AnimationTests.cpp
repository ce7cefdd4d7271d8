/*
 * Checks how animation set files become sequences of frame cells, and how a player steps through
 * them in time. The fixture registers textures of known size, writes set files into a scratch
 * content folder, loads them through the global animation manager and binds one player to the
 * result. Time enters through the global gFrameTimeMs, which a test sets before each Update, so no
 * real clock is involved. Textures must be registered before a set is loaded, because texture
 * coordinates and handles are settled then. As the managers are global, they are reset before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Engine.h"
#include "graphics/Animation.h"
#include "graphics/AnimationInstance.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestContent.h"

namespace {

using graphics_testing::AddSizedTexture;
using graphics_testing::ResetGraphicsGlobals;

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGraphicsGlobals();
        // Registration order gives the handles: these two take 0 and 1, and the fallback test
        // counts on the next one being 2.
        AddSizedTexture("Assets/Art/sheet.png", 256, 128);
        AddSizedTexture("Assets/Art/other.png", 64, 64);
    }
    void TearDown() override { ResetGraphicsGlobals(true, true); }

    // Loads a set file written under the name; the set it gave, or null.
    Animation* LoadSet(const std::string& text, const std::string& name = "test.txt") {
        // Success is judged by whether the list name was registered, so a file that gives no set
        // yields null. A name used twice in one test could find the earlier set, so each file
        // needs its own.
        content.Write("Assets/Animations/" + name, text);
        gAnimationManager.Load("Assets/Animations/" + name, name);
        return gAnimationManager.names.count(name) ? gAnimationManager.GetByName(name) : nullptr;
    }

    // A set with the sequences the player tests need.
    AnimationInstance* Player() {
        // The leading number is how many blocks follow. A block holds a name, loop flag, total
        // milliseconds, frame count, two cell sizes, frames per row, texture count and texture
        // paths. Loop3 thus shows each frame for 300 / 3 = 100 ms.
        LoadSet(
            "Sprite 6\n"
            "Spawn 0 300 3 64 64 4 1 Assets/Art/sheet.png\n"
            "Loop3 1 300 3 64 64 4 1 Assets/Art/sheet.png\n"
            "Hold 0 200 2 64 64 4 1 Assets/Art/sheet.png\n"
            "Single 0 500 1 64 64 4 1 Assets/Art/other.png\n"
            "Default 1 100 2 64 64 4 1 Assets/Art/other.png\n"
            "Fast 1 2 5 32 32 4 1 Assets/Art/sheet.png\n",
            "sprite.txt");
        instance.SetAnimation("sprite.txt");
        // The fixture keeps ownership; tests use the returned pointer for the first Play and then
        // go on with instance directly.
        return &instance;
    }

    void Step(int ms) {
        gFrameTimeMs = ms;
        instance.Update();
    }

    testing_support::ScratchContent content;
    AnimationInstance instance;
};

TEST_F(AnimationTest, FramesAreCellsLeftToRightThenTopToBottom) {
    Animation* set = LoadSet("Sheet 1 Walk 1 800 8 64 64 4 1 Assets/Art/sheet.png");
    ASSERT_NE(set, nullptr);
    const AnimationSequence& walk = set->sequences.at("Walk");
    ASSERT_EQ(walk.frames.size(), 8u);
    EXPECT_EQ(walk.textureWidth, 256.0f);
    EXPECT_EQ(walk.msPerFrame, 100u);
    // Frame 5 with 4 per row is column 5 % 4 = 1 and row 5 / 4 = 1. On the 256 by 128 sheet that
    // cell starts at u = 64 / 256 = 0.25 and v = 64 / 128 = 0.5. Corner 0 is that start, corner 1
    // lies on the lower edge, corner 2 on the right edge, and corner 3 is back at the upper edge.
    const AnimationFrame& f5 = walk.frames[5];  // column 1, row 1
    EXPECT_FLOAT_EQ(f5.corners[0].u, 0.25f);
    EXPECT_FLOAT_EQ(f5.corners[0].v, 0.5f);
    EXPECT_FLOAT_EQ(f5.corners[1].v, 1.0f);
    EXPECT_FLOAT_EQ(f5.corners[2].u, 0.5f);
    EXPECT_FLOAT_EQ(f5.corners[3].v, 0.5f);
}

TEST_F(AnimationTest, SetIsFoundUnderItsOwnNameAndItsListName) {
    LoadSet("Ninja 1 Idle 1 100 1 64 64 1 1 Assets/Art/other.png", "ninja_list.txt");
    EXPECT_EQ(gAnimationManager.GetByName("Ninja"), gAnimationManager.GetByName("ninja_list.txt"));
    // The name inside the file comes first and the list name second, both on one entry, so the set
    // is stored once.
    EXPECT_EQ(gAnimationManager.entries[0].names,
              (std::list<std::string>{"Ninja", "ninja_list.txt"}));
    EXPECT_EQ(gAnimationManager.GetByName("Ninja")->GetDefaultSequenceName(), "Idle");
}

TEST_F(AnimationTest, FirstOfTwoSameNamedBlocksStays) {
    Animation* set = LoadSet(
        "S 2 A 1 100 2 64 64 4 1 Assets/Art/sheet.png A 0 900 3 32 32 2 1 Assets/Art/other.png");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->sequences.size(), 1u);
    EXPECT_EQ(set->sequences.at("A").frameCount, 2u);
    // An unknown name gives a sequence of the set, here its only one, and not null.
    EXPECT_EQ(set->FindSequence("Missing"), &set->sequences.at("A"));
}

TEST_F(AnimationTest, MissingTextureDrawsTheFallbackAndTakesItsSize) {
    AddSizedTexture("Assets/Art/Default_Texture.png", 64, 64);
    // Makes the third texture the fallback. The sequence then takes its size, 64, and not a size
    // from the file it could not find.
    gTextureManager.names[kDefaultResource] = 2;
    Animation* set = LoadSet("S 1 A 1 100 1 32 32 1 1 Assets/Art/nowhere.png");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->sequences.at("A").textureHandle, 2);
    EXPECT_EQ(set->sequences.at("A").textureWidth, 64.0f);
}

// Broken files: what stays, and never a crash, hang or huge allocation.
TEST_F(AnimationTest, MalformedFilesKeepOnlyWholeBlocks) {
    const std::string good = "Good 1 100 2 64 64 4 1 Assets/Art/sheet.png ";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> sequences;  // empty: the file gives no set
    };
    // The block count is an upper limit: too few blocks keep the whole ones, but a count that is
    // no number or is far too large rejects the file even when a good block follows. A bad block
    // is dropped entirely, and a file left with no block registers no set.
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"name only", "Set", {}},
        {"count not a number", "Set many " + good, {}},
        {"count over the cap", "Set 4000000000 " + good, {}},
        {"fewer blocks than the count", "Set 3 " + good, {"Good"}},
        {"truncated second block", "Set 2 " + good + "Cut 1 100", {"Good"}},
        {"zero frames", "Set 2 " + good + "Z 1 100 0 64 64 4 1 Assets/Art/sheet.png", {"Good"}},
        {"huge frame count", "Set 1 Big 1 100 4000000000 64 64 4 1 Assets/Art/sheet.png", {}},
        {"zero frames per row", "Set 1 Row 1 100 2 64 64 0 1 Assets/Art/sheet.png", {}},
        {"no texture", "Set 1 Tex 1 100 2 64 64 4 0", {}},
        {"too many textures", "Set 1 Tex 1 100 2 64 64 4 99999 a b", {}},
        {"empty cell", "Set 1 Cell 1 100 2 0 64 4 1 Assets/Art/sheet.png", {}},
        {"negative loop", "Set 1 Neg -1 100 2 64 64 4 1 Assets/Art/sheet.png", {}},
        {"cell not a number", "Set 1 W 1 100 2 wide 64 4 1 Assets/Art/sheet.png", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh name per case, so that no case can find the set of an earlier one.
        const std::string file = "case" + std::to_string(n++) + ".txt";
        Animation* set = LoadSet(c.text, file);
        if (c.sequences.empty()) {
            EXPECT_EQ(set, nullptr);
            continue;
        }
        ASSERT_NE(set, nullptr);
        std::vector<std::string> names;
        for (const auto& [name, sequence] : set->sequences) {
            names.push_back(name);
            EXPECT_EQ(sequence.frames.size(), sequence.frameCount);
        }
        EXPECT_EQ(names, c.sequences);
    }
}

TEST_F(AnimationTest, LoopingSequenceCarriesTimeAndWraps) {
    Player()->Play("Loop3", false);
    std::vector<uint32_t> frames;
    for (int i = 0; i < 8; ++i) {
        Step(40);
        frames.push_back(instance.frame);
        if (i == 2) {
            EXPECT_EQ(instance.carriedMs, 20u);
        }
    }
    // Frames last 100 ms. The third step reaches 120 ms, so frame 1 starts with 20 carried; the
    // fifth reaches exactly 100 and shows frame 2 with nothing carried; the eighth reaches 120
    // again and wraps to frame 0, which also sets finished.
    EXPECT_EQ(frames, (std::vector<uint32_t>{0, 0, 1, 1, 2, 2, 2, 0}));
    EXPECT_EQ(instance.carriedMs, 20u);
    EXPECT_TRUE(instance.finished);
    // 1020 ms is ten frame steps, and counting them round three frames would end on frame 1. The
    // wrap restarts at 0 instead, whatever the overshoot.
    Step(1000);  // far past the end still lands on frame 0
    EXPECT_EQ(instance.frame, 0u);
    EXPECT_EQ(instance.currentFrame, &instance.currentSequence->frames[0]);
}

TEST_F(AnimationTest, HeldSequenceReportsFinishedOnlyWhenAStepFallsDue) {
    Player()->Play("Hold", false);  // two frames of 100 ms, held
    struct Expect {
        int ms;
        uint32_t frame;
        bool finished;
    };
    // finished is set anew by each Update. The second step passes the end and reports true, the 50
    // ms step has no frame due and reports false, and the next 50 ms makes 100 and reports true
    // again. Callers must look at it after every update, or they may miss it.
    for (const Expect& e :
         {Expect{100, 1, false}, Expect{100, 1, true}, Expect{50, 1, false}, Expect{50, 1, true}}) {
        Step(e.ms);
        EXPECT_EQ(instance.frame, e.frame);
        EXPECT_EQ(instance.finished, e.finished);
    }
    // A sequence of one frame never reports finished, even at twice its 500 ms, so nothing should
    // wait for its end.
    instance.Play("Single", false);
    for (int i = 0; i < 3; ++i) {
        Step(1000);
        EXPECT_FALSE(instance.finished);
        EXPECT_EQ(instance.frame, 0u);
    }
}

TEST_F(AnimationTest, QueuedSequenceStartsWhenTheCurrentOnePassesItsEnd) {
    Player()->Play("Spawn", false);
    instance.Queue("Default");
    Step(250);
    EXPECT_EQ(instance.currentSequence->name, "Spawn");
    Step(100);  // passes the last frame: finished, and Default starts at 0
    EXPECT_TRUE(instance.finished);
    EXPECT_EQ(instance.currentSequence->name, "Default");
    EXPECT_EQ(instance.frame, 0u);
    // After 250 ms Spawn is on frame 2 with 50 ms carried. The next 100 ms makes 150, one frame
    // step and 50 over, and that rest is dropped instead of being given to Default.
    EXPECT_EQ(instance.carriedMs, 0u);
    EXPECT_TRUE(instance.loop);
    EXPECT_TRUE(instance.queue.empty());
    EXPECT_EQ(instance.textureHandle, gTextureManager.GetHandleByFile("Assets/Art/other.png"));
}

TEST_F(AnimationTest, PlayingTheCurrentSequenceChangesNothing) {
    Player()->Play("Loop3", false);
    Step(150);
    instance.Queue("Hold");
    // Asking for the running sequence neither restarts it nor empties the queue, so a caller may
    // repeat the same Play each frame. Switching to another sequence, as below, does both.
    instance.Play("Loop3", true);
    EXPECT_EQ(instance.frame, 1u);
    EXPECT_EQ(instance.queue.size(), 1u);
    instance.Play("Hold", false);
    EXPECT_TRUE(instance.queue.empty());
    EXPECT_EQ(instance.frame, 0u);
}

TEST_F(AnimationTest, PlayingAnotherSequenceClearsFinished) {
    Player()->Play("Hold", false);
    Step(500);
    ASSERT_TRUE(instance.finished);
    instance.Play("Spawn", false);  // a death started now must not count as over
    EXPECT_FALSE(instance.finished);
}

TEST_F(AnimationTest, QueuedNameOfTheCurrentSequenceActsAsAnEmptyQueue) {
    Player()->Play("Hold", false);
    instance.Queue("Hold");
    // 500 ms is five steps in a sequence of two frames. The queued name is used up without a
    // restart, and the index must stay at 1 so that currentFrame points to a real frame.
    Step(500);
    EXPECT_TRUE(instance.queue.empty());
    EXPECT_EQ(instance.frame, 1u);  // held, within the sequence
    ASSERT_NE(instance.currentFrame, nullptr);
}

TEST_F(AnimationTest, DurationBelowFrameCountGivesOneMillisecondFrames) {
    Player()->Play("Fast", false);  // 2 ms over 5 frames
    // 2 / 5 is 0 in whole numbers. The sequence keeps that 0, but the player raises its own copy
    // to 1, so 3 ms moves on three frames.
    EXPECT_EQ(instance.currentSequence->msPerFrame, 0u);
    EXPECT_EQ(instance.msPerFrame, 1u);
    Step(3);
    EXPECT_EQ(instance.frame, 3u);
}

TEST_F(AnimationTest, UnboundPlayerDoesNothing) {
    // A separate player that was never given a set, unlike the fixture's. Play, Queue and Update
    // must all leave it untouched, and the queue must not store names for later.
    AnimationInstance unbound;
    unbound.Play("Idle", false);
    unbound.Queue("Idle");
    gFrameTimeMs = 100;
    unbound.Update();
    EXPECT_EQ(unbound.currentSequence, nullptr);
    EXPECT_TRUE(unbound.queue.empty());
    unbound.SetAnimation("NoSuchSet");  // and no fallback set either
    EXPECT_EQ(unbound.animation, nullptr);
}

TEST_F(AnimationTest, UnknownSetBindsTheFallbackSet) {
    LoadSet("Fallback 1 Default 1 400 2 32 32 2 1 Assets/Art/other.png", "fallback.txt");
    // Entry 0 is the set just loaded, the first in this test. Binding it also starts its default
    // sequence, so currentSequence is set before any Play.
    gAnimationManager.names[kDefaultResource] = 0;
    instance.SetAnimation("NoSuchSet");
    ASSERT_NE(instance.currentSequence, nullptr);
    EXPECT_EQ(instance.currentSequence->name, "Default");
    instance.Play("Poop", false);  // a set without it plays its first sequence
    EXPECT_EQ(instance.currentSequence->name, "Default");
}

}  // namespace
