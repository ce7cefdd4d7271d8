/*
 * Keeps the list of graphics components and drives one frame through the engine's window. Draw
 * runs in a fixed order: scene, queued UI quads, network status, messages and deferred cursor, all
 * before EndScene; then the back buffer is restored, the lighting pass runs and the frame is
 * presented. Without a window nothing is drawn, and a scene that does not render ends the frame
 * early.
 */
#include "graphics/GraphicsManager.h"

#include <algorithm>
#include <string>

#include "core/ComponentList.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "graphics/dxWindow.h"
#include "network/NetworkManager.h"

Vyk::Graphics::GraphicsComponent* GraphicsManager::CreateComponent(Vyk::Object::GameObject* owner) {
    return component_list::Enter(components, owner, new Vyk::Graphics::GraphicsComponent(),
                                 "graphics");
}

void GraphicsManager::RemoveComponent(Vyk::Graphics::GraphicsComponent* component) {
    component_list::Remove(components, component);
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
    if (!window->RenderScene(this)) {
        // The frame is dropped whole: what the screens queued is not shown later.
        window->uiQueue.clear();
        return window->quitRequested;
    }
    window->DrawUIQuads();
    if (gEngine->currentLevel == LevelIndex::Playing && gEngine->gameState == GameState::Running &&
        gEngine->network && gEngine->network->mode != NetworkMode::Off) {
        const std::string status = std::to_string(gEngine->network->peerConnected ? 1 : 0);
        const int x = static_cast<int>(window->offsetX);
        // Both boxes are 200 wide and 50 high. Full screen shifts with the centred design area: an
        // offset of 280 puts the box from 560 to 760.
        const platform::Rect rect = window->presentParams.Windowed
                                        ? platform::Rect{155, 715, 355, 765}
                                        : platform::Rect{x + 280, 725, x + 480, 775};
        window->DrawText(status, rect);
    }
    window->UpdateMessages();
    window->DrawDeferredCursor(this);
    window->EndScene();
    window->RestoreBackBuffer();
    window->LightingPass();
    return window->Present();
}
