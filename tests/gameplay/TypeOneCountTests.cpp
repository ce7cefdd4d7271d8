// The type-1 row's live count follows the type-1 enemies that are live or
// waiting to enter: through splits, a splitter's end, minion deaths and the
// end of a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/Transform.h"
#include "graphics/AnimationInstance.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

enum class Step {
    Glide,             // beat 0 of the splitter's cycle: it picks where to glide
    SplitWithRoom,     // beat 8 with 146 alive, the splitter among them
    SplitInFullArena,  // beat 8 with 147 alive
    SplitterDies,      // the Playing level removes the dead splitter
    MinionsEnter,      // a running frame lets the pending minions in
    MinionDies,        // one live minion is killed and removed
    AllMinionsDie,     // every live minion is killed and removed
    NewCounts,         // the counts start again, as a new game's reset does
    Shutdown,          // the game ends with whatever is still waiting
};

const char* Name(Step step) {
    switch (step) {
        case Step::Glide:
            return "glide";
        case Step::SplitWithRoom:
            return "split with room";
        case Step::SplitInFullArena:
            return "split at 147 alive";
        case Step::SplitterDies:
            return "the splitter dies";
        case Step::MinionsEnter:
            return "minions enter";
        case Step::MinionDies:
            return "a minion dies";
        case Step::AllMinionsDie:
            return "every minion dies";
        case Step::NewCounts:
            return "counts start again";
        case Step::Shutdown:
            return "shutdown";
    }
    return "?";
}

struct Expect {
    Step step;
    int alive;      // the type-1 row after the step
    int remaining;  // and its spawns left
    size_t pending;
};

struct CountSequence {
    const char* name;
    std::vector<Expect> steps;
};
void PrintTo(const CountSequence& s, std::ostream* out) {
    *out << s.name;
}

class TypeOneCount : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        StartGame();
        playing().waveManager.state = WaveState::Won;  // no waves in the way
        PlacePlayer(100, 700);
        splitter_ = SpawnEnemy(4, 500, 300);
        Animate(splitter_, 5000);  // past its appearing
        beat_ = 16;
    }

    EnemyTypeEntry& Row() { return playing().waveManager.types[1]; }

    void Run(Step step) {
        switch (step) {
            case Step::Glide:
                SetBeat(beat_);
                splitter_->UpdateAI(4, 0);
                break;
            case Step::SplitWithRoom:
            case Step::SplitInFullArena: {
                // Fillers count nowhere: only the list's length matters here.
                const size_t alive = step == Step::SplitWithRoom ? 146 : 147;
                std::vector<Vyk::Object::GameObject*> fillers;
                while (engine().enemies.size() < alive) {
                    fillers.push_back(SpawnEnemy(3, 900, 100));
                }
                SetBeat(beat_ + 8);
                splitter_->UpdateAI(4, 0);
                for (Vyk::Object::GameObject* filler : fillers) {
                    std::erase(engine().enemies, filler);
                    delete filler;
                }
                beat_ += 16;
                break;
            }
            case Step::SplitterDies:
                // Without its animation player a dead enemy goes at once.
                delete Graphics(splitter_)->animation;
                Graphics(splitter_)->animation = nullptr;
                splitter_->hp = 0;
                playing().Update();
                ASSERT_EQ(std::count(engine().enemies.begin(), engine().enemies.end(), splitter_),
                          0);
                splitter_ = nullptr;
                break;
            case Step::MinionsEnter:
                playing().Update();
                break;
            case Step::MinionDies:
            case Step::AllMinionsDie: {
                std::vector<Vyk::Enemy*> minions;
                for (Vyk::Object::GameObject* o : engine().enemies) {
                    auto* enemy = static_cast<Vyk::Enemy*>(o);
                    if (enemy->GetType() == 1 && enemy->GetHP() > 0) {
                        minions.push_back(enemy);
                    }
                }
                ASSERT_FALSE(minions.empty()) << "no live minion to kill";
                if (step == Step::MinionDies) {
                    minions.resize(1);
                }
                for (Vyk::Enemy* minion : minions) {
                    minion->hp = 0;
                }
                playing().Update();  // their deaths start
                for (Vyk::Enemy* minion : minions) {
                    Animate(minion, 5000);
                }
                playing().Update();  // and, run out, they are removed
                for (Vyk::Enemy* minion : minions) {
                    ASSERT_EQ(std::count(engine().enemies.begin(), engine().enemies.end(), minion),
                              0);
                }
                break;
            }
            case Step::NewCounts:
                playing().waveManager.Reset();
                break;
            case Step::Shutdown:
                LeavePlaying();
                splitter_ = nullptr;
                break;
        }
    }

    Vyk::Enemy* splitter_ = nullptr;
    int beat_ = 16;
};

