/*
 * Builds a game window over scratch content for graphics tests, with a scripted driver wrapped
 * round the real one. GameWindow publishes its engine in gEngine, puts one level into the Intro
 * slot and installs the driver maker before the window is created, so that creation goes through
 * the script. Tests then add objects, and read pictures back from the scene surface or from the
 * device script. The resource managers and start-up flags are globals, so they are reset at both
 * ends of a GameWindow's life.
 */
#include "tests/support/GraphicsTestSupport.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>

#include "graphics/Animation.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "platform/Files.h"
#include "platform/gl/testing/ReadBack.h"
#include "ui/Intro.h"

namespace graphics_testing {

void ResetGraphicsGlobals(bool firstFrameLoadPending, bool loadingScreenPending) {
    gTextureManager.ClearAll();
    gAnimationManager.ClearAll();
    gFirstFrameLoadPending = firstFrameLoadPending;
    gLoadingScreenPending = loadingScreenPending;
    gFrameTimeMs = 0;
}

void AddSizedTexture(const std::string& file, int width, int height) {
    // The handle is the index the new entry will get, so it is read before the push_back; files
    // maps the name to that index.
    const int handle = static_cast<int>(gTextureManager.entries.size());
    ResourceEntry<Texture> entry;
    entry.loaded = true;
    entry.referenceCount = 1;
    entry.keep = true;
    entry.fileName = file;
    entry.resource = std::make_unique<Texture>();
    entry.resource->width = width;
    entry.resource->height = height;
    gTextureManager.entries.push_back(std::move(entry));
    gTextureManager.files[file] = handle;
}

GameWindow::GameWindow(Options options) : options_(options) {
    ResetGraphicsGlobals(false, options.loadingScreenPending);
    for (const char* path : {"Assets/Art", "Assets/Animations", "Assets/Assets.txt",
                             "Assets/Animations.txt", "Graphics/Shaders"}) {
        content.CopyFromRepository(path);
    }
    gEngine = &engine;
    engine.currentLevel = engine.nextLevel = LevelIndex::Intro;
    if (options.intro) {
        level = std::make_unique<Vyk::Core::Intro>("intro");
    } else {
        level = std::make_unique<Vyk::Core::Level>();
        level->name = "test";
    }
    level->graphicsManager = new GraphicsManager();
    engine.levels[LevelIndex::Intro] = level.get();
    script->device->keepPresented = true;
    // The lambda captures this copy of the shared pointer instead of the GameWindow, so the maker
    // shares ownership of the script.
    auto script = this->script;
    gl::SetDriverMaker([script](const gl::WindowSizes& sizes) {
        return std::unique_ptr<gl::Driver>(
            new gl::ScriptedDriver(gl::CreateGLDriver(sizes), script));
    });
    window = new dxWindow();
    engine.window = window;
    if (options.create) {
        Create();
    }
}

void GameWindow::Create() {
    created = window->CreateGameWindow();
    if (created) {
        window->active = true;  // no window manager hands out the focus here
        if (options_.windowed1024) {
            window->SetResolution(true, 1024, 768);
        }
    }
}

GameWindow::~GameWindow() {
    // The order matters: objects go while the level and its managers exist, and the level unloads
    // while gEngine is still set.
    ClearObjects();
    gl::SetDriverMaker(nullptr);
    delete window;
    engine.window = nullptr;
    level->Unload();
    // The unique_ptr owns this level and is destroyed before the engine member, so the slot must
    // not keep pointing at it.
    engine.levels[LevelIndex::Intro] = nullptr;
    // Both flags are left pending here, whereas the constructor starts with the first one cleared.
    ResetGraphicsGlobals(true, true);
    gEngine = nullptr;
}

Vyk::Object::GameObject* GameWindow::AddObject(const std::string& texture, float x, float y,
                                               float sx, float sy, int type) {
    auto* object = new Vyk::Object::GameObject();
    object->live = 1;
    object->type = type;
    auto* t = new Vyk::Object::Transform();
    t->xPosition = x;
    t->yPosition = y;
    t->xScale = sx;
    t->yScale = sy;
    object->components["transform"] = t;
    Manager().CreateComponent(object)->textureName = texture;
    // objects_ owns the object from here on; delete it through RemoveObject or ClearObjects, or it
    // would be deleted twice.
    objects_.push_back(object);
    return object;
}

void GameWindow::RemoveObject(Vyk::Object::GameObject* object) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), object), objects_.end());
    delete object;
}

void GameWindow::ClearObjects() {
    for (Vyk::Object::GameObject* object : objects_) {
        delete object;
    }
    objects_.clear();
}

gl::Image GameWindow::SceneTarget() {
    gl::Image image;
    // Without a device or a scene surface the caller gets a default-constructed image.
    if (window->device && window->sceneSurface) {
        gl::ReadPixels(*window->device, window->sceneSurface, image);
    }
    return image;
}

gl::Image GameWindow::BackBuffer() {
    return script->device->presented;
}

void WritePng(const testing_support::ScratchContent& content, const std::string& gamePath,
              int width, int height, const std::vector<uint8_t>& rgba) {
    std::filesystem::path path = content.Root() / gamePath;
    std::filesystem::create_directories(path.parent_path());
    // The last argument is the row stride in bytes, so rgba must hold width * height * 4 bytes
    // with no padding between rows.
    stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4);
}

void WriteSolidPng(const testing_support::ScratchContent& content, const std::string& gamePath,
                   int width, int height, uint32_t rgba) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // The colour is packed with red in the top byte and alpha in the lowest: 0xFF8000C0 gives
        // 255, 128, 0, 192.
        pixels[i] = rgba >> 24;
        pixels[i + 1] = (rgba >> 16) & 0xFF;
        pixels[i + 2] = (rgba >> 8) & 0xFF;
        pixels[i + 3] = rgba & 0xFF;
    }
    WritePng(content, gamePath, width, height, pixels);
}

}  // namespace graphics_testing
