// One frame of the Playing level: play, the game-over fade, the pause and
// continue screens.
#include <string_view>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "gameplay/Enemy.h"
#include "gameplay/HealthBar.h"
#include "gameplay/Item.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Player.h"
#include "gameplay/Playing.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/dxWindow.h"
#include "network/Message.h"
#include "network/NetworkManager.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsManager.h"
#include "platform/Random.h"
#include "platform/soundkit/SoundKit.h"

namespace {

using Vyk::GraphicsOf;
using Vyk::PhysicsOf;

constexpr int kOverlayFadeMs = 2000;
constexpr int kBackToMenuMs = 4000;

// Enemy cue bytes the level re-arms every running frame (types 4, 2, 3, 5).
constexpr int kRearmedCues[] = {2, 3, 4, 6};

// Leaves an object without a graphics component alone, so callers need not test for one.
void DisableGraphics(Vyk::Object::GameObject* object) {
    if (Vyk::Graphics::GraphicsComponent* graphics = GraphicsOf(object)) {
        graphics->Disable();
    }
}

// Gives an empty view when there is no component, animation or current sequence, so callers can
// compare names without null checks. The view points at the sequence's own name, so use it at once
// and do not store it.
std::string_view SequenceName(const Vyk::Graphics::GraphicsComponent* graphics) {
    const AnimationInstance* a = graphics ? graphics->animation : nullptr;
    return a && a->currentSequence ? std::string_view(a->currentSequence->name)
                                   : std::string_view();
}

bool NetworkModeOn() {
    return gEngine->network && gEngine->network->mode != NetworkMode::Off;
}

}  // namespace

