// The Playing level: a game's start, its frames, deaths, game over and end.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "core/ObjectRegistry.h"
#include "core/Transform.h"
#include "gameplay/HealthBar.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "input/InputManager.h"
#include "network/NetworkHost.h"
#include "network/NetworkManager.h"
#include "platform/soundkit/SoundKitTesting.h"
#include "tests/gameplay/GameplayFixture.h"
#include "tests/network/NetTestSupport.h"

namespace {

using gameplay_test::Post;
using gameplay_test::State;

// The tests in this fixture call playing().Update() themselves, so each call is one frame of the
// level alone, without the input stage. Time moves only when a test advances the clock, and
// animations are pushed on by hand with Animate.
class PlayingLevel : public gameplay_test::GameplayTest {
protected:
    // Returns a reference to the graphics manager's own list, in draw order. It changes as the
    // level adds and removes components, so anything needed after LeavePlaying has to be copied
    // out first.
    std::vector<Vyk::Graphics::GraphicsComponent*>& DrawList() {
        return playing().graphicsManager->components;
    }
    // Maps the draw list to the objects that own its entries, so a test can compare the whole
    // order by pointer.
    std::vector<Vyk::Object::GameObject*> DrawOwners() {
        std::vector<Vyk::Object::GameObject*> owners;
        for (auto* g : DrawList()) {
            owners.push_back(g->owner);
        }
        return owners;
    }
    // Kills the player and lets its death animation run out.
    void PlayerDies() {
        // The health is set directly rather than through damage; the death itself starts only when
        // the player's step sees it in the Update below.
        player().hp = 0;
        clock.Advance(20);
        playing().Update();  // the player's step plays "Death"
        // A failed ASSERT in a helper returns from the helper only, so the calling test would
        // carry on from here.
        ASSERT_EQ(Sequence(engine().player), "Death");
        ASSERT_EQ(engine().gameState, GameState::Running);
        // Only the animation is finished here. The game over follows in the next Update, which is
        // left to the caller so that it can choose the moment.
        Animate(engine().player, 5000);
    }
};

// Runs a single-player start and a network host start in turn, since the frame texture, the
// frame's centre and the second health bar differ between them while the rest of the HUD must not.
TEST_F(PlayingLevel, InitStartsTheMusicAndBuildsTheHudBehindEverything) {
    struct Case {
        bool network;
        int width, height;
        const char* frame;
    };
    for (Case c :
         {Case{false, 1024, 768, "HUD.png"}, Case{true, 1920, 1080, "HUD-Multiplayer.jpg"}}) {
        SCOPED_TRACE(c.frame);
        // Mode and resolution are set before StartGame because the level builds its HUD there.
        if (c.network) {
            engine().network = new NetworkManager();
            engine().network->mode = NetworkMode::Host;
        }
        engine().window->resolutionWidth = c.width;
        engine().window->resolutionHeight = c.height;
        ClearSounds();
        StartGame();
        Vyk::Core::Playing& p = playing();
        EXPECT_EQ(engine().nextLevel, LevelIndex::Playing);
        // Comparing the whole list also fixes the order, music state first and then the start
        // event, and rules out any further sound call during the start.
        EXPECT_EQ(Sounds(), (std::vector<std::string>{State(MusicStateGroup, MusicStatePlaying),
                                                      Post(EventMusicStart, 100)}));
        EXPECT_EQ(Sequence(engine().player), "Poop");

        // The frame, made last, swapped to the front; the player to the back.
        std::vector<Vyk::Object::GameObject*> order = {
            p.hudFrame, p.cursor, p.gameOverOverlay, p.powerUpIcon, engine().player, p.healthBar};
        if (c.network) {
            ASSERT_NE(p.remoteHealthBar, nullptr);
            order.push_back(p.remoteHealthBar);
        } else {
            EXPECT_EQ(p.remoteHealthBar, nullptr);
        }
        // The second health bar, when there is one, comes last in the list; the rest of the order
        // is the same in both modes.
        EXPECT_EQ(DrawOwners(), order);

        struct Hud {
            Vyk::Object::GameObject* object;
            const char* texture;
            float x, y, halfWidth, halfHeight;
        };
        // The overlay and the icon keep fixed positions at either resolution. Only the frame
        // follows the window: its centre is (512, 384) at 1024x768 and (960, 540) at 1920x1080,
        // while its half extents stay the same.
        const Hud huds[] = {
            {p.gameOverOverlay, "Alpha.png", 512, 384, 540, 390},
            {p.powerUpIcon, "icon_default.png", 955, 72, 30, 30},
            {p.hudFrame, c.frame, c.width / 2.0f, c.height / 2.0f, 517, 387.25f},
        };
        for (const Hud& h : huds) {
            SCOPED_TRACE(h.texture);
            EXPECT_EQ(Graphics(h.object)->textureName, h.texture);
            const Vyk::Object::Transform* t = h.object->GetTransform();
            EXPECT_EQ(t->xPosition, h.x);
            EXPECT_EQ(t->yPosition, h.y);
            EXPECT_EQ(t->xScale, h.halfWidth);
            EXPECT_EQ(t->yScale, h.halfHeight);
            EXPECT_EQ(h.object->live, 1);
            // An id other than -1 together with a registry entry leading back to the same object
            // shows that it was registered under its own id.
            EXPECT_NE(h.object->id, -1);
            EXPECT_EQ(engine().registry->objects.at(h.object->id), h.object);
            EXPECT_EQ(h.object->type, ObjectType::None);  // no collision rule or class matches
        }
        EXPECT_EQ(p.cursor->GetTransform()->xScale, 18.0f);
        EXPECT_EQ(p.cursor->GetTransform()->yScale, 18.0f);
        EXPECT_EQ(Graphics(p.healthBar)->textureName, "HUD_leaves_16.png");
        EXPECT_EQ(p.waveManager.state, WaveState::WaveCleared);
        EXPECT_EQ(p.waveManager.wave, 0);
        EXPECT_EQ(p.levelClock.Elapsed(), 0);
        // The level is shut down while the network manager still exists. Clearing the pointer
        // afterwards keeps later code from reaching a deleted object; in the single-player pass it
        // is null already and the delete does nothing.
        LeavePlaying();
        delete engine().network;
        engine().network = nullptr;
    }
}

// Each case spoils a different part of the content. The outcome must be the same: the menu is
// next, one line is reported, no HUD object is left set and no sound is made.
TEST_F(PlayingLevel, AGameThatCannotStartGoesBackToTheMenu) {
    struct Case {
        const char* name;
        const char* file;
        const char* contents;
    };
    const Case cases[] = {
        {"no player", "Assets/Levels/initplaying.xml", "<level><object/></level>"},
        {"a player without animation", "Assets/Objects/player.xml",
         "<Player><transform/><physics mass=\"1\"/><graphics texture=\"x.png\"/></Player>"},
        {"no item archetype", "Assets/Levels/loadplaying.xml",
         "<level><physics/><input/><graphics/><object><archetype file=\"player\"/>"
         "<archetype file=\"enemy\"/><archetype file=\"mouse\"/><archetype file=\"healthbar\"/>"
         "</object></level>"},
        {"an enemy archetype of another class", "Assets/Objects/enemy.xml", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies undo the files overwritten by the case before, so each pass has a single
        // cause of failure.
        content.CopyFromRepository("Assets/Levels");
        content.CopyFromRepository("Assets/Objects");
        // Null contents mark the one case that needs two files written instead of one.
        if (c.contents) {
            content.Write(c.file, c.contents);
        } else {
            // The wall's file under the enemy's name: a plain object, not an enemy.
            content.Write("Assets/Levels/loadplaying.xml",
                          "<level><physics/><input/><graphics/><object>"
                          "<archetype file=\"player\"/><archetype file=\"item\"/>"
                          "<archetype file=\"mouse\"/><archetype file=\"healthbar\"/>"
                          "<archetype file=\"Enemy\"/></object></level>");
            content.Write("Assets/Objects/Enemy.xml", "<Enemy><transform/></Enemy>");
        }
        ClearSounds();
        testing::internal::CaptureStderr();
        StartGame();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(engine().nextLevel, LevelIndex::Menu);
        // One newline means the failure is reported exactly once, not again by each stage that
        // notices it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(playing().cursor, nullptr);
        EXPECT_EQ(playing().hudFrame, nullptr);
        EXPECT_EQ(playing().healthBar, nullptr);
        EXPECT_TRUE(Sounds().empty());  // no music started
        LeavePlaying();                 // the main loop still shuts the level down
        EXPECT_EQ(engine().enemies.size(), 0u);
        // The failed start left Menu here. Putting Playing back means the check in the next pass
        // can succeed only through that pass's own failure.
        engine().nextLevel = LevelIndex::Playing;
    }
}

// Checks the effects of one Update together: beat copy, minion entry, enemy step, cue re-arming,
// health bar and physics step.
TEST_F(PlayingLevel, ARunningFrameGoesFromTheBeatToThePhysicsStep) {
    StartGame();
    playing().waveManager.state = WaveState::Won;  // no waves in the way
    SetBeat(1);
    PlacePlayer(100, 700);
    // A minion waiting to enter: it joins, is ticked and then moved in the
    // same frame.
    playing().SpawnMinion(600, 300, 90);
    auto* minion = static_cast<Vyk::Enemy*>(playing().pendingSpawns[0]);
    // Byte 0 is cleared along with the four that the frame re-arms, to show that it is left alone:
    // the result expected below begins with 0.
    for (int byte : {0, 2, 3, 4, 6}) {
        engine().audio->cueArmed[static_cast<size_t>(byte)] = 0;
    }
    player().hp = 40;
    // A hit flag left on a live enemy is cleared by its step.
    Vyk::Enemy* struck = SpawnEnemy(3, 900, 100);
    Physics(struck)->hit = true;
    playing().Update();
    EXPECT_FALSE(Physics(struck)->hit) << "the enemy step clears each enemy's hit flag";
    EXPECT_EQ(player().beatCopy, 1);
    EXPECT_TRUE(playing().pendingSpawns.empty());
    ASSERT_EQ(engine().enemies.size(), 2u);
    EXPECT_FALSE(Physics(minion)->immune);  // its behaviour took over
    // The velocity read after the frame is the one the physics step used. One step puts the minion
    // at 600 + vx; a second would put it at 600 + 2 * vx.
    const float vx = Physics(minion)->xVelocity, vy = Physics(minion)->yVelocity;
    EXPECT_NE(vx, 1.0f);
    EXPECT_NEAR(minion->GetTransform()->xPosition, 600 + vx, 1e-4);  // moved once
    EXPECT_NEAR(minion->GetTransform()->yPosition, 300 + vy, 1e-4);
    // Cues 2, 3, 4 and 6 re-armed; the type-1 cue is its own (bytes 1 and 5,
    // never cleared here, stay as they were).
    const auto& cues = engine().audio->cueArmed;
    EXPECT_EQ(std::vector<int>(cues.begin(), cues.end()), (std::vector<int>{0, 1, 1, 1, 1, 1, 1}));
    // The health of 40 set before the frame corresponds to image 7.
    EXPECT_EQ(Graphics(playing().healthBar)->textureName, "HUD_leaves_7.png");
}

// The limit is tested for the waiting group, not for each minion. With 150 enemies all 8 wait;
// with 149 all 8 enter, giving 149 + 8 = 157, so the list may grow past 150.
TEST_F(PlayingLevel, MinionsWaitWhileTheArenaIsFullThenEnterTogether) {
    StartGame();
    playing().waveManager.state = WaveState::Won;
    for (int i = 0; i < 150; ++i) {
        SpawnEnemy(3, 900, 700);
    }
    for (int i = 0; i < 8; ++i) {
        playing().SpawnMinion(600, 300, 0);
    }
    playing().Update();
    EXPECT_EQ(playing().pendingSpawns.size(), 8u);
    // The list holds plain pointers, so an enemy taken out by hand must be deleted as well as
    // popped.
    delete engine().enemies.back();
    engine().enemies.pop_back();
    playing().Update();
    EXPECT_TRUE(playing().pendingSpawns.empty());
    EXPECT_EQ(engine().enemies.size(), 157u);
}

// Death takes two stages. The frame that finds no health left starts the animation, and a later
// frame that finds the animation finished removes the enemy, adds the score and rolls for a drop.
TEST_F(PlayingLevel, ADeadEnemyPlaysItsDeathThenScoresAndMayDropAnItem) {
    StartGame();
    playing().waveManager.state = WaveState::Won;
    // Straight above it, with its back to it: its last tick turns it nowhere.
    PlacePlayer(600, 700);
    Vyk::Enemy* enemy = SpawnEnemy(1, 600, 300);
    Animate(enemy, 1000);
    // A type-1 enemy starts with 25 health, so 30 damage leaves the -5 checked below: health is
    // not clamped at zero.
    enemy->damageTaken = 30;
    const int before = player().score;
    playing().Update();
    // Dying: immune, still, turned a quarter, in place until the animation ends.
    EXPECT_EQ(enemy->GetHP(), -5.0f);
    EXPECT_EQ(Sequence(enemy), "Death");
    EXPECT_TRUE(Physics(enemy)->immune);
    EXPECT_EQ(enemy->GetTransform()->rotation, -90.0f);
    EXPECT_EQ(Physics(enemy)->xVelocity, 0.0f);
    ASSERT_EQ(engine().enemies.size(), 1u);
    // The score is still unchanged, because the kill counts only when the enemy is removed.
    EXPECT_EQ(player().score, before);
    // Another frame with the death animation still running. If the quarter turn were applied in
    // each dying frame, the rotation would now be -180.
    playing().Update();
    EXPECT_EQ(enemy->GetTransform()->rotation, -90.0f);  // turned once

    Animate(enemy, 1000);
    ScriptRandom({1, 2});  // the roll: 1 is at most the type-1 chance of 1; colour 2
    playing().Update();
    EXPECT_TRUE(engine().enemies.empty());
    EXPECT_EQ(player().score, before + 100);
    ASSERT_EQ(engine().items.size(), 1u);
    auto* item = static_cast<Vyk::Item*>(engine().items[0]);
    EXPECT_EQ(item->GetType(), 2);
    EXPECT_EQ(Graphics(item)->textureName, "Power-Up_B.png");
    EXPECT_EQ(item->GetTransform()->xPosition, 600.0f);
    EXPECT_EQ(item->GetTransform()->yPosition, 300.0f);
    // The item is stamped with the level clock, which is a separate clock from the wave manager's.
    EXPECT_EQ(item->spawnTime, playing().levelClock.Elapsed());
}

// An item drops when the roll is at most the chance, so 0 against 0 drops and 1 against 0 does
// not. The scripted 199 drops at chance 100 because a hundred-sided draw brings it down to 99.
TEST_F(PlayingLevel, TheDropRollIsTheChanceAgainstAHundredSidedDraw) {
    StartGame();
    playing().waveManager.state = WaveState::Won;
    struct Case {
        int chance, roll;
        bool drops;
    };
    const Case cases[] = {{0, 0, true},   {0, 1, false},   {1, 1, true},    {1, 2, false},
                          {99, 99, true}, {50, 51, false}, {100, 199, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chance << " vs " << c.roll);
        Vyk::Enemy* enemy = SpawnEnemy(2, 600, 300);
        // The chance is read from the enemy itself, so setting it here covers values that its type
        // does not have.
        enemy->dropChance = c.chance;
        // Without an animation player a dead enemy goes at once.
        delete Graphics(enemy)->animation;
        Graphics(enemy)->animation = nullptr;
        enemy->hp = 0;
        // The second number is the item's colour and is drawn only when the roll succeeds. The
        // script is set anew for each case, so an unused number does not carry over.
        ScriptRandom({c.roll, 0});
        playing().Update();
        EXPECT_TRUE(engine().enemies.empty());
        EXPECT_EQ(engine().items.size(), c.drops ? 1u : 0u);
        // Items are deleted and the list emptied so that the next case counts only its own drop.
        for (auto* item : engine().items) {
            delete item;
        }
        engine().items.clear();
    }
}

TEST_F(PlayingLevel, AKillInNetworkModeSendsThePlayersNewTotalScore) {
    // The host's peer on an in-memory network; a probe plays the other player.
    platform::net::TestNetwork network;
    const auto hostAt = net_test::At("10.0.0.1", 8001);
    const auto otherAt = net_test::At("10.0.0.2", 8002);
    net_test::Probe other(network, otherAt);
    PeerConfig config;
    config.ownAddress = "10.0.0.1";
    config.receiveTimeoutMs = 0;
    engine().network = new NetworkManager();
    engine().network->host =
        new NetworkHost(std::make_unique<Peer>(network.Open(hostAt), config), engine().network);
    engine().network->mode = NetworkMode::Host;
    // The peer is given the probe's address before the game starts, so that messages sent during
    // play have somewhere to go.
    ASSERT_TRUE(engine().network->host->peer->SetPeerAddress(otherAt.port, "10.0.0.2"));

    StartGame();
    playing().waveManager.state = WaveState::Won;
    // A score that is not zero tells a total from an increase: the kill must send 1200 + 1000 =
    // 2200, not 1000.
    player().score = 1200;
    Vyk::Enemy* enemy = SpawnEnemy(3, 600, 300);  // worth 1000
    delete Graphics(enemy)->animation;            // without one it goes at once
    Graphics(enemy)->animation = nullptr;
    enemy->hp = 0;
    ScriptRandom({99});  // no drop
    playing().Update();
    ASSERT_TRUE(engine().enemies.empty());
    // The peer is pumped by hand so that its queued messages are on the in-memory network before
    // the probe is drained.
    ASSERT_TRUE(engine().network->host->peer->PumpOutgoing());

    std::vector<Message> scores;
    // One datagram may hold several messages, and the frame may send others too, so the messages
    // are picked out by name.
    for (std::vector<Message>& datagram : other.Drain()) {
        for (Message& m : datagram) {
            if (m.GetName() == "Score") {
                scores.push_back(m);
            }
        }
    }
    ASSERT_EQ(scores.size(), 1u) << "one \"Score\" message for one kill";
    Message& score = scores[0];
    EXPECT_EQ(score.GetKind(), MessageKind::ReliableData) << "sent as reliable";
    const uint8_t* header = score.GetBuffer();
    // The OR of the four bytes is zero only if each of them is zero, so this checks the whole id
    // whatever its byte order.
    EXPECT_EQ(header[8] | header[9] | header[10] | header[11], 0) << "id 0";
    EXPECT_EQ(score.ReadInt(), std::optional<int32_t>(2200)) << "the new total score";
    // ReadInt moves through the payload, so the second read finding nothing shows that the total
    // was the only item.
    EXPECT_EQ(score.ReadInt(), std::nullopt) << "one payload item";

    LeavePlaying();
    delete engine().network;
    engine().network = nullptr;
}

// The arena limit governs entry, not creation. The splitter is the 151st enemy; its removal brings
// the list back to 150, which is still full, so its four minions are created but stay in the
// waiting list.
TEST_F(PlayingLevel, ADeadSplitterLeavesFourMinionsEvenInAFullArena) {
    StartGame();
    playing().waveManager.state = WaveState::Won;
    for (int i = 0; i < 150; ++i) {
        SpawnEnemy(3, 900, 700);
    }
    Vyk::Enemy* splitter = SpawnEnemy(4, 400, 400);
    Animate(splitter, 1000);
    splitter->hp = 0;
    playing().Update();
    Animate(splitter, 1000);
    playing().Update();
    EXPECT_EQ(engine().enemies.size(), 150u);
    EXPECT_EQ(playing().pendingSpawns.size(), 4u);
}

// Follows the death through three phases: a running game while the animation plays, the switch to
// game over, and the four seconds of game over that end in the menu.
TEST_F(PlayingLevel, ThePlayersDeathEndsInGameOverAndTheMenuFourSecondsLater) {
    StartGame();
    playing().waveManager.state = WaveState::Won;
    Vyk::Enemy* enemy = SpawnEnemy(2, 600, 300);
    Vyk::Item* item = DropItem(0, 900, 100);
    player().hp = 0;
    clock.Advance(20);
    playing().Update();
    ASSERT_EQ(Sequence(engine().player), "Death");
    // While the death animation runs the game goes on.
    EXPECT_EQ(engine().gameState, GameState::Running);
    EXPECT_TRUE(Graphics(playing().healthBar)->IsDisabled());
    clock.Advance(20);
    playing().Update();
    EXPECT_EQ(engine().gameState, GameState::Running);

    // Until the game is over the cursor follows the mouse.
    playing().inputManager->mouseX = 300;
    playing().inputManager->mouseY = 200;
    playing().Update();
    EXPECT_EQ(playing().cursor->GetTransform()->xPosition, 300.0f);
    // The mouse counts y downwards from the top and the world counts it upwards, so 200 becomes
    // 768 - 200 = 568.
    EXPECT_EQ(playing().cursor->GetTransform()->yPosition, 768.0f - 200.0f);

    Animate(engine().player, 5000);
    clock.Advance(500);
    // Cleared just before the game over, so the list checked at the end covers everything from
    // that frame to the return to the menu.
    ClearSounds();
    playing().Update();
    EXPECT_EQ(engine().gameState, GameState::GameOver);
    // The casts give the list a single element type, since the enemy and the item are held as
    // pointers to derived classes.
    for (Vyk::Object::GameObject* o :
         {engine().player, static_cast<Vyk::Object::GameObject*>(enemy),
          static_cast<Vyk::Object::GameObject*>(item), playing().powerUpIcon, playing().cursor}) {
        EXPECT_TRUE(Graphics(o)->IsDisabled());
    }
    Vyk::Graphics::GraphicsComponent* overlay = Graphics(playing().gameOverOverlay);
    EXPECT_EQ(overlay->textureName, "UI_Game-Over.png");
    EXPECT_TRUE(overlay->fade);
    EXPECT_EQ(overlay->percent, 0.0f);
    // The level clock restarts at the game over, and the times in the table below count from this
    // point.
    EXPECT_EQ(playing().levelClock.Elapsed(), 0);

    struct Step {
        int at;  // ms since the game over
        float percent;
        int nextLevel;
    };
    // The fade takes 2000 ms and then holds: 1000 / 2000 gives 0.5, and later times stay at 1. The
    // pair 3999 and 4000 pins the return to the menu to the exact millisecond.
    const Step steps[] = {{1000, 0.5f, LevelIndex::Playing},
                          {2000, 1.0f, LevelIndex::Playing},
                          {3000, 1.0f, LevelIndex::Playing},
                          {3999, 1.0f, LevelIndex::Playing},
                          {4000, 1.0f, LevelIndex::Menu}};
    // Moving parts that a running frame would move: none moves now.
    Physics(enemy)->xVelocity = 5;
    Physics(item)->yVelocity = 5;
    const Vyk::Object::Transform* cursor = playing().cursor->GetTransform();
    const float cursorX = cursor->xPosition, cursorY = cursor->yPosition;
    int now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // The table holds absolute times, so the clock moves by the difference: 1000 three times,
        // then 999, then 1.
        clock.Advance(static_cast<uint32_t>(s.at - now));
        now = s.at;
        const float x = enemy->GetTransform()->xPosition;
        const float y = item->GetTransform()->yPosition;
        // The mouse moves at each step, so a cursor that stands still shows that its position is
        // no longer updated, not merely that its input was unchanged.
        playing().inputManager->mouseX = 700 + s.at / 10;
        playing().inputManager->mouseY = 100 + s.at / 20;
        playing().Update();
        EXPECT_FLOAT_EQ(overlay->percent, s.percent);
        EXPECT_EQ(engine().nextLevel, s.nextLevel);
        EXPECT_EQ(enemy->GetTransform()->xPosition, x) << "no physics step in game over";
        EXPECT_EQ(item->GetTransform()->yPosition, y) << "no physics step in game over";
        EXPECT_EQ(cursor->xPosition, cursorX) << "the cursor stands still in game over";
        EXPECT_EQ(cursor->yPosition, cursorY) << "the cursor stands still in game over";
    }
    // The game state is put back to Running on the way to the menu, so the next level does not
    // begin in game over.
    EXPECT_EQ(engine().gameState, GameState::Running);
    EXPECT_EQ(Sounds(), std::vector<std::string>{State(MusicStateGroup, MusicStateMenu)});
}

// The return depends on the elapsed time and not on the fade reaching its end, so it must also
// work when there is nothing to fade.
TEST_F(PlayingLevel, GameOverReturnsToTheMenuEvenWithoutAnOverlayToFade) {
    StartGame();
    playing().waveManager.state = WaveState::Won;
    PlayerDies();
    playing().Update();
    ASSERT_EQ(engine().gameState, GameState::GameOver);
    auto* overlay = Graphics(playing().gameOverOverlay);
    // The component is taken out of both the overlay's own map and the graphics manager's list, so
    // neither lookup finds it.
    playing().gameOverOverlay->components.erase("graphics");
    playing().graphicsManager->RemoveComponent(overlay);
    clock.Advance(4000);
    playing().Update();
    EXPECT_EQ(engine().nextLevel, LevelIndex::Menu);
}

// The wave clock stops when a paused frame runs, not when the state is set. The 1000 ms before
// that frame count, the 10000 ms after it do not, so it reads 1000 on resuming.
TEST_F(PlayingLevel, PausedFramesStopTheWaveClockButNotTheLevelClock) {
    StartGame();
    playing().Update();  // the first banner
    clock.Advance(1000);
    engine().gameState = GameState::Paused;
    playing().Update();
    EXPECT_EQ(playing().waveManager.clock.paused, 1);
    EXPECT_EQ(playing().levelClock.paused, 0);  // only "TogglePause" pauses it
    clock.Advance(10000);
    playing().Update();
    engine().gameState = GameState::Running;
    playing().Update();
    EXPECT_EQ(playing().waveManager.clock.Elapsed(), 1000);
    // The banner survives the pause: had the 10000 ms counted, the wave clock would stand at
    // 11000.
    EXPECT_EQ(playing().waveManager.state, WaveState::Banner);
}

// Fills every place the level keeps state in, from object lists and type counters to the beat, so
// that an empty result after shutdown means something.
TEST_F(PlayingLevel, ShutdownLeavesNothingOfTheGameBehind) {
    StartGame();
    const size_t registered = engine().registry->objects.size();
    playing().waveManager.state = WaveState::Won;
    // One enemy of each type from 1 to 5, at x from 300 to 700. The extra type-4 enemy below makes
    // two splitters, whose removal could put minions in the waiting list.
    for (int type = 1; type <= 5; ++type) {
        SpawnEnemy(type, 200.0f + 100 * type, 500);
    }
    SpawnEnemy(4, 700, 200);
    DropItem(1, 300, 300);
    playing().SpawnMinion(100, 100, 0);
    // The counter is set by hand to a value that does not match the enemies spawned, so it must be
    // reset outright and not merely counted down.
    playing().waveManager.types[3].alive = 2;
    SetBeat(37, 9);  // the music had been playing
    ClearSounds();
    LeavePlaying();
    EXPECT_TRUE(engine().enemies.empty());
    EXPECT_TRUE(engine().items.empty());
    EXPECT_TRUE(playing().pendingSpawns.empty());  // the splitters' minions too
    Vyk::Core::Playing& p = playing();
    for (auto* pointer : {p.gameOverOverlay, p.hudFrame, p.cursor, p.powerUpIcon,
                          static_cast<Vyk::Object::GameObject*>(p.healthBar),
                          static_cast<Vyk::Object::GameObject*>(p.remoteHealthBar)}) {
        EXPECT_EQ(pointer, nullptr);
    }
    // The count taken at the start appears only in the failure message, as a measure of how much
    // was registered.
    EXPECT_TRUE(engine().registry->objects.empty()) << registered;
    EXPECT_EQ(p.waveManager.types[3].alive, 0);
    // Calling back() on an empty vector is undefined, so this check has to stop the test first.
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().back(), Post(EventMusicStop, 100));
    EXPECT_EQ(engine().audio->beatCount, 0) << "the next game's beat starts from 0";
    EXPECT_EQ(engine().audio->barCount, 0) << "the next game's bar starts from 0";
}

