#pragma once
// The game window and its OpenGL 3.3 core context, on SDL2. The event pumps
// keep the input state up to date and turn SDL events into the few window
// messages the game handles. Tests reach the layer through WindowHooks.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

enum class MessageKind { KeyDown, Destroy, Maximized, Activate };

struct WindowMessage {
    MessageKind kind;
    int key = 0;          // KeyDown: DirectInput key code
    bool active = false;  // Activate: the window became active (true) or inactive
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshHz = 0;  // 0 when unknown
};

class Window {
public:
    using Handler = std::function<void(const WindowMessage&)>;

    // The video system, started once per window class; false when SDL's video
    // cannot start (no display).
    static bool RegisterClass();
    static void UnregisterClass();
    static bool DesktopMode(DisplayMode& mode);

    // A hidden window with the given client size at the system's default
    // position; null on failure. Show it once it has something to show.
    static std::unique_ptr<Window> Create(const std::string& title, int clientWidth,
                                          int clientHeight, Handler handler);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // After the user closes it (or DestroyWindow) the window counts as gone;
    // the SDL window lives on hidden until this object is deleted so the GL
    // context can still release its objects.
    bool IsWindow() const { return !destroyed_; }
    void DestroyWindow();
    bool IsIconic() const;
    void Show();
    bool IsShown() const;

    void SetPosition(int x, int y);
    void SetClientSize(int width, int height);
    Rect GetWindowRect() const;  // client area in screen pixels (no frame)
    void SetMaximizable(bool maximizable);
    bool IsMaximizable() const { return maximizable_; }
    // Full screen covers the desktop; the device scales its picture into it.
    void SetFullScreen(bool fullScreen);
    // The window's icon from an image file under the content root; false
    // when the file does not load (the window keeps the system's icon).
    bool SetIconFromFile(const std::string& gamePath);
    bool IsFullScreen() const;
    // The size of the picture the device shows in the window (scaled to fit
    // when the window's size differs). The cursor is kept in the picture's
    // pixels, as the game sees the screen; 0 x 0 (the start) takes the
    // window's own pixels.
    void ShowsPicture(int width, int height);
    // A point of the window's client area in the picture's pixels.
    void WindowToPicture(int x, int y, int& px, int& py) const;
    int RefreshRate() const;  // Hz, 60 when unknown

    bool CreateGLContext();
    bool MakeCurrent();
    // Shows the back buffer. With vsync the swap waits for the display; where
    // vsync is refused or ignored, presents are paced to the refresh rate.
    bool SwapBuffers();
    bool HasVsync() const { return vsync_; }
    // Presents are held to the refresh rate unless this is turned off (for
    // measuring how long a frame takes to draw).
    void SetPacing(bool pacing) { pacing_ = pacing; }

    uint32_t Id() const { return id_; }
    SDL_Window* Handle() const { return window_; }
    void Deliver(const WindowMessage& message);
    void OnMinimized(bool minimized) { minimized_ = minimized; }

    int presentCount = 0;

private:
    Window() = default;
    void PaceToRefresh();

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    uint32_t id_ = 0;
    Handler handler_;
    bool destroyed_ = false;
    bool minimized_ = false;
    bool maximizable_ = true;
    bool vsync_ = false;
    bool pacing_ = true;
    int64_t lastPresentCounter_ = 0;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};

// Events reach the game in two halves. PumpInput takes every pending event
// into the key, button, cursor and focus state at once (the input devices
// call it as they read that state, so a frame reads every event that came
// before it); the events' window messages wait, in order, for PumpMessages,
// which the engine's update calls. PumpMessages also takes and handles
// events that arrived since. Both run on the game thread.
int PumpInput();  // returns how many events it took
enum class PumpMode { All, One };
// Delivers the messages of pending events: all of them, or at most one.
// Returns how many events it handled.
int PumpMessages(PumpMode mode = PumpMode::All);

}  // namespace platform