using S = Step;
const CountSequence kSequences[] = {
    {"a split with room, then its minions die",
     {{S::Glide, 0, 500, 0},
      {S::SplitWithRoom, 4, 496, 4},
      {S::MinionsEnter, 4, 496, 0},
      {S::MinionDies, 3, 496, 0},
      {S::MinionDies, 2, 496, 0},
      {S::MinionDies, 1, 496, 0},
      {S::MinionDies, 0, 496, 0}}},
    {"three splits, each one's minions killed, leave nothing behind",
     {{S::Glide, 0, 500, 0},
      {S::SplitWithRoom, 4, 496, 4},
      {S::MinionsEnter, 4, 496, 0},
      {S::AllMinionsDie, 0, 496, 0},
      {S::Glide, 0, 496, 0},
      {S::SplitWithRoom, 4, 492, 4},
      {S::MinionsEnter, 4, 492, 0},
      {S::AllMinionsDie, 0, 492, 0},
      {S::Glide, 0, 492, 0},
      {S::SplitWithRoom, 4, 488, 4},
      {S::MinionsEnter, 4, 488, 0},
      {S::AllMinionsDie, 0, 488, 0}}},
    {"a split at 147 alive makes no minion and leaves the row as it was",
     {{S::Glide, 0, 500, 0}, {S::SplitInFullArena, 0, 500, 0}}},
    {"a splitter's end counts its four minions as they are queued",
     {{S::SplitterDies, 4, 500, 4},
      {S::MinionsEnter, 4, 500, 0},
      {S::MinionDies, 3, 500, 0},
      {S::MinionDies, 2, 500, 0},
      {S::MinionDies, 1, 500, 0},
      {S::MinionDies, 0, 500, 0}}},
    {"a split, then the splitter's end",
     {{S::Glide, 0, 500, 0},
      {S::SplitWithRoom, 4, 496, 4},
      {S::SplitterDies, 8, 496, 4},  // the split's minions entered in that frame
      {S::MinionsEnter, 8, 496, 0},
      {S::MinionDies, 7, 496, 0}}},
    {"a minion that outlives its count takes it no lower than 0",
     {{S::SplitterDies, 4, 500, 4},
      {S::MinionsEnter, 4, 500, 0},
      {S::NewCounts, 0, 500, 0},
      {S::MinionDies, 0, 500, 0}}},
    {"the end of a game with minions waiting leaves none behind",
     {{S::Glide, 0, 500, 0}, {S::SplitWithRoom, 4, 496, 4}, {S::Shutdown, 0, 500, 0}}},
};

class TypeOneCountSequence : public TypeOneCount,
                             public ::testing::WithParamInterface<CountSequence> {};

TEST_P(TypeOneCountSequence, TheRowFollowsTheLiveAndPendingTypeOneEnemies) {
    const CountSequence& sequence = GetParam();
    SCOPED_TRACE(sequence.name);
    for (size_t i = 0; i < sequence.steps.size(); ++i) {
        const Expect& e = sequence.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i + 1 << ": " << Name(e.step));
        Run(e.step);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Row().alive, e.alive) << "type-1 live count";
        EXPECT_EQ(Row().remaining, e.remaining) << "type-1 spawns left";
        EXPECT_EQ(playing().pendingSpawns.size(), e.pending) << "minions waiting";
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, TypeOneCountSequence, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<CountSequence>& info) {
                             return "Sequence" + std::to_string(info.index);
                         });

// A game played by the rules for thirteen waves and more, the arena kept by
// hand: every frame the beat moves on, the animations advance as the draw
// would advance them, the player is healed and enemies are killed once they
// have been around a while (splitters long enough to split).
class SimulatedGame : public gameplay_test::GameplayTest {
protected:
    int TypeOneLiveAndPending() {
        int n = static_cast<int>(playing().pendingSpawns.size());  // minions are all type 1
        for (Vyk::Object::GameObject* o : engine().enemies) {
            n += static_cast<Vyk::Enemy*>(o)->GetType() == 1;
        }
        return n;
    }
};

TEST_F(SimulatedGame, TheTypeOneCountFollowsItsEnemiesEveryFramePastWaveTwelve) {
    constexpr int kFrameMs = 50;
    constexpr int kFramesBeforeKill = 15;
    constexpr int kFramesBeforeSplitterKill = 60;  // past one sixteen-beat cycle
    constexpr int kMostFrames = 40000;             // ends the loop if the game stalls
    StartGame();
    WaveManager& waves = playing().waveManager;
    std::map<Vyk::Object::GameObject*, int> age;
    int splits = 0, splitterEnds = 0;
    int frame = 0;
    for (; frame < kMostFrames && waves.wave < 14; ++frame) {
        clock.Advance(kFrameMs);
        SetBeat(frame, frame / 4);
        player().hp = 100;
        player().damageTaken = 0;
        const std::set<Vyk::Object::GameObject*> splittersBefore = [&] {
            std::set<Vyk::Object::GameObject*> s;
            for (Vyk::Object::GameObject* o : engine().enemies) {
                if (static_cast<Vyk::Enemy*>(o)->GetType() == 4) {
                    s.insert(o);
                }
            }
            return s;
        }();
        const size_t pendingBefore = playing().pendingSpawns.size();
        playing().Update();

        ASSERT_EQ(waves.types[1].alive, TypeOneLiveAndPending())
            << "the type-1 row against its live and pending enemies, frame " << frame << ", wave "
            << waves.wave;

        // What the frame did with the splitters.
        int ended = 0;
        for (Vyk::Object::GameObject* s : splittersBefore) {
            ended += std::count(engine().enemies.begin(), engine().enemies.end(), s) == 0;
        }
        splitterEnds += ended;
        if (ended == 0 && playing().pendingSpawns.size() > pendingBefore) {
            ++splits;
        }

        // The draw's part, and the kills.
        std::map<Vyk::Object::GameObject*, int> older;
        for (Vyk::Object::GameObject* o : engine().enemies) {
            auto* enemy = static_cast<Vyk::Enemy*>(o);
            Animate(enemy, kFrameMs);
            const int a = older[o] = age[o] + 1;
            const int limit = enemy->GetType() == 4 ? kFramesBeforeSplitterKill : kFramesBeforeKill;
            if (a > limit && enemy->GetHP() > 0) {
                enemy->damageTaken = 100000;
            }
        }
        age.swap(older);
        Animate(engine().player, kFrameMs);
    }
    EXPECT_GE(waves.wave, 14) << "the game stalled at frame " << frame;
    EXPECT_GT(splits, 0) << "no splitter split with room";
    EXPECT_GT(splitterEnds, 0) << "no splitter died";
}

}  // namespace