// Plays a first game far enough to change its state, then checks that a second start gives the
// same draw list and starting values as the first.
TEST_F(PlayingLevel, ASecondGameStartsClean) {
    StartGame();
    // The texture names are copied as strings because the components they come from do not outlast
    // the first game.
    const std::vector<std::string> firstTextures = [&] {
        std::vector<std::string> t;
        for (auto* g : DrawList()) {
            t.push_back(g->textureName);
        }
        return t;
    }();
    // Forty frames of 200 ms make 8 seconds of play, with the beat running from 0 to 15 over and
    // over, enough to get past the first wave's start.
    for (int i = 0; i < 40; ++i) {
        clock.Advance(200);
        SetBeat(i % 16);
        playing().Update();
    }
    // Without this guard, the wave number of 0 checked in the second game could pass simply
    // because the first game never got going.
    ASSERT_GT(playing().waveManager.wave, 0);
    LeavePlaying();
    // The first game may have left another state behind, and the second must start from Running.
    engine().gameState = GameState::Running;
    // Time passes between the two games, so a level clock still running from the first would not
    // read 0 after the second start.
    clock.Advance(3000);

    StartGame();
    std::vector<std::string> textures;
    for (auto* g : DrawList()) {
        textures.push_back(g->textureName);
    }
    EXPECT_EQ(textures, firstTextures);
    EXPECT_EQ(playing().waveManager.wave, 0);
    EXPECT_EQ(playing().waveManager.state, WaveState::WaveCleared);
    EXPECT_EQ(playing().levelClock.Elapsed(), 0);
    EXPECT_TRUE(engine().enemies.empty());
    EXPECT_EQ(player().score, 0);
    for (const EnemyTypeEntry& row : playing().waveManager.types) {
        EXPECT_EQ(row.alive, 0);
    }
}

