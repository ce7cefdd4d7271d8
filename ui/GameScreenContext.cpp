/*
 * Connects the menu screens to the running game: their calls are passed on to the window, the
 * engine, the current level, and the sound and texture systems. Screens need no null checks of
 * their own, because each engine accessor has a fallback for a missing engine. References then
 * lead to spare members, values become constants, and actions on the playing level do nothing.
 */
#include "ui/GameScreenContext.h"

#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Level.h"
#include "core/Transform.h"
#include "gameplay/Playing.h"
#include "graphics/AnimationInstance.h"
#include "graphics/ResourceManager.h"
#include "graphics/dxWindow.h"
#include "input/InputDevices.h"
#include "input/InputManager.h"
#include "platform/Clock.h"

namespace {

// Null when there is no engine, when the slot is empty, or when it holds another type of level;
// callers then skip their action.
Vyk::Core::Playing* PlayingLevel(Engine* engine) {
    return engine ? dynamic_cast<Vyk::Core::Playing*>(engine->levels[LevelIndex::Playing])
                  : nullptr;
}

}  // namespace

// The engine pointer is copied here, so a later change of gEngine does not reach an existing
// context.
GameScreenContext::GameScreenContext(dxWindow& window) : window_(window), engine_(gEngine) {}

std::optional<CursorPoint> GameScreenContext::Cursor() {
    const Vyk::Core::Level* level = CurrentLevel();
    const Vyk::Object::Transform* transform =
        level && level->cursor ? level->cursor->GetTransform() : nullptr;
    if (!transform) {
        return std::nullopt;
    }
    return CursorPoint{transform->xPosition, transform->yPosition};
}

bool GameScreenContext::LeftButtonDown() {
    const Vyk::Core::Level* level = CurrentLevel();
    const InputDevices* devices =
        level && level->inputManager ? level->inputManager->devices : nullptr;
    // The high bit of a button's byte means it is held down; entry 0 is the left button.
    return devices && (devices->mouseState.rgbButtons[0] & 0x80) != 0;
}

int GameScreenContext::ResolutionWidth() {
    return window_.resolutionWidth;
}

int GameScreenContext::ResolutionHeight() {
    return window_.resolutionHeight;
}

bool GameScreenContext::Windowed() {
    return window_.presentParams.Windowed;
}

void GameScreenContext::SetResolution(bool windowed, float width, float height) {
    window_.SetResolution(windowed, width, height);
}

void GameScreenContext::PostEvent(soundkit::EventId event, soundkit::GameObjectId object) {
    // The namespace is needed: a plain PostEvent would find this method and call itself without
    // end.
    soundkit::PostEvent(event, object);
}

void GameScreenContext::Sleep(uint32_t ms) {
    platform::SleepMs(ms);
}

int& GameScreenContext::NextLevel() {
    // A reference, so that screens can assign the next level directly. Without an engine the value
    // lands in the spare and changes nothing in the game.
    return engine_ ? engine_->nextLevel : spareLevel_;
}

int GameScreenContext::QuitLevel() {
    return engine_ ? engine_->quitLevel : LevelIndex::Quit;
}

int& GameScreenContext::GameState() {
    return engine_ ? engine_->gameState : spareState_;
}

int GameScreenContext::PauseCooldown() {
    // Without an engine this and the limit are both 0, so a test such as cooldown >= limit passes.
    return engine_ ? engine_->pauseCooldown : 0;
}

int GameScreenContext::PauseCooldownLimit() {
    return engine_ ? engine_->pauseCooldownLimit : 0;
}

uint8_t& GameScreenContext::HoverArmed() {
    return engine_ && engine_->audio ? engine_->audio->cueArmed[1] : spareArmed_;
}

uint8_t& GameScreenContext::Muted() {
    return engine_ && engine_->audio ? engine_->audio->optionFlag : spareMuted_;
}

void GameScreenContext::ResumeLevelClock() {
    if (Vyk::Core::Playing* playing = PlayingLevel(engine_)) {
        playing->levelClock.Resume();
    }
}

void GameScreenContext::SetWaveState(int state) {
    if (Vyk::Core::Playing* playing = PlayingLevel(engine_)) {
        playing->waveManager.state = state;
    }
}

int32_t GameScreenContext::TextureHandle(const char* name) {
    return gTextureManager.GetHandle(name);
}

void GameScreenContext::Queue(int32_t textureHandle, QuadRect rect) {
    // Entries keep the order of the calls, which matters: a dialog queued before its screen's own
    // quads is drawn on top of them.
    window_.uiQueue.emplace_back(nullptr, rect.left, rect.top, rect.right, rect.bottom,
                                 textureHandle);
}

void GameScreenContext::Bind(AnimationInstance& player, const char* setName) {
    player.SetAnimation(setName);
}
