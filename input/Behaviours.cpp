#include "input/Behaviours.h"

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "gameplay/Player.h"
#include "gameplay/Playing.h"
#include "platform/soundkit/SoundKit.h"

namespace {

Vyk::Player* EnginePlayer() {
    return gEngine ? dynamic_cast<Vyk::Player*>(gEngine->player) : nullptr;
}

}  // namespace

void RegisterBehaviours(Engine& engine) {
    // The engine under construction: gEngine is not set yet.
    engine.behaviours["MovePlayer"] = behaviours::MovePlayer;
    engine.behaviours["Shoot"] = behaviours::Shoot;
    engine.behaviours["TogglePause"] = behaviours::TogglePause;
    engine.behaviours["Bypass"] = behaviours::Bypass;
    engine.behaviours["LockItems"] = behaviours::LockItems;
}

namespace behaviours {

void MovePlayer(Vyk::Object::GameObject*, std::string& data) {
    if (!gEngine || gEngine->gameState != GameState::Running) {
        return;
    }
    if (Vyk::Player* player = EnginePlayer()) {
        player->Move(std::string(data));
    }
}

void Shoot(Vyk::Object::GameObject*, std::string& data) {
    if (data != "PRIMARY" || !gEngine || gEngine->gameState != GameState::Running) {
        return;
    }
    Vyk::Player* player = EnginePlayer();
    if (!player || !(player->hp > 0.0f) || !gEngine->audio) {
        return;
    }
    // The audio thread writes the counter: one read per decision.
    const int beat = gEngine->audio->beatCount.load();
    if (beat == player->beatCopy) {
        return;
    }
    player->ShootOnBeat(beat);
}

void TogglePause(Vyk::Object::GameObject*, std::string&) {
    // Only the Playing level has the clock this pauses; bound elsewhere it
    // would treat another level as the Playing level.
    if (!gEngine || gEngine->currentLevel != LevelIndex::Playing) {
        return;
    }
    auto* playing = dynamic_cast<Vyk::Core::Playing*>(gEngine->levels[LevelIndex::Playing]);
    if (!playing || gEngine->pauseCooldown < gEngine->pauseCooldownLimit) {
        return;
    }
    if (gEngine->gameState == GameState::Running) {
        gEngine->gameState = GameState::Paused;
        playing->levelClock.Pause();
        gEngine->pauseCooldown = 0;
        soundkit::PostEvent(EventPause, SoundObjectGameMusic);
    } else if (gEngine->gameState == GameState::Paused) {
        gEngine->gameState = GameState::Running;
        gEngine->pauseCooldown = 0;
        soundkit::PostEvent(EventResume, SoundObjectGameMusic);
        playing->levelClock.Resume();
        // Play that goes on after the last wave needs the next wave announced,
        // as the continue screen does.
        if (playing->waveManager.state == WaveState::Won) {
            playing->waveManager.state = WaveState::WaveCleared;
        }
    }
}

void Bypass(Vyk::Object::GameObject*, std::string&) {
    if (gEngine) {
        gEngine->skipIntro = 1;
    }
}

void LockItems(Vyk::Object::GameObject*, std::string&) {}

}  // namespace behaviours