// With the sound kit running on the game's banks: the music's playing id is
// kept, and its callback is cancelled when the game ends.
class PlayingMusic : public PlayingLevel {
protected:
    // Manual output is chosen before Init, so audio advances only when the test pulls it and the
    // beats do not depend on real time. A failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override {
        soundkit::testing::UseManualOutput(true, 48000);
        ASSERT_TRUE(engine().audio->Init());
        ASSERT_TRUE(engine().audio->LoadBanks());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the sound kit is shut down before manual output is
        // switched off.
        engine().audio->Term();
        soundkit::testing::UseManualOutput(false);
    }
};

TEST_F(PlayingMusic, ShutdownCancelsTheMusicCallbackThenStopsTheMusic) {
    StartGame();
    const soundkit::PlayingId music = engine().audio->musicPlayingId;
    ASSERT_NE(music, soundkit::kInvalidPlayingId);
    soundkit::RenderAudio();
    // Two floats for each of 4800 frames. Twenty pulls make 96000 frames, which is two seconds at
    // 48000 a second.
    std::vector<float> out(2 * 4800);
    for (int i = 0; i < 20; ++i) {
        soundkit::testing::PullOutput(out.data(), 4800);
    }
    // Beats must have been counted here; otherwise the zero checked after shutdown would say
    // nothing about the callback.
    EXPECT_GT(engine().audio->beatCount, 0);
    EXPECT_EQ(soundkit::testing::RegisteredCallbacks(), 1u);

    ClearSounds();
    LeavePlaying();
    const std::vector<std::string> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    // The callback is cancelled before the stop is posted. In the other order, a beat still
    // arriving while the music stops could count on after the counters are reset.
    EXPECT_EQ(sounds[0], "CancelEventCallback " + std::to_string(music));
    EXPECT_EQ(sounds[1], Post(EventMusicStop, 100));
    EXPECT_EQ(soundkit::testing::RegisteredCallbacks(), 0u);
    EXPECT_EQ(engine().audio->beatCount, 0);
    EXPECT_EQ(engine().audio->barCount, 0);
    EXPECT_EQ(engine().audio->musicPlayingId, soundkit::kInvalidPlayingId);
    soundkit::RenderAudio();
    // Two more seconds are pulled after the shutdown. A callback still registered could raise the
    // beat count in that time, so the last check covers late beats as well as the reset itself.
    for (int i = 0; i < 20; ++i) {
        soundkit::testing::PullOutput(out.data(), 4800);
    }
    EXPECT_EQ(engine().audio->beatCount, 0);
}

}  // namespace
