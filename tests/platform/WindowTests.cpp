/*
 * Runs real SDL windows through their lifetime, feeds them made-up SDL events and checks the
 * messages they report and the live input state. A pushed event has no effect until a pump takes
 * it: PumpInput updates the state and holds the messages back, while PumpMessages also delivers
 * them. The window class is registered before a window is created and unregistered after it is
 * gone. Input state outlives a window, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <vector>

#include "platform/InputState.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "platform/WindowTesting.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so tests can use window without a
        // null check. TearDown still runs, and resetting an empty pointer is harmless.
        ASSERT_TRUE(platform::Window::RegisterClass()) << SDL_GetError();
        window = platform::Window::Create(
            "Quillfen", 320, 240,
            [this](const platform::WindowMessage& m) { messages.push_back(m); });
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // The window has to go first. It is declared before messages, so if left to the destructor
        // it would outlive the vector its callback writes to.
        window.reset();
        platform::Window::UnregisterClass();
        platform::ResetLiveInput();
    }
    // SDL copies the event into its queue, so a caller may change and push the same one again. A
    // result of 0 would mean that it was filtered out.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    std::unique_ptr<platform::Window> window;
    std::vector<platform::WindowMessage> messages;
};

TEST_F(WindowTest, ContextClearsAndPresents) {
    ASSERT_TRUE(window->CreateGLContext());
    ASSERT_TRUE(window->MakeCurrent());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The pixel is read before SwapBuffers, since the back buffer's contents are undefined after a
    // swap. Starting from zeros, a read that wrote nothing would fail on red.
    unsigned char px[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_TRUE(window->SwapBuffers());
    EXPECT_EQ(window->presentCount, 1);
    EXPECT_EQ(platform::window_testing::LiveContexts(), 1);
}

TEST_F(WindowTest, PushedEventsBecomeMessagesAndInputState) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window->Id();
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(key);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = window->Id();
    button.button.button = SDL_BUTTON_RIGHT;
    Push(button);
    platform::PumpMessages();
    int keyDowns = 0;
    // Only key messages are counted, because the window system may add others of its own.
    for (const auto& m : messages) {
        if (m.kind == platform::MessageKind::KeyDown) {
            ++keyDowns;
            EXPECT_EQ(m.key, platform::key::Escape);
        }
    }
    EXPECT_EQ(keyDowns, 1);
    // A held key or button reads 0x80, as in DirectInput. The right button is index 1 here,
    // although SDL numbers it 3.
    EXPECT_EQ(platform::LiveInput().keys[platform::key::Escape], 0x80);
    EXPECT_EQ(platform::LiveInput().mouseButtons[1], 0x80);

    key.type = SDL_KEYUP;
    Push(key);
    platform::PumpMessages();
    EXPECT_EQ(platform::LiveInput().keys[platform::key::Escape], 0);
}

TEST_F(WindowTest, InputCountsWhenTakenAndMessagesFollowInOrder) {
    auto keyDown = [&](SDL_Scancode scancode) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window->Id();
        e.key.keysym.scancode = scancode;
        return e;
    };
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.windowID = window->Id();
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    platform::PumpMessages();  // whatever the window system queued
    // Focus is set by hand so that the focus loss has something to clear, whatever the window
    // system did before.
    platform::LiveInput().focusWindowId = window->Id();
    // Clearing comes after the pump, so that only the events pushed below are compared.
    messages.clear();

    Push(keyDown(SDL_SCANCODE_W));
    Push(focusLost);
    Push(keyDown(SDL_SCANCODE_A));
    EXPECT_EQ(platform::PumpInput(), 3);
    // The state has all three; the window has heard of none yet.
    EXPECT_EQ(platform::LiveInput().keys[platform::key::W], 0x80);
    EXPECT_EQ(platform::LiveInput().keys[platform::key::A], 0x80);
    // The focus loss clears the window id but releases no keys: W, pressed before it, still reads
    // as down.
    EXPECT_EQ(platform::LiveInput().focusWindowId, 0u);
    EXPECT_TRUE(messages.empty());

    Push(keyDown(SDL_SCANCODE_S));  // after the input was taken
    // The count is the three messages held back by PumpInput plus the new S event. The held ones
    // must come out first, or S would overtake A.
    EXPECT_EQ(platform::PumpMessages(), 4);
    EXPECT_EQ(platform::LiveInput().keys[platform::key::S], 0x80);
    struct Seen {
        platform::MessageKind kind;
        int key;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const auto& m : messages) {
        seen.push_back({m.kind, m.key});
    }
    using K = platform::MessageKind;
    // The focus loss appears as Activate between the two keys around it, so order is kept across
    // kinds of event and not just among keys.
    const std::vector<Seen> expected = {{K::KeyDown, platform::key::W},
                                        {K::Activate, 0},
                                        {K::KeyDown, platform::key::A},
                                        {K::KeyDown, platform::key::S}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(platform::PumpMessages(), 0) << "each event once";
}

TEST_F(WindowTest, CloseDestroysTheWindowOnce) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = window->Id();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    // Both closes are queued before the pump, so the second is handled when the window is already
    // destroyed and must not report it again.
    Push(close);
    messages.clear();
    platform::PumpMessages();
    // The Window object outlives the system window, so it can still be asked.
    EXPECT_FALSE(window->IsWindow());
    int destroys = 0;
    for (const auto& m : messages) {
        destroys += m.kind == platform::MessageKind::Destroy;
    }
    EXPECT_EQ(destroys, 1);
}

TEST_F(WindowTest, PumpOneHandlesAtMostOneEvent) {
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    Push(user);
    Push(user);
    platform::PumpMessages();  // drain whatever the window system queued
    Push(user);
    Push(user);
    // Two events are waiting. A pump that ignored the mode would return 2 and then 0.
    EXPECT_EQ(platform::PumpMessages(platform::PumpMode::One), 1);
    EXPECT_EQ(platform::PumpMessages(platform::PumpMode::One), 1);
}

// Full screen covers the desktop and the device scales its picture into it:
// the cursor must read in the picture's pixels, or a click misses what is drawn.
TEST_F(WindowTest, CursorReadsInThePicturesPixelsWhenItIsScaled) {
    auto moveTo = [&](int x, int y) {
        // The X server's own pointer events for a new or resized window first.
        SDL_Delay(50);
        platform::PumpMessages();
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = window->Id();
        motion.motion.x = x;
        motion.motion.y = y;
        Push(motion);
        // PumpInput is enough, because the cursor changes when the motion is taken. The message
        // waits for the next PumpMessages.
        platform::PumpInput();
    };
    // Same size: the window's own pixels, past its edge too.
    window->ShowsPicture(320, 240);
    moveTo(400, 10);
    platform::Rect r = window->GetWindowRect();
    // The cursor is stored as the window's corner plus the position in picture pixels, so scaling
    // affects only the second part.
    EXPECT_EQ(platform::LiveInput().cursorX, r.left + 400);
    EXPECT_EQ(platform::LiveInput().cursorY, r.top + 10);

    SDL_Rect desktop{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
    window->SetFullScreen(true);
    platform::PumpMessages();
    r = window->GetWindowRect();
    // The points below are worked out from the desktop's size, so they hold only if the window
    // really covers it.
    ASSERT_EQ(r.right - r.left, desktop.w);
    ASSERT_EQ(r.bottom - r.top, desktop.h);

    // A picture half the desktop's size either way: every window point is
    // two picture pixels' worth.
    window->ShowsPicture(desktop.w / 2, desktop.h / 2);
    // On a 1920x1080 desktop the picture is 960x540 and the point (961, 1079) halves to (480.5,
    // 539.5). Cut to whole pixels that is (480, 539), the last row of the picture.
    moveTo(desktop.w / 2 + 1, desktop.h - 1);
    EXPECT_EQ(platform::LiveInput().cursorX, r.left + desktop.w / 4);
    EXPECT_EQ(platform::LiveInput().cursorY, r.top + desktop.h / 2 - 1);
    // Twice the desktop's size.
    window->ShowsPicture(desktop.w * 2, desktop.h * 2);
    // Here the offset doubles, from (10, 3) to (20, 6).
    moveTo(10, 3);
    EXPECT_EQ(platform::LiveInput().cursorX, r.left + 20);
    EXPECT_EQ(platform::LiveInput().cursorY, r.top + 6);
}

// This uses no fixture, whose SetUp would already have registered the class. Each fault is used up
// by the call it fails, so the same call succeeds when repeated.
TEST(WindowFaults, InjectedFailuresFailOnce) {
    platform::window_testing::NextFaults().failRegister = true;
    EXPECT_FALSE(platform::Window::RegisterClass());
    ASSERT_TRUE(platform::Window::RegisterClass());
    platform::window_testing::NextFaults().failCreate = true;
    EXPECT_EQ(platform::Window::Create("x", 64, 64, nullptr), nullptr);
    auto w = platform::Window::Create("x", 64, 64, nullptr);
    ASSERT_NE(w, nullptr);
    platform::window_testing::NextFaults().failContext = true;
    EXPECT_FALSE(w->CreateGLContext());
    EXPECT_TRUE(w->CreateGLContext());
    w.reset();
    // Zero after the reset also shows that the failed Create left no window counted.
    EXPECT_EQ(platform::window_testing::LiveWindows(), 0);
    platform::Window::UnregisterClass();
}

}  // namespace
