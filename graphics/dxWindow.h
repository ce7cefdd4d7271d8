#pragma once
// The game window and everything made on its drawing device: fonts, effects,
// the height map, the frame's buffers, the off-screen scene target, the
// queue of screen quads and the queue of on-screen messages.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ConfirmResult.h"
#include "graphics/DrawItem.h"
#include "graphics/MenuButtons.h"
#include "graphics/TextItem.h"
#include "platform/Window.h"
#include "platform/gl/Device.h"
#include "ui/MenuState.h"

class GraphicsManager;
class ScreenContext;
class ScreenPass;
struct SubScreens;
class Texture;
namespace Vyk::Graphics {
class GraphicsComponent;
}

// Both true when the program starts: the first present loads the asset
// lists, and the first end of a scene queues the loading-screen images.
extern bool gFirstFrameLoadPending;
extern bool gLoadingScreenPending;

class dxWindow {
public:
    dxWindow();
    ~dxWindow();
    dxWindow(const dxWindow&) = delete;
    dxWindow& operator=(const dxWindow&) = delete;

    // Window and device; the platform window, or null on failure (see lastError).
    platform::Window* CreateGameWindow();
    void HandleMessage(const platform::WindowMessage& message);
    bool InitDirect3D(unsigned requestedWidth, unsigned requestedHeight);
    // Projection, view, render states and the whole-target viewport.
    void SetupTransforms();
    // Shows the frame; the first call also loads the asset lists.
    bool Present();
    // Shows a black frame, as Present shows a frame (the window too, the
    // first time), for a frame that drew nothing; loads nothing. Returns the
    // quit flag.
    bool PresentBlack();
    bool IsShown() const;
    bool DrawText(std::string text, platform::Rect rect);
    // Releases the device objects and destroys the window; safe to repeat.
    void Destroy();

    // Display modes and device loss.
    void SetResolution(bool windowed, float width, float height);
    void ToggleFullScreen();
    // 1 while lost, 0 after a successful reset, else the failing result.
    int HandleDeviceState(gl::Result result);
    void OnLostDevice();
    void OnResetDevice();
    void CreateRenderTarget();
    void ReleaseNamedObjects();
    bool Is1920x1080() const { return resolutionWidth == 1920 && resolutionHeight == 1080; }
    bool Is1680x1050() const { return resolutionWidth == 1680 && resolutionHeight == 1050; }
    bool Is1360x768() const { return resolutionWidth == 1360 && resolutionHeight == 768; }
    bool Is1024x768() const { return resolutionWidth == 1024 && resolutionHeight == 768; }

    // The scene pass; false when nothing was drawn (the frame is dropped).
    bool RenderScene(GraphicsManager* manager);
    // Draws one quad the last scene pass laid out (the cursor's).
    void DrawObject(int index, int baseVertex,
                    const std::vector<Vyk::Graphics::GraphicsComponent*>& drawList);
    void DrawDeferredCursor(GraphicsManager* manager);

    // Screen quads, the end of a scene and the lighting pass.
    void DrawUIQuads();
    void EndScene();
    void LightingPass();
    // Makes the saved back buffer the target again and lets it go.
    void RestoreBackBuffer();

    // Asset lists and the loading screen.
    int LoadTextureList(const std::string& listName);
    void LoadAnimationList(const std::string& listName);

    // The on-screen messages (run by the front end).
    void UpdateMessages();
    // Appends a message; the handle finds it again while it is queued.
    uint32_t QueueMessage(TextItem item);
    // Puts the queued message with this handle into its fade-out; false
    // when it is no longer queued.
    bool FadeOutMessage(uint32_t handle);

    // The menu screens, one call per frame each (the front end). Without
    // an argument a screen runs on the game's own context.
    void MainMenu();
    void PauseMenu();
    void ContinueMenu();
    ConfirmResult AreYouSure();
    void MainMenu(ScreenContext& context);
    void PauseMenu(ScreenContext& context);
    void ContinueMenu(ScreenContext& context);
    ConfirmResult AreYouSure(ScreenContext& context);

