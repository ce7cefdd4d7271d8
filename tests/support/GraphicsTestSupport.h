#pragma once
// A game window with its device, made the way the engine makes it, over a
// scratch copy of the game's content, behind the scripted test double of
// the driver and device (which answers as the real one unless scripted).
// Each test starts from empty resource managers and fresh start-up flags.
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Level.h"
#include "core/Transform.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "platform/gl/testing/ScriptedDriver.h"
#include "tests/support/TestContent.h"

namespace graphics_testing {

// Empties both resource managers and puts the start-up flags back.
void ResetGraphicsGlobals(bool firstFrameLoadPending = false, bool loadingScreenPending = false);

// Registers a texture entry of the given size with no device texture, so
// animation sets can be read without a device.
void AddSizedTexture(const std::string& file, int width, int height);

class GameWindow {
public:
    struct Options {
        bool windowed1024 = true;  // switch to windowed 1024 x 768 after start-up
        bool create = true;        // run CreateGameWindow
        bool loadingScreenPending = false;
        bool intro = false;  // the current level is an Intro level
    };
    explicit GameWindow(Options options);
    GameWindow() : GameWindow(Options{}) {}
    ~GameWindow();

    // The scratch content root holding a copy of the game's content.
    testing_support::ScratchContent content;
    Engine engine;
    std::unique_ptr<Vyk::Core::Level> level;  // current level, with a graphics manager
    dxWindow* window = nullptr;
    platform::Window* created = nullptr;
    std::shared_ptr<gl::DriverScript> script = std::make_shared<gl::DriverScript>();

    gl::DeviceScript& Device() { return *script->device; }
    GraphicsManager& Manager() { return *level->graphicsManager; }

    // A live object with a transform and a graphics component in the level.
    Vyk::Object::GameObject* AddObject(const std::string& texture, float x, float y, float sx,
                                       float sy, int type = ObjectType::None);
    void RemoveObject(Vyk::Object::GameObject* object);
    // Removes the level's live objects (before the level goes).
    void ClearObjects();

    // CreateGameWindow, then what the options ask for after it.
    void Create();

    gl::Image SceneTarget();
    // The picture the last present showed.
    gl::Image BackBuffer();

private:
    Options options_;
    std::vector<Vyk::Object::GameObject*> objects_;
};

// A PNG of RGBA pixels (top row first) written into the content folder.
void WritePng(const testing_support::ScratchContent& content, const std::string& gamePath,
              int width, int height, const std::vector<uint8_t>& rgba);
// A solid-colour PNG written into the content folder.
void WriteSolidPng(const testing_support::ScratchContent& content, const std::string& gamePath,
                   int width, int height, uint32_t rgba);

}  // namespace graphics_testing
