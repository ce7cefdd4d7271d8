#include "input/InputManager.h"

#include <algorithm>
#include <cstring>

#include "core/ComponentList.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "graphics/dxWindow.h"
#include "input/InputDevices.h"
#include "platform/InputState.h"
#include "platform/Pad.h"

namespace {

// One key or button: T is set for the one update of a press that follows a
// seen release; R from the first update the key is up until the next press.
void StepEdge(bool down, uint8_t& triggered, uint8_t& released) {
    if (down) {
        if (released && !triggered) {
            triggered = 1;
            released = 0;
        } else if (triggered && !released) {
            triggered = 0;
        }
    } else if (!released) {
        released = 1;
        triggered = 0;
    }
}

}  // namespace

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
    component->pad = pads.front();
    return component_list::Enter(components, owner, component, "input");
}

void InputManager::RemoveComponent(Vyk::Input::InputComponent* component) {
    component_list::Remove(components, component);
}

void InputManager::Update() {
    // Without the focus nothing changes: the table keeps its entries and the
    // first update after the focus returns takes its edges from them.
    if (!devices || !devices->HasFocus()) {
        return;
    }
    for (Gamepad* pad : pads) {
        pad->Update();
    }
    UpdateEdges();
    FireBindings();
    HandlePadButtons();
    UpdateMousePosition();
}

void InputManager::UpdateEdges() {
    uint8_t* table = InputStateTable;
    for (int j = 0; j < 256; ++j) {
        StepEdge(devices->keys[j] != 0, table[InputCode::Triggered + j],
                 table[InputCode::Released + j]);
    }
    const uint8_t* buttons = devices->mouseState.rgbButtons;
    for (int k = 0; k < 4; ++k) {
        StepEdge(buttons[k] != 0, table[InputCode::MouseTriggered + k],
                 table[InputCode::MouseReleased + k]);
    }
    std::memcpy(table + InputCode::Pressed, devices->keys, 256);
    std::memcpy(table + InputCode::MousePressed, buttons, 4);
}

void InputManager::FireBindings() {
    // By index, up to the count at the start: a behaviour that makes objects
    // with input components grows the list (and may move its storage); the
    // newcomers wait for the next frame.
    const size_t componentCount = components.size();
    for (size_t i = 0; i < componentCount && i < components.size(); ++i) {
        Vyk::Input::InputComponent* component = components[i];
        for (size_t b = 0; b < component->bindings.size(); ++b) {
            InputBinding& binding = component->bindings[b];
            // Content may hold any number; only codes inside the table fire.
            if (binding.code < 0 || binding.code >= InputCode::TableSize) {
                continue;
            }
            if (InputStateTable[binding.code] == 0) {
                continue;
            }
            if (Behaviour behaviour = Find(binding.behaviour)) {
                behaviour(component->owner, binding.data);
            }
            // Cleared whether or not anything ran: of several bindings on
            // one code only the first fires in a frame.
            InputStateTable[binding.code] = 0;
        }
    }
}

void InputManager::HandlePadButtons() {
    if (!gEngine || gEngine->currentLevel != LevelIndex::Playing || pads.empty()) {
        return;
    }
    Gamepad* pad = pads.front();
    std::string noData;
    if (pad->ButtonPressed(platform::pad::Start)) {
        if (Behaviour togglePause = Find("TogglePause")) {
            togglePause(nullptr, noData);
        }
    }
    if (pad->ButtonPressed(platform::pad::A)) {
        if (Behaviour lockItems = Find("LockItems")) {
            lockItems(nullptr, noData);
        }
    }
}

void InputManager::UpdateMousePosition() {
    const dxWindow* window = gEngine ? gEngine->window : nullptr;
    if (!window) {
        return;
    }
    const platform::InputState& live = platform::LiveInput();
    const float cx = static_cast<float>(live.cursorX);
    const float cy = static_cast<float>(live.cursorY);
    // The design area sits centred in the picture by the same offsets in a
    // window as in full screen (a window at a chosen size has them too), so
    // the cursor is measured from it in both; a window first takes its own
    // top-left off.
    float x = cx;
    float y = cy;
    if (window->presentParams.Windowed) {
        x -= static_cast<float>(window->windowRect.left);
        y -= static_cast<float>(window->windowRect.top);
    }
    mouseX = x - window->offsetX;
    mouseY = y + window->offsetY;
    mouseZ = 0.0f;
}

Behaviour InputManager::Find(const std::string& name) const {
    auto it = behaviours.find(name);
    return it == behaviours.end() ? nullptr : it->second;
}
