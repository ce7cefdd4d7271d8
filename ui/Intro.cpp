#include "ui/Intro.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "graphics/GraphicsComponent.h"

namespace Vyk::Core {

namespace {

constexpr int kSecondSplashMs = 2000;
constexpr int kMenuMs = 4000;

Vyk::Graphics::GraphicsComponent* GraphicsOf(Vyk::Object::GameObject* object) {
    return object ? static_cast<Vyk::Graphics::GraphicsComponent*>(object->GetComponent("graphics"))
                  : nullptr;
}

}  // namespace

void Intro::Init() {
    // An init file with fewer than two instances leaves the missing splash
    // screens out; the timing still runs.
    firstSplash = !objects.empty() ? objects[0] : nullptr;
    secondSplash = objects.size() > 1 ? objects[1] : nullptr;
    auto* first = GraphicsOf(firstSplash);
    auto* second = GraphicsOf(secondSplash);
    if (first && second) {
        first->textureName = "Alpha.png";
        second->textureName = "Alpha.png";
    }
    started = false;
}

void Intro::Update() {
    if (!gEngine) {
        return;
    }
    const int elapsed = splashClock.Elapsed();
    if (started && (elapsed >= kMenuMs || gEngine->skipIntro)) {
        gEngine->nextLevel = LevelIndex::Menu;
        return;
    }
    auto* first = GraphicsOf(firstSplash);
    auto* second = GraphicsOf(secondSplash);
    if (started && elapsed >= kSecondSplashMs && first && second) {
        second->textureName = "TeamSplash.png";
        first->textureName = "Alpha.png";
    }
}

void Intro::Shutdown() {
    // The splash objects go with the level's instances.
    firstSplash = nullptr;
    secondSplash = nullptr;
}

void Intro::StartSplashSequence() {
    started = true;
    splashClock.Restart();
    // The splash objects exist only while this level is the current one.
    if (CurrentLevel() == this) {
        if (auto* first = GraphicsOf(firstSplash)) {
            first->textureName = "OstraSplash.png";
        }
    }
}

}  // namespace Vyk::Core
