/*
 * Runs the SDL window, its GL context and the flow of events. An SDL event passes two stages:
 * ApplyInput changes the shared LiveInput() state, then DeliverMessages looks up the target window
 * by its id and calls that window's handler. PumpInput does the first stage and holds the event;
 * PumpMessages empties the held queue before it polls SDL, so messages keep their arrival order.
 * Video must be started through RegisterClass before a window is created, and SwapBuffers needs
 * the context from CreateGLContext. Optional hooks can fail or count the start-up steps.
 */
#include "platform/Window.h"

#include <SDL2/SDL.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <string>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/InputState.h"
#include "platform/KeyCodes.h"
#include "platform/PictureFit.h"
#include "platform/WindowHooks.h"

namespace platform {
namespace {

// Windows by SDL id. The pointers do not own: Create adds an entry and the destructor erases it.
std::map<uint32_t, Window*>& Windows() {
    static std::map<uint32_t, Window*> windows;
    return windows;
}

// Null for an unknown id. A held event can outlive its window, so callers must check.
Window* FindWindow(uint32_t id) {
    auto it = Windows().find(id);
    return it == Windows().end() ? nullptr : it->second;
}

// Index into the mouse button arrays. SDL numbers the middle button before the right one, here
// right is 1 and middle 2; other buttons give -1 and are ignored.
int MouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        default:
            return -1;
    }
}

void TrackCursor(uint32_t windowId, int x, int y) {
    Window* w = FindWindow(windowId);
    if (!w) {
        return;
    }
    Rect r = w->GetWindowRect();
    int px = x, py = y;
    w->WindowToPicture(x, y, px, py);
    // The cursor is the window's screen origin plus the point in picture pixels. For a window at
    // (100, 50) and a point that maps to (400, 300), it becomes (500, 350).
    LiveInput().cursorX = r.left + px;
    LiveInput().cursorY = r.top + py;
}

// The input side of an event: the key, button, cursor and focus state that
// the devices read. Applied once per event, as soon as the event is taken.
void ApplyInput(const SDL_Event& e) {
    InputState& input = LiveInput();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                input.focusWindowId = e.window.windowID;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
                       input.focusWindowId == e.window.windowID) {
                // Only the current holder clears the focus, so a late loss from one window cannot
                // erase what another has already gained.
                input.focusWindowId = 0;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = KeyCodeFromScancode(e.key.keysym.scancode);
            // Codes outside 1..255 leave the key arrays untouched.
            if (code > 0 && code < 256) {
                const bool down = e.type == SDL_KEYDOWN;
                input.keys[code] = down ? 0x80 : 0;
                // The press stays latched through the release, so a key that goes down and up
                // between two reads is still noticed.
                input.keyPressed[code] = input.keyPressed[code] || down;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int index = MouseButtonIndex(e.button.button);
            if (index >= 0) {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                input.mouseButtons[index] = down ? 0x80 : 0;
                input.buttonPressed[index] = input.buttonPressed[index] || down;
            }
            TrackCursor(e.button.windowID, e.button.x, e.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            // Relative motion adds up, as several events may be applied before a read: steps of 3
            // and 4 give 7. The wheel does the same.
            input.mouseDx += e.motion.xrel;
            input.mouseDy += e.motion.yrel;
            TrackCursor(e.motion.windowID, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEWHEEL:
            input.wheel += e.wheel.y;
            break;
        default:
            break;
    }
}

void DeliverWindowEvent(const SDL_WindowEvent& e) {
    Window* w = FindWindow(e.windowID);
    if (!w) {
        return;
    }
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // Closing a window destroys it, which the game sees as its destroy message.
            w->DestroyWindow();
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            w->Deliver({MessageKind::Maximized});
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimizing and restoring send no message; they set the flag that IsIconic reads.
            w->OnMinimized(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            w->OnMinimized(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            w->Deliver({MessageKind::Activate, 0, true});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            w->Deliver({MessageKind::Activate, 0, false});
            break;
        default:
            break;
    }
}

// The window side of an event: the messages the window procedure handles.
void DeliverMessages(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // A termination request ends the game like a closed window.
            for (auto& [id, w] : Windows()) {
                if (w->IsWindow()) {
                    w->DestroyWindow();
                }
            }
            break;
        case SDL_WINDOWEVENT:
            DeliverWindowEvent(e.window);
            break;
        case SDL_KEYDOWN: {
            const int code = KeyCodeFromScancode(e.key.keysym.scancode);
            // No upper bound here, unlike ApplyInput: the code is passed on as a value, not used
            // as an index. SDL's key repeats are delivered too.
            if (code > 0) {
                if (Window* w = FindWindow(e.key.windowID)) {
                    w->Deliver({MessageKind::KeyDown, code});
                }
            }
            break;
        }
        default:
            break;
    }
}

// Events whose input PumpInput has applied and whose messages wait for the
// next PumpMessages, oldest first. Bounded: beyond the limit, events wait in
// SDL's own queue until the messages are pumped.
constexpr size_t kMaxHeldEvents = 4096;
std::deque<SDL_Event>& HeldEvents() {
    static std::deque<SDL_Event> held;
    return held;
}

// Borrowed, not owned. While it is null, no step is made to fail and nothing is counted.
WindowHooks* gHooks = nullptr;

bool Fails(WindowStep step) {
    return gHooks && gHooks->Fails(step);
}
void Count(WindowStep step, int change) {
    if (gHooks) {
        gHooks->Counted(step, change);
    }
}

bool IsHeadlessDriver(const char* name) {
    for (const char* headless : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcasecmp(name, headless) == 0) {
            return true;
        }
    }
    return false;
}

// A variable that is set but empty counts as not named.
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// A display that is there but refuses for a moment (an X server starts
// afresh when its last client leaves) is asked again before giving up.
bool InitVideo() {
    // Ten tries with a pause between them wait at most nine times 100 ms, 0.9 s besides the
    // attempts themselves.
    constexpr int kTries = 10;
    constexpr Uint32 kPauseMs = 100;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            return true;
        }
        // Waiting helps only if the environment names a display; without one the first failure is
        // final.
        if (attempt == kTries || !(Named("DISPLAY") || Named("WAYLAND_DISPLAY"))) {
            return false;
        }
        SDL_Delay(kPauseMs);
    }
}

