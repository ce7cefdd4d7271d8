#pragma once
// A test engine whose current level has an input manager, input devices that
// count as focused, and helpers to make objects with bindings and run frames.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "graphics/dxWindow.h"
#include "input/InputDevices.h"
#include "input/InputManager.h"
#include "platform/InputState.h"
#include "tests/support/TestEngine.h"

namespace input_test {

inline constexpr uint32_t kGameWindowId = 7;

class InputFixture : public ::testing::Test {
public:
    void SetUp() override {
        platform::ResetLiveInput();
        devices().window = test.engine.window;  // as Init would, without a real window
        devices().windowId = kGameWindowId;
        SetFocus(true);
        level = &test.Current();
        level->inputManager = new InputManager(&devices());
        manager = level->inputManager;
    }
    void TearDown() override { platform::ResetLiveInput(); }

    InputDevices& devices() { return *test.engine.inputDevices; }
    dxWindow& window() { return *test.engine.window; }
    static void SetFocus(bool focused) {
        platform::LiveInput().focusWindowId = focused ? kGameWindowId : 0;
    }

    // A live object whose input component carries these bindings; the level
    // deletes it when the test engine goes.
    Vyk::Object::GameObject* MakeBound(std::initializer_list<InputBinding> bindings) {
        auto* object = new Vyk::Object::GameObject();
        object->live = 1;
        manager->CreateInputComponent(object)->bindings = bindings;
        level->objects.push_back(object);
        return object;
    }

    // One frame of the devices as read: the listed keys and buttons down.
    void Frame(std::initializer_list<int> keysDown, std::initializer_list<int> buttonsDown = {}) {
        for (uint8_t& k : devices().keys) {
            k = 0;
        }
        for (uint8_t& b : devices().mouseState.rgbButtons) {
            b = 0;
        }
        for (int k : keysDown) {
            devices().keys[k] = 0x80;
        }
        for (int b : buttonsDown) {
            devices().mouseState.rgbButtons[b] = 0x80;
        }
        manager->Update();
    }

    uint8_t Entry(int code) const { return manager->InputStateTable[code]; }

    testing_support::TestEngine test;
    Vyk::Core::Level* level = nullptr;
    InputManager* manager = nullptr;
};

// Behaviours are plain functions: these record their calls here.
struct Call {
    std::string behaviour;
    Vyk::Object::GameObject* owner;
    std::string data;
};
inline std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}
inline void RecordA(Vyk::Object::GameObject* owner, std::string& data) {
    Calls().push_back({"A", owner, data});
}
inline void RecordB(Vyk::Object::GameObject* owner, std::string& data) {
    Calls().push_back({"B", owner, data});
}

}  // namespace input_test
