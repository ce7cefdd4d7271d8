/*
 * Runs the main menu as a level: Init creates and scales the cursor, Update moves it before the
 * menu tests its buttons against it, and Shutdown deletes it.
 */
#include "ui/Menu.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "graphics/dxWindow.h"

namespace Vyk::Core {

void Menu::Init() {
    cursor = CreateObject("Mouse");
    if (Vyk::Object::Transform* transform = cursor ? cursor->GetTransform() : nullptr) {
        transform->xScale = 18.0f;
        transform->yScale = 18.0f;
    }
}

void Menu::Update() {
    MoveToMouse(cursor);
    if (gEngine && gEngine->window) {
        gEngine->window->MainMenu();
    }
}

void Menu::Shutdown() {
    delete cursor;
    cursor = nullptr;
}

}  // namespace Vyk::Core
