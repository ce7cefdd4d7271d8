#pragma once
// A level's draw list of live graphics components, and the whole frame.
#include <vector>

#include "graphics/GraphicsComponent.h"

class GraphicsManager {
public:
    GraphicsManager() = default;
    ~GraphicsManager() = default;
    GraphicsManager(const GraphicsManager&) = delete;
    GraphicsManager& operator=(const GraphicsManager&) = delete;

    Vyk::Graphics::GraphicsComponent* CreateComponent(Vyk::Object::GameObject* owner);
    void RemoveComponent(Vyk::Graphics::GraphicsComponent* component);
    void SwapFirstLast();
    // Draws and presents one frame: scene, screen quads, status text,
    // messages, cursor, lighting. True when the window asks to quit.
    bool Draw();

    // In drawing order; an entry's index is also its quad's place in the
    // object vertex buffer.
    std::vector<Vyk::Graphics::GraphicsComponent*> components;
};
