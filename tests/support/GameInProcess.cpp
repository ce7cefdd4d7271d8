/*
 * Starts the engine inside the calling process, moves it between levels and feeds it input as SDL
 * events carrying the window's id. If Init leaves the next level equal to the quit level, the
 * constructor returns early and Started() stays false. inLevel_ pairs each LeaveLevel with an
 * EnterLevel that succeeded.
 */
#include "tests/support/GameInProcess.h"

#include "core/Level.h"
#include "gameplay/Player.h"
#include "graphics/dxWindow.h"
#include "platform/Window.h"
#include "platform/soundkit/SoundKitTesting.h"

namespace testing_support {

GameInProcess::GameInProcess(bool manualAudio) {
    soundkit::testing::UseManualOutput(manualAudio);
    gEngine = &engine;
    engine.Init();
    if (engine.nextLevel == engine.quitLevel) {
        return;  // no window, sound kit or banks
    }
    dxWindow* window = engine.window;
    // What the first present would load, before any level draws.
    gFirstFrameLoadPending = false;
    gLoadingScreenPending = false;
    window->LoadTextureList("Assets.txt");
    window->LoadAnimationList("Animations.txt");
    window->SetResolution(true, 1024, 768);
    window->active = true;
    window->Present();  // the window is shown from its first frame on
    windowId_ = window->hwnd->Id();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = windowId_;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    started_ = true;
}

GameInProcess::~GameInProcess() {
    // The level goes while the engine still runs and gEngine still points to it; the global is
    // cleared only after Shutdown.
    Leave();
    engine.Shutdown();
    gEngine = nullptr;
    soundkit::testing::UseManualOutput(false);
}

bool GameInProcess::Enter(int level) {
    Leave();
    engine.nextLevel = level;
    inLevel_ = EnterLevel(engine);
    return inLevel_;
}

void GameInProcess::Leave() {
    // A second call does nothing, so Enter and the destructor call this without asking whether a
    // level is open.
    if (inLevel_) {
        LeaveLevel(engine);
        inLevel_ = false;
    }
}

void GameInProcess::Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId_;
    e.key.keysym.scancode = key;
    SDL_PushEvent(&e);
}

void GameInProcess::PointAt(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId_;
    pointerX_ = static_cast<int>(x);
    // Window y counts down from the top, so a design y of 700 becomes 768 - 700 = 68. The 768 is
    // the height set in the constructor.
    pointerY_ = static_cast<int>(768 - y);
    e.motion.x = pointerX_;
    e.motion.y = pointerY_;
    SDL_PushEvent(&e);
}

void GameInProcess::LeftButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId_;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A press lands where PointAt last went, or at (0, 0) before its first call.
    e.button.x = pointerX_;
    e.button.y = pointerY_;
    SDL_PushEvent(&e);
}

Vyk::Player* GameInProcess::player() {
    return static_cast<Vyk::Player*>(engine.player);
}

}  // namespace testing_support
