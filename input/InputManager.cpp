#include "input/InputManager.h"

#include <algorithm>

#include "core/GameObject.h"

InputManager::InputManager(InputDevices* inputDevices) : devices(inputDevices) {
    pads.push_back(new Gamepad());
}

InputManager::~InputManager() {
    for (Gamepad* pad : pads) {
        delete pad;
    }
}

Vyk::Input::InputComponent* InputManager::CreateInputComponent(Vyk::Object::GameObject* owner) {
    auto* component = new Vyk::Input::InputComponent();
    component->owner = owner;
    component->pad = pads.front();
    if (owner->live) {
        components.push_back(component);
    }
    if (Vyk::Component* old = owner->GetComponent("input")) {
        RemoveComponent(static_cast<Vyk::Input::InputComponent*>(old));
    }
    owner->components["input"] = component;
    return component;
}

void InputManager::RemoveComponent(Vyk::Input::InputComponent* component) {
    auto it = std::find(components.begin(), components.end(), component);
    if (it != components.end()) {
        components.erase(it);
    }
    delete component;
}

void InputManager::Update() {}
