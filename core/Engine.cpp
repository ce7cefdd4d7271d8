/*
 * Creates, steps and frees the engine-wide systems and the three levels. Init builds everything
 * and signals failure through nextLevel, Update runs once a frame, and Shutdown frees the systems
 * and clears their pointers. CurrentLevel gives other code the active level through gEngine.
 */
#include "core/Engine.h"

#include <ctime>

#include "audio/AudioManager.h"
#include "core/Level.h"
#include "core/ObjectRegistry.h"
#include "gameplay/Playing.h"
#include "graphics/dxWindow.h"
#include "input/Behaviours.h"
#include "input/InputDevices.h"
#include "network/NetworkManager.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "platform/soundkit/SoundKit.h"
#include "ui/Intro.h"
#include "ui/Menu.h"

Engine* gEngine = nullptr;
int gFrameTimeMs = 0;

Vyk::Core::Level* CurrentLevel() {
    // Indices outside the array give null, among them LevelIndex::Quit, which is -2.
    if (!gEngine || gEngine->currentLevel < 0 || gEngine->currentLevel > 2) {
        return nullptr;
    }
    return gEngine->levels[gEngine->currentLevel];
}

Engine::Engine() {
    RegisterBehaviours(*this);
}

Engine::~Engine() = default;

void Engine::Init() {
    platform::SeedRandom(static_cast<unsigned>(std::time(nullptr)));

    currentLevel = nextLevel = LevelIndex::Intro;
    pauseCooldown = 0;
    pauseCooldownLimit = 30;
    skipIntro = 0;
    gameState = GameState::Running;
    player = nullptr;

    levels[LevelIndex::Playing] = new Vyk::Core::Playing("playing");
    levels[LevelIndex::Intro] = new Vyk::Core::Intro("intro");
    levels[LevelIndex::Menu] = new Vyk::Core::Menu("menu");

    // All systems are constructed before the first step that can fail, so an early return below
    // still leaves Shutdown a full set to release.
    window = new dxWindow();
    inputDevices = new InputDevices();
    audio = new AudioManager();
    registry = new ObjectRegistry();
    network = new NetworkManager();

    // A failing step ends the program silently before the first level.
    if (!window->CreateGameWindow()) {
        nextLevel = quitLevel;
        return;
    }
    inputDevices->Init(window);
    if (!audio->Init() || !audio->LoadBanks()) {
        nextLevel = quitLevel;
        return;
    }
}

void Engine::Update() {
    // Counts frames up to the limit and stays there: from 0 with a limit of 30 it takes 30
    // updates.
    if (pauseCooldown < pauseCooldownLimit) {
        ++pauseCooldown;
    }
    platform::PumpMessages(platform::PumpMode::All);
    if (network) {
        network->Update();
    }
    soundkit::RenderAudio();
    // The level updates last, after this frame's window messages and network step have been
    // handled.
    if (Vyk::Core::Level* level = CurrentLevel()) {
        level->Update();
    }
}

void Engine::Shutdown() {
    // Levels are deleted first, while the window, audio and registry still exist.
    for (Vyk::Core::Level*& level : levels) {
        delete level;
        level = nullptr;
    }
    // Clearing drops the pointers without deleting the objects.
    enemies.clear();
    items.clear();
    if (inputDevices) {
        inputDevices->Shutdown();
        delete inputDevices;
        inputDevices = nullptr;
    }
    delete window;
    window = nullptr;
    if (audio) {
        audio->Term();
        delete audio;
        audio = nullptr;
    }
    delete registry;
    registry = nullptr;
    delete network;
    network = nullptr;
}