namespace Vyk::Core {

// Picks the step by game state and reads the state again after RunFrame, which can change it.
// GameOver is tested first, so the cursor no longer follows the mouse during the fade.
void Playing::Update() {
    if (!gEngine) {
        return;
    }
    if (gEngine->gameState == GameState::GameOver) {
        GameOverStep();
        return;
    }
    MoveToMouse(cursor);
    if (gEngine->gameState == GameState::Running) {
        RunFrame();
        // A death completed in this frame also overrides a pause set earlier in it by the wave
        // manager; GameOverStep takes over from the next frame.
        if (gEngine->gameState == GameState::GameOver) {
            return;
        }
    }
    // Paused at entry, or paused by the wave manager during this frame.
    if (gEngine->gameState == GameState::Paused) {
        PauseStep();
    }
}

// Runs on the time since PlayerDeathStep restarted levelClock: the overlay fades in up to 2000 ms,
// holds until 4000 ms, then the menu level is requested.
void Playing::GameOverStep() {
    const int elapsed = levelClock.Elapsed();
    if (Vyk::Graphics::GraphicsComponent* overlay = GraphicsOf(gameOverOverlay);
        overlay && elapsed <= kOverlayFadeMs) {
        overlay->fade = true;
        // The factor is 1 / kOverlayFadeMs: 1000 ms gives 0.5 and 2000 ms gives 1.0. Change both
        // together.
        overlay->percent = static_cast<float>(elapsed) * 0.0005f;
    }
    if (elapsed >= kBackToMenuMs) {
        soundkit::SetState(MusicStateGroup, MusicStateMenu);
        gEngine->nextLevel = LevelIndex::Menu;
        gEngine->gameState = GameState::Running;
    }
}

// The order matters: the wave manager and the spawn queue fill the enemy list before EnemyStep
// walks it, and physics runs last, after dead enemies and used items are gone. A finished player
// death cuts the frame short before any of those later steps.
void Playing::RunFrame() {
    auto* player = dynamic_cast<Vyk::Player*>(gEngine->player);
    if (player && gEngine->audio) {
        player->beatCopy = gEngine->audio->beatCount.load();
    }
    waveManager.Update();

    // The limit is tested once for the whole queue, so 149 live enemies and 20 waiting ones give
    // 169. Clearing the queue leaves each pointer in one list only.
    if (gEngine->enemies.size() < kMaxLiveEnemies) {
        gEngine->enemies.insert(gEngine->enemies.end(), pendingSpawns.begin(), pendingSpawns.end());
        pendingSpawns.clear();
    }

    if (player) {
        player->Update();
        if (PlayerDeathStep()) {
            return;
        }
    }
    EnemyStep();
    if (AudioManager* audio = gEngine->audio) {
        for (int byte : kRearmedCues) {
            audio->cueArmed[static_cast<size_t>(byte)] = 1;
        }
    }
    ItemStep();
    if (healthBar) {
        healthBar->Update();
    }
    if (remoteHealthBar) {
        remoteHealthBar->Update();
    }
    if (physicsManager) {
        physicsManager->Update();
    }
}

// Returns true once, when the death animation has finished and the game-over state is set up. The
// static_cast relies on RunFrame having checked the player's type with dynamic_cast.
bool Playing::PlayerDeathStep() {
    auto* player = static_cast<Vyk::Player*>(gEngine->player);
    if (player->hp > 0.0f) {
        return false;
    }
    DisableGraphics(healthBar);
    Vyk::Graphics::GraphicsComponent* graphics = GraphicsOf(player);
    if (!graphics || !graphics->animation || !graphics->animation->finished) {
        return false;  // the death animation still runs: so does the game
    }
    // Enemies and items are only hidden here; they stay in the engine's lists.
    graphics->Disable();
    for (Vyk::Object::GameObject* enemy : gEngine->enemies) {
        DisableGraphics(enemy);
    }
    for (Vyk::Object::GameObject* item : gEngine->items) {
        DisableGraphics(item);
    }
    DisableGraphics(powerUpIcon);
    DisableGraphics(cursor);
    gEngine->gameState = GameState::GameOver;
    if (Vyk::Graphics::GraphicsComponent* overlay = GraphicsOf(gameOverOverlay)) {
        overlay->textureName = "UI_Game-Over.png";
        overlay->fade = true;
        overlay->percent = 0.0f;
    }
    // GameOverStep compares Elapsed with its fade and menu times, so the clock has to start again
    // at this moment. Without it, a level older than four seconds would go to the menu at once.
    levelClock.Restart();
    return true;
}

// Walks by index because RemoveDeadEnemy erases from the deque, which would invalidate iterators.
// After a removal the index stays: with entry 2 of 5 gone, the old entry 3 now sits at 2 and is
// ticked next.
void Playing::EnemyStep() {
    std::deque<Vyk::Object::GameObject*>& enemies = gEngine->enemies;
    for (size_t i = 0; i < enemies.size();) {
        auto* enemy = static_cast<Vyk::Enemy*>(enemies[i]);
        enemy->Tick(levelClock.Elapsed());
        if (Vyk::Physics::PhysicsComponent* physics = PhysicsOf(enemy)) {
            // Cleared after Tick, so Tick can still see a hit left from the previous frame.
            physics->hit = false;
        }
        if (enemy->GetHP() <= 0.0f && RemoveDeadEnemy(i)) {
            continue;
        }
        ++i;
    }
}

// Called every frame for an enemy with no hp left. The first call starts the death animation,
// later ones return false while it runs, and the last one pays the score, may drop an item and
// deletes the enemy. Reward code must stay below the early return, or it would run once per frame.
// True means the enemy is gone and the list is one shorter.
bool Playing::RemoveDeadEnemy(size_t index) {
    auto* enemy = static_cast<Vyk::Enemy*>(gEngine->enemies[index]);
    Vyk::Graphics::GraphicsComponent* graphics = GraphicsOf(enemy);
    Vyk::Physics::PhysicsComponent* physics = PhysicsOf(enemy);
    if (graphics && physics && graphics->animation) {
        physics->immune = true;
        if (SequenceName(graphics) != "Death") {
            graphics->animation->Play("Death", false);
            // Inside the branch that starts the animation, so the quarter turn is applied once and
            // not on every frame of the death.
            if (enemy->GetType() == 1) {
                if (Vyk::Object::Transform* t = enemy->GetTransform()) {
                    t->rotation -= 90.0f;
                }
            }
        }
        // The name is read again because Play may not have switched to "Death"; such an enemy is
        // removed now instead of being waited for.
        if (SequenceName(graphics) == "Death" && !graphics->animation->finished) {
            physics->xVelocity = physics->yVelocity = 0.0f;
            return false;  // it stays until its death animation has run out
        }
    }

    auto* player = dynamic_cast<Vyk::Player*>(gEngine->player);
    if (player) {
        player->score += enemy->GetScore();
        if (NetworkModeOn()) {
            Message message("Score", 0, true, 5, 0.0f);
            // Sends the running total and not the gain, so points ItemStep has added since are
            // included in the next kill's message.
            message.WriteInt(player->score);
            gEngine->network->Send(message);
        }
    }
    // A chance of c percent drops when c >= rand() % 100.
    const int roll = platform::Random() % 100;
    // With dropChance 5 the rolls 0 to 5 drop an item; 99 or more drops one every time.
    if (enemy->dropChance >= roll) {
        Vyk::Object::GameObject* made = CreateObject("Item");
        if (auto* item = dynamic_cast<Vyk::Item*>(made)) {
            if (Vyk::Object::Transform* from = enemy->GetTransform();
                from && item->GetTransform()) {
                item->GetTransform()->xPosition = from->xPosition;
                item->GetTransform()->yPosition = from->yPosition;
            }
            item->SetType(item->GetType());
            item->SetSpawnTime(levelClock.Elapsed());
            gEngine->items.push_back(item);
        } else {
            // Reached for null or for an object that is not an Item; deleting null does nothing.
            delete made;
        }
    }
    // Out of the list first: its end may queue minions.
    gEngine->enemies.erase(gEngine->enemies.begin() + static_cast<std::ptrdiff_t>(index));
    delete enemy;
    return true;
}

// A hit item is removed and scores if there is a player, even if it expires in the same frame. An
// expired one is removed without score. An item without a physics component is kept, whatever its
// age.
void Playing::ItemStep() {
    std::vector<Vyk::Object::GameObject*>& items = gEngine->items;
    auto* player = dynamic_cast<Vyk::Player*>(gEngine->player);
    for (size_t i = 0; i < items.size();) {
        auto* item = static_cast<Vyk::Item*>(items[i]);
        item->Update(levelClock.Elapsed());
        Vyk::Physics::PhysicsComponent* physics = PhysicsOf(item);
        if (physics && physics->hit) {
            if (player) {
                player->score += item->GetScore();
            }
        } else if (!physics || !item->IsExpired()) {
            ++i;
            continue;
        }
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        delete item;
    }
}

// Runs on every paused frame. PauseClock does nothing when the clock has already stopped, and
// WaveManager::Update resumes it on the next running frame, so banner times do not count the
// pause.
void Playing::PauseStep() {
    if (gEngine->window) {
        if (waveManager.state == WaveState::Won) {
            gEngine->window->ContinueMenu();
        } else {
            gEngine->window->PauseMenu();
        }
    }
    waveManager.PauseClock();
}

}  // namespace Vyk::Core