// Without a display SDL falls back to drivers that show nothing, and the
// game would run unseen; only a driver the user named may be one of those.
bool StartVideo() {
    // SDL_GetHint also reports the SDL_VIDEODRIVER environment variable, so the user's own choice
    // is used as it stands, headless or not.
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (named != nullptr && *named != '\0') {
        return InitVideo();
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name != nullptr && !IsHeadlessDriver(name)) {
            // Builds SDL's comma-separated list: wayland, x11 and dummy give "wayland,x11".
            drivers += (drivers.empty() ? "" : ",") + std::string(name);
        }
    }
    if (drivers.empty()) {
        return false;
    }
    // Tried in SDL's order; over an empty SDL_VIDEODRIVER too.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    const bool started = InitVideo();
    // The override must not outlast the start, or the next StartVideo would take this list for the
    // user's choice.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

}  // namespace

bool WindowHooks::Fails(WindowStep) {
    return false;
}
void WindowHooks::Counted(WindowStep, int) {}

void SetWindowHooks(WindowHooks* hooks) {
    gHooks = hooks;
}

bool Window::RegisterClass() {
    if (Fails(WindowStep::Register)) {
        return false;
    }
    return StartVideo();
}

void Window::UnregisterClass() {
    // Held events belong to the session that ends here; left in place, they would be delivered
    // after a later start.
    HeldEvents().clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::DesktopMode(DisplayMode& mode) {
    SDL_DisplayMode m;
    // Asks about display 0; on failure mode keeps its old contents.
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) {
        return false;
    }
    mode = {m.w, m.h, m.refresh_rate};
    return true;
}