    std::vector<TextItem> messages;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    gl::PresentParameters presentParams;
    uint32_t desktopWidth = 0;
    uint32_t desktopHeight = 0;
    uint32_t designWidth = 1024;
    uint32_t designHeight = 768;
    std::unique_ptr<platform::Window> hwnd;
    std::string lastError;
    int resolutionWidth = 1024;
    int resolutionHeight = 768;
    bool quitRequested = false;
    bool active = false;
    bool deviceLost = false;
    int windowX = 0;
    int windowY = 0;
    gl::Driver* d3d = nullptr;
    gl::Device* device = nullptr;
    gl::DeviceObject* line = nullptr;
    gl::Format textureFormat = gl::Format::X8R8G8B8;
    gl::VertexBuffer* objectVertexBuffer = nullptr;
    gl::VertexBuffer* objectSlotBuffer = nullptr;  // the texture slot of each object vertex
    gl::IndexBuffer* objectIndexBuffer = nullptr;
    gl::Texture* lastListedTexture = nullptr;
    std::map<std::string, gl::Texture*> namedTextures;
    gl::Font* font = nullptr;       // the game font at 65 pixels
    gl::Font* largeFont = nullptr;  // the game font at 90 pixels
    platform::Rect windowRect;
    gl::VertexBuffer* trailVertexBuffer = nullptr;
    gl::VertexBuffer* screenQuadVertexBuffer = nullptr;
    gl::IndexBuffer* screenQuadIndexBuffer = nullptr;
    std::deque<DrawItem> uiQueue;
    gl::VertexBuffer* uiVertexBuffer = nullptr;  // kept from frame to frame, grown as needed
    gl::VertexBuffer* uiSlotBuffer = nullptr;
    bool menuLatches[7] = {};
    gl::Effect* effect = nullptr;
    gl::Effect* lightingEffect = nullptr;
    gl::Texture* heightMap = nullptr;
    gl::Texture* sceneTexture = nullptr;
    gl::Surface* sceneSurface = nullptr;
    gl::Surface* backBufferSurface = nullptr;
    gl::Matrix projection;
    gl::Matrix view;
    gl::DeviceObject* sprite = nullptr;
    int cursorIndex = -1;
    int cursorBaseVertex = -1;
    MenuButtons menuButtons;
    MenuScreenState menuState;

private:
    // The screens the main and pause menus share, each with its own back
    // button and variables.
    void TutorialScreen(ScreenPass& pass, const SubScreens& menu);
    void OptionsScreen(ScreenPass& pass, const SubScreens& menu);
    void CreditsScreen(ScreenPass& pass, const SubScreens& menu);
    void MainScreen(ScreenPass& pass);
    void PauseRoot(ScreenPass& pass, bool& resume);

    // A quad of the scene pass: its entry, its first vertex and its texture.
    struct ObjectQuad {
        int entry;
        int baseVertex;
        const Texture* texture;
    };
    // The texture an entry is drawn with, or null when it is not drawn.
    const Texture* DrawnTexture(Vyk::Graphics::GraphicsComponent* component) const;
    // Draws quads [first, first + count) of the pass, a draw per run of
    // quads that share a texture page and the fade.
    void DrawObjectQuads(size_t first, size_t count,
                         const std::vector<Vyk::Graphics::GraphicsComponent*>& drawList);
    // Shows the window if it is hidden and presents the back buffer; a
    // present that cannot recover ends the game.
    void SwapFrame();
    // The reset sequence's first three steps; the reset's result.
    gl::Result ResetDevice();
    void SetViewportToResolution();
    // Releases what set-up made so far and fails with the text.
    bool Fail(const char* text);

    // The quads of the last scene pass in drawing order, as the index
    // buffer holds them: the first entry and explosions, the rest, the cursor.
    std::vector<ObjectQuad> objectQuads_;
    bool classRegistered_ = false;
    uint32_t lastMessageHandle_ = 0;
    // Keeps the device's objects until the window goes; swept by Destroy.
    std::shared_ptr<gl::ResourcePool> devicePool_;
};

// The sizes the menus offer, largest first (the design size last).
const gl::WindowSizes& GameSizes();
// The size the game opens full screen at on a desktop: the desktop's own
// when the menus know it, else the largest known size that fits.
void FullScreenSize(uint32_t desktopWidth, uint32_t desktopHeight, int& width, int& height);
