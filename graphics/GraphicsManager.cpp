#include "graphics/GraphicsManager.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "graphics/dxWindow.h"

Vyk::Graphics::GraphicsComponent* GraphicsManager::CreateComponent(Vyk::Object::GameObject* owner) {
    auto* component = new Vyk::Graphics::GraphicsComponent();
    if (owner->live) {
        components.push_back(component);
    }
    component->owner = owner;
    // A second "graphics" element replaces the first component; free it.
    if (Vyk::Component* old = owner->GetComponent("graphics")) {
        RemoveComponent(static_cast<Vyk::Graphics::GraphicsComponent*>(old));
    }
    owner->components["graphics"] = component;
    return component;
}

void GraphicsManager::RemoveComponent(Vyk::Graphics::GraphicsComponent* component) {
    auto it = std::find(components.begin(), components.end(), component);
    if (it != components.end()) {
        components.erase(it);
    }
    delete component;
}

void GraphicsManager::SwapFirstLast() {
    if (components.size() > 1) {
        std::swap(components.front(), components.back());
    }
}

bool GraphicsManager::Draw() {
    dxWindow* window = gEngine ? gEngine->window : nullptr;
    if (!window) {
        return false;
    }
    return window->DrawFrame();
}
