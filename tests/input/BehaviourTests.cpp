/*
 * Calls the input behaviours directly and then through pad buttons, checking what they change in
 * the engine, the player and the playing level, and which events reach the sound kit. The fixture
 * installs a manual clock, a playing level and an audio manager, then records sound calls, so a
 * test sees only what it caused itself. Direct tests set the engine's fields, call a behaviour and
 * read the fields back. Pad tests go through the input manager instead, which looks behaviours up
 * by name in its map and runs them during a frame.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "gameplay/Player.h"
#include "gameplay/Playing.h"
#include "input/Behaviours.h"
#include "platform/Clock.h"
#include "platform/soundkit/SoundKitTesting.h"
#include "tests/input/InputFixture.h"
#include "tests/input/VirtualPad.h"

namespace {

using input_test::Calls;
using input_test::InputFixture;

// What the sound kit was asked to post.
std::vector<std::string> Posted() {
    std::vector<std::string> posts;
    for (const std::string& call : soundkit::testing::Calls()) {
        // A match at position 0 means the call starts with the prefix, so other recorded calls are
        // dropped and the posts stay in call order.
        if (call.rfind("PostEvent ", 0) == 0) {
            posts.push_back(call);
        }
    }
    return posts;
}

class BehaviourTest : public InputFixture {
protected:
    void SetUp() override {
        // The manual clock goes in before the level is built, so time read from here on starts at
        // 1000 ms and moves only when a test advances it.
        platform::SetClockSource(&clock);
        clock.ms = 1000;
        test.SetLevel(LevelIndex::Playing, new Vyk::Core::Playing("playing"));
        InputFixture::SetUp();
        test.engine.audio = new AudioManager();
        // Both logs are emptied last, so calls made during set-up do not count in a test.
        Calls().clear();
        soundkit::testing::ClearCalls();
        soundkit::testing::RecordCalls(true);
    }
    void TearDown() override {
        soundkit::testing::RecordCalls(false);
        soundkit::testing::ClearCalls();
        InputFixture::TearDown();
    }
    // The platform holds a pointer to the clock member. This body runs before members are
    // destroyed, so the pointer is dropped while the clock still exists.
    ~BehaviourTest() override { platform::SetClockSource(nullptr); }

    Engine& engine() { return test.engine; }
    Vyk::Core::Playing& playing() {
        // The cast is unchecked; it holds because SetUp put a Playing in this slot.
        return *static_cast<Vyk::Core::Playing*>(engine().levels[LevelIndex::Playing]);
    }
    void Toggle() {
        std::string none;
        behaviours::TogglePause(nullptr, none);
    }

    platform::ManualClock clock;
};

TEST_F(BehaviourTest, RegistryHoldsTheFiveBehaviours) {
    const std::pair<const char*, Behaviour> expected[] = {
        {"MovePlayer", behaviours::MovePlayer},   {"Shoot", behaviours::Shoot},
        {"TogglePause", behaviours::TogglePause}, {"Bypass", behaviours::Bypass},
        {"LockItems", behaviours::LockItems},
    };
    Engine fresh;  // the constructor registers them
    // The size is checked before the lookups, because indexing the map with a missing name would
    // add an empty entry and change the count.
    EXPECT_EQ(fresh.behaviours.size(), 5u);
    for (auto [name, function] : expected) {
        EXPECT_EQ(fresh.behaviours[name], function) << name;
    }
}

TEST_F(BehaviourTest, ShootGate) {
    struct Case {
        const char* data;
        int gameState;
        float hp;
        int beat, beatCopy;
        bool fires;
        int volleyBeat = -1;  // the beat whose volley was already asked for
    };
    // The first row fires, and the others vary its conditions: the exact text, the running state,
    // hp above 0, a beat unlike the player's copy and unlike volleyBeat. The default volleyBeat of
    // -1 matches no beat here.
    const Case cases[] = {
        {"PRIMARY", GameState::Running, 100, 1, 0, true},
        {"primary", GameState::Running, 100, 1, 0, false},
        {"PRIMARY ", GameState::Running, 100, 1, 0, false},
        {"", GameState::Running, 100, 1, 0, false},
        {"PRIMARY", GameState::Paused, 100, 1, 0, false},
        {"PRIMARY", GameState::GameOver, 100, 1, 0, false},
        {"PRIMARY", GameState::Running, 0, 1, 0, false},
        {"PRIMARY", GameState::Running, -5, 1, 0, false},
        {"PRIMARY", GameState::Running, 0.01f, 1, 0, true},
        {"PRIMARY", GameState::Running, 100, 3, 3, false},
        {"PRIMARY", GameState::Running, 100, 0, 5, true},  // any change of beat counts
        // The pad's trigger already took this beat's volley.
        {"PRIMARY", GameState::Running, 100, 1, 0, false, 1},
        {"PRIMARY", GameState::Running, 100, 2, 0, true, 1},
    };
    auto* player = new Vyk::Player();
    engine().player = player;
    for (const Case& c : cases) {
        engine().gameState = c.gameState;
        player->hp = c.hp;
        player->beatCopy = c.beatCopy;
        engine().audio->beatCount = c.beat;
        player->volleyBeat = c.volleyBeat;
        // Shoot clears this flag when it fires, so setting it first makes a shot visible. With
        // beat 3 and copy 3 it stays true, which reads as no shot.
        player->firedThisBeat = true;  // cleared just before the shot
        std::string data = c.data;
        behaviours::Shoot(nullptr, data);
        EXPECT_EQ(!player->firedThisBeat, c.fires)
            << "'" << c.data << "' state " << c.gameState << " hp " << c.hp << " beat " << c.beat
            << "/" << c.beatCopy;
    }
    delete player;
    // Deleting the player must also clear the engine's pointer, since the calls below rely on
    // finding null there.
    EXPECT_EQ(engine().player, nullptr);
    std::string data = "PRIMARY";
    engine().gameState = GameState::Running;
    behaviours::Shoot(nullptr, data);  // no player: nothing
    behaviours::MovePlayer(nullptr, data);
}

TEST_F(BehaviourTest, TogglePausePausesAndResumesWithTheCooldown) {
    engine().currentLevel = LevelIndex::Playing;
    engine().gameState = GameState::Running;
    // 30 is enough for a toggle and 29, tried below, is not. An accepted toggle sets the count
    // back to 0, so an immediate second one is refused.
    engine().pauseCooldown = 30;
    Toggle();
    EXPECT_EQ(engine().gameState, GameState::Paused);
    EXPECT_EQ(engine().pauseCooldown, 0);
    EXPECT_EQ(playing().levelClock.paused, 1);
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0], "PostEvent 0xA89F763A 100");  // EventPause on "GameMusic"

    // Within the cooldown a second toggle does nothing.
    Toggle();
    engine().pauseCooldown = 29;
    Toggle();
    EXPECT_EQ(engine().gameState, GameState::Paused);
    EXPECT_EQ(Posted().size(), 1u);

    // The paused span is left out of the level clock.
    playing().levelClock.Restart();
    playing().levelClock.Pause();
    clock.Advance(5000);
    engine().pauseCooldown = 30;
    Toggle();
    EXPECT_EQ(engine().gameState, GameState::Running);
    EXPECT_EQ(engine().pauseCooldown, 0);
    EXPECT_EQ(playing().levelClock.paused, 0);
    EXPECT_EQ(playing().levelClock.Elapsed(), 0);
    ASSERT_EQ(Posted().size(), 2u);
    EXPECT_EQ(Posted()[1], "PostEvent 0x65631B16 100");  // EventResume
}

TEST_F(BehaviourTest, TogglePauseResumingAfterTheLastWaveAnnouncesTheNext) {
    engine().currentLevel = LevelIndex::Playing;
    for (int wave : {WaveState::Won, WaveState::Spawning, WaveState::Banner}) {
        // State and cooldown are set again for each wave, because the accepted toggle leaves the
        // game running and the cooldown at 0.
        engine().gameState = GameState::Paused;
        engine().pauseCooldown = 30;
        playing().waveManager.state = wave;
        Toggle();
        EXPECT_EQ(engine().gameState, GameState::Running);
        EXPECT_EQ(playing().waveManager.state,
                  wave == WaveState::Won ? WaveState::WaveCleared : wave);
    }
}

TEST_F(BehaviourTest, TogglePauseDoesNothingInGameOverOrOutsideThePlayingLevel) {
    // Set once for all the toggles here: a refused toggle must not use up the cooldown, so it is
    // still 30 at the end.
    engine().pauseCooldown = 30;
    engine().currentLevel = LevelIndex::Playing;
    engine().gameState = GameState::GameOver;
    Toggle();
    EXPECT_EQ(engine().gameState, GameState::GameOver);
    for (int level : {LevelIndex::Intro, LevelIndex::Menu}) {
        engine().currentLevel = level;
        engine().gameState = GameState::Running;
        Toggle();
        EXPECT_EQ(engine().gameState, GameState::Running) << level;
        EXPECT_EQ(playing().levelClock.paused, 0);
    }
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(engine().pauseCooldown, 30);
}

TEST_F(BehaviourTest, BypassAsksToSkipTheIntro) {
    ASSERT_EQ(engine().skipIntro, 0);
    std::string none;
    behaviours::Bypass(nullptr, none);
    EXPECT_EQ(engine().skipIntro, 1);
    behaviours::LockItems(nullptr, none);  // does nothing
}

// START and A on the first pad, through the input manager.
class PadButtons : public BehaviourTest {
protected:
    void Press(SDL_GameControllerButton button) {
        device.Button(button, true);
        Frame({});
        device.Button(button, false);
        // The frame after the release lets the manager see the button up, so the next Press counts
        // as a new one and not as a held button.
        Frame({});
    }
    input_test::VirtualPad device;
};

TEST_F(PadButtons, StartAndAFireOnlyInThePlayingLevel) {
    // The recorders log "A" for TogglePause and "B" for LockItems, so the log shows which button
    // reached which name.
    manager->behaviours["TogglePause"] = input_test::RecordA;
    manager->behaviours["LockItems"] = input_test::RecordB;
    engine().currentLevel = LevelIndex::Menu;
    Press(SDL_CONTROLLER_BUTTON_START);
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Calls().empty());

    engine().currentLevel = LevelIndex::Playing;
    device.Button(SDL_CONTROLLER_BUTTON_START, true);
    device.Button(SDL_CONTROLLER_BUTTON_A, true);
    // Repeating while held would log ten calls over five frames; two are expected.
    for (int frame = 0; frame < 5; ++frame) {
        Frame({});  // held: one press each
    }
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].behaviour, "A");  // START first, then A
    EXPECT_EQ(Calls()[0].owner, nullptr);
    EXPECT_EQ(Calls()[0].data, "");
    EXPECT_EQ(Calls()[1].behaviour, "B");
}

TEST_F(PadButtons, OnlyBehavioursTheLevelHoldsAreCalled) {
    engine().currentLevel = LevelIndex::Playing;
    // Two ways of lacking a behaviour are covered: LockItems is present but null, TogglePause has
    // no entry. The count below also shows that looking a name up does not insert it.
    manager->behaviours["LockItems"] = nullptr;
    Press(SDL_CONTROLLER_BUTTON_START);
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(engine().gameState, GameState::Running);
    EXPECT_EQ(manager->behaviours.count("TogglePause"), 0u);

    // With the real behaviour in the map, START pauses the game.
    manager->behaviours["TogglePause"] = behaviours::TogglePause;
    engine().pauseCooldown = 30;
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(engine().gameState, GameState::Paused);
    // One post for the whole press: the release frame does not toggle again.
    EXPECT_EQ(Posted().size(), 1u);
}

}  // namespace