std::unique_ptr<Window> Window::Create(const std::string& title, int clientWidth, int clientHeight,
                                       Handler handler) {
    if (Fails(WindowStep::Create)) {
        return nullptr;
    }
    // SDL reads these attributes when it creates the window as well as the context, so they must
    // be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* sdl =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         clientWidth, clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!sdl) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<Window> w(new Window());
    w->window_ = sdl;
    w->id_ = SDL_GetWindowID(sdl);
    w->handler_ = std::move(handler);
    Windows()[w->id_] = w.get();
    Count(WindowStep::Create, +1);
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for. Deleting a window sends no Destroy
    // message; only DestroyWindow does.
    if (glContext_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
        Count(WindowStep::Context, -1);
    }
    Windows().erase(id_);
    Count(WindowStep::Create, -1);
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

void Window::DestroyWindow() {
    if (destroyed_) {
        return;
    }
    // Set before the message goes out: a handler that calls DestroyWindow again returns at once,
    // and IsWindow is already false for it. Destroy is therefore delivered once.
    destroyed_ = true;
    SDL_HideWindow(window_);
    if (LiveInput().focusWindowId == id_) {
        LiveInput().focusWindowId = 0;
    }
    Deliver({MessageKind::Destroy});
}

bool Window::IsIconic() const {
    // The flag changes only when messages are pumped, while SDL's flags may already be ahead of
    // it; either one counts as minimized.
    return minimized_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::Show() {
    SDL_ShowWindow(window_);
}

bool Window::IsShown() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

void Window::SetPosition(int x, int y) {
    SDL_SetWindowPosition(window_, x, y);
}

void Window::SetClientSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

Rect Window::GetWindowRect() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return {x, y, x + w, y + h};
}

void Window::SetMaximizable(bool maximizable) {
    maximizable_ = maximizable;
    // SDL2 has no separate switch for maximizing, so resizability stands in for it.
    SDL_SetWindowResizable(window_, maximizable ? SDL_TRUE : SDL_FALSE);
}

void Window::SetFullScreen(bool fullScreen) {
    if (fullScreen && !IsFullScreen()) {
        // Without a window manager (a bare X server) nobody honours the
        // full-screen request, so cover the display ourselves first.
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(window_);
        // A negative index means SDL could not tell the display, and display 0 is used.
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
    }
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::SetIconFromFile(const std::string& gamePath) {
    std::string bytes;
    // The limit of 16 MiB also keeps the size well within the int that stb_image takes.
    if (!ReadContentFile(gamePath, bytes) || bytes.empty() || bytes.size() > (1u << 24)) {
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        return false;
    }
    // The surface borrows the pixels instead of copying them, so they are freed only after it.
    // ABGR8888 names the packed 32-bit value; on a little-endian machine its bytes lie in the
    // order R, G, B, A, as stb_image writes them.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (icon) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
    return icon != nullptr;
}

void Window::ShowsPicture(int width, int height) {
    // Both sizes are kept or both become 0: 800 x 0 is stored as 0 x 0. WindowToPicture can
    // therefore test the width alone.
    pictureWidth_ = width > 0 && height > 0 ? width : 0;
    pictureHeight_ = width > 0 && height > 0 ? height : 0;
}

void Window::WindowToPicture(int x, int y, int& px, int& py) const {
    // The point passes through unchanged when no picture size is set or the window already has
    // that size.
    px = x;
    py = y;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (pictureWidth_ > 0 && (w != pictureWidth_ || h != pictureHeight_)) {
        AreaToPicture(w, h, pictureWidth_, pictureHeight_, x, y, px, py);
    }
}

bool Window::IsFullScreen() const {
    // The desktop flag contains SDL's plain full-screen bit, so either kind of full screen gives
    // true.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int Window::RefreshRate() const {
    SDL_DisplayMode m;
    // SDL reports 0 for an unknown rate. The fallback also keeps the division in PaceToRefresh
    // away from zero.
    if (SDL_GetWindowDisplayMode(window_, &m) == 0 && m.refresh_rate > 0) {
        return m.refresh_rate;
    }
    return 60;
}

bool Window::CreateGLContext() {
    if (Fails(WindowStep::Context)) {
        return false;
    }
    // A second call keeps the existing context and counts nothing.
    if (glContext_) {
        return true;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (!context) {
        return false;
    }
    glContext_ = context;
    Count(WindowStep::Context, +1);
    // The swap interval applies to the current context, which SDL_GL_CreateContext has just made
    // current.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    // Starts the pacing clock, so the first present is measured from here and not from zero.
    lastPresentCounter_ = PerformanceCounter();
    return true;
}

bool Window::MakeCurrent() {
    return glContext_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_)) == 0;
}

bool Window::SwapBuffers() {
    if (!glContext_) {
        return false;
    }
    SDL_GL_SwapWindow(window_);
    ++presentCount;
    if (pacing_) {
        PaceToRefresh();
    }
    return true;
}

// Vsync may be refused (GLX without a compositor) or silently ignored (EGL on
// a virtual display), so every present is held to the refresh period: with
// working vsync the swap has already waited and nothing more happens.
void Window::PaceToRefresh() {
    const int64_t frequency = PerformanceFrequency();
    const int64_t period = frequency / RefreshRate();
    const int64_t now = PerformanceCounter();
    const int64_t elapsed = now - lastPresentCounter_;
    // At 60 Hz and 1,000,000 counts a second the period is 16,666. After 6,666 counts this sleeps
    // 10 ms; from 15,000 on, the present counts as on time, which leaves room for jitter under
    // vsync.
    if (elapsed >= 0 && elapsed < period - period / 10) {
        SleepMs(static_cast<uint32_t>((period - elapsed) * 1000 / frequency));
        // Steps by a whole period instead of reading the clock again, so rounding and oversleeping
        // do not add up over many frames.
        lastPresentCounter_ += period;
    } else {
        // A late frame, or a schedule that lies ahead of the clock, starts afresh from now, so no
        // run of short frames follows to catch up.
        lastPresentCounter_ = now;
    }
}

void Window::Deliver(const WindowMessage& message) {
    if (handler_) {
        handler_(message);
    }
}

int PumpInput() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return 0;
    }
    int taken = 0;
    SDL_Event e;
    // The size is checked first: an event polled with no room to hold it would lose its messages.
    while (HeldEvents().size() < kMaxHeldEvents && SDL_PollEvent(&e)) {
        ApplyInput(e);
        HeldEvents().push_back(e);
        ++taken;
    }
    return taken;
}

int PumpMessages(PumpMode mode) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return 0;
    }
    int handled = 0;
    for (;;) {
        SDL_Event e;
        if (!HeldEvents().empty()) {
            e = HeldEvents().front();  // its input is in the state already
            // Removed before delivery, so a handler that pumps messages itself goes on with the
            // next event instead of repeating this one.
            HeldEvents().pop_front();
        } else if (SDL_PollEvent(&e)) {
            // This event never went through PumpInput, so its input is applied here, once, before
            // the handler runs.
            ApplyInput(e);
        } else {
            break;
        }
        DeliverMessages(e);
        ++handled;
        if (mode == PumpMode::One) {
            break;
        }
    }
    return handled;
}

}  // namespace platform
