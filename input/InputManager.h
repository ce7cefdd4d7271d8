#pragma once
// A level's input: the state table of held, triggered and released keys and
// mouse buttons, the bindings of its live objects and the behaviours they call.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "input/Gamepad.h"
#include "input/InputBinding.h"
#include "input/InputComponent.h"

class InputDevices;

class InputManager {
public:
    explicit InputManager(InputDevices* inputDevices);
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    Vyk::Input::InputComponent* CreateInputComponent(Vyk::Object::GameObject* owner);
    void RemoveComponent(Vyk::Input::InputComponent* component);
    // Once per frame while the game window has the focus: pads, the state
    // table, the bindings, the pad's START and A, the mouse position.
    void Update();

    InputDevices* devices = nullptr;
    float mouseX = 0.0f;  // pixels in the game area, y down
    float mouseY = 0.0f;
    float mouseZ = 0.0f;
    float sensitivity = 0.0f;  // read from the level file; nothing uses it
    std::vector<Vyk::Input::InputComponent*> components;
    uint8_t InputStateTable[InputCode::TableSize] = {};
    std::map<std::string, Behaviour> behaviours;
    std::vector<Gamepad*> pads;

private:
    void UpdateEdges();
    void FireBindings();
    void HandlePadButtons();
    void UpdateMousePosition();
    // The behaviour held under that name, or null.
    Behaviour Find(const std::string& name) const;
};
