// Input through a real game window: SDL events pushed to the window reach
// the devices, the state table and the bindings.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Cursor.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "tests/input/InputFixture.h"

namespace {

using input_test::Calls;

// Replaces the fixture's hand-written device state with a real window and SDL's event queue. Key
// and Button only queue events, which the next RunFrame reads, while Focus also pumps and so takes
// effect before it returns.
class WindowInput : public input_test::InputFixture {
protected:
    // The base fixture gives the devices a made-up window id and focus; Init then takes the real
    // window's id. Focus has to be gained again through an event for that window, since input
    // counts only while the focused id matches. Pumping first clears out whatever creating the
    // window had queued.
    void SetUp() override {
        InputFixture::SetUp();
        ASSERT_NE(window().CreateGameWindow(), nullptr) << window().lastError;
        devices().Init(&window());
        id = window().hwnd->Id();
        ASSERT_EQ(devices().windowId, id);
        platform::PumpMessages();
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        Calls().clear();
        manager->behaviours["A"] = input_test::RecordA;
    }

    // SDL_PushEvent copies the event and returns 1 once it is queued, 0 if a filter dropped it. A
    // failed ASSERT leaves only this helper, so the calling test carries on.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Focus(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = event;
        Push(e);
        platform::PumpMessages();
    }
    void Key(SDL_Scancode scancode, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.keysym.scancode = scancode;
        Push(e);
    }
    void Button(uint8_t button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = button;
        Push(e);
    }
    // One game frame as the main loop runs it: the devices, the bindings,
    // then the window messages in the engine's update.
    void RunFrame() {
        devices().Poll();
        manager->Update();
        platform::PumpMessages();
    }

    uint32_t id = 0;
};

// Each code is the key table index its scancode must land on, such as 57 for Space. All ten
// bindings stay live throughout, so a key mapped to another's index would record the wrong number.
TEST_F(WindowInput, PushedKeysFireTheirBindings) {
    struct Case {
        SDL_Scancode scancode;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_W, 17},      {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_S, 31},     {SDL_SCANCODE_D, 32},      {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_P, 25},
    };
    for (const Case& c : cases) {
        MakeBound({{c.code + InputCode::Triggered, "A", std::to_string(c.code)}});
    }
    // Shows every key up once; without this frame the first presses would not count as triggers.
    RunFrame();
    for (const Case& c : cases) {
        Calls().clear();
        Key(c.scancode, true);
        RunFrame();
        ASSERT_EQ(Calls().size(), 1u) << c.code;
        EXPECT_EQ(Calls()[0].data, std::to_string(c.code));
        Key(c.scancode, false);
        RunFrame();
    }
}

// Both events wait in the queue when the single frame starts. The key is recorded before the
// button because the bindings are listed that way, not because of the event order.
TEST_F(WindowInput, AFrameReadsEveryEventThatCameBeforeIt) {
    MakeBound({{platform::key::Space + InputCode::Triggered, "A", "key"},
               {0 + InputCode::MouseTriggered, "A", "button"}});
    RunFrame();
    Key(SDL_SCANCODE_SPACE, true);
    Button(SDL_BUTTON_LEFT, true);
    RunFrame();
    ASSERT_EQ(Calls().size(), 2u) << "read in the frame after the events, not one later";
    EXPECT_EQ(Calls()[0].data, "key");
    EXPECT_EQ(Calls()[1].data, "button");
}

// Down and up both arrive before a poll, so reading only the final state would lose the tap. The
// poll must report 0x80 once and 0 the next time, which gives one "triggered" and one "held" over
// three frames.
TEST_F(WindowInput, ATapBetweenTwoPollsReadsAsPressedForOnePoll) {
    struct Case {
        const char* name;
        std::function<void(bool)> press;
        int code;  // the key or button's held entry
        std::function<uint8_t()> read;
    };
    const Case cases[] = {
        {"key", [&](bool down) { Key(SDL_SCANCODE_SPACE, down); }, platform::key::Space,
         [&] { return devices().keys[platform::key::Space]; }},
        {"button", [&](bool down) { Button(SDL_BUTTON_LEFT, down); }, 0 + InputCode::MousePressed,
         [&] { return devices().mouseState.rgbButtons[0]; }},
    };
    for (const Case& c : cases) {
        // Held entries below 256 belong to keys, and the mouse entries lie above them. The button
        // case uses button 0, so its triggered entry is MouseTriggered itself.
        const bool key = c.code < 256;
        const int triggered = key ? c.code + InputCode::Triggered : InputCode::MouseTriggered;
        Vyk::Object::GameObject* object =
            MakeBound({{triggered, "A", "triggered"}, {c.code, "A", "held"}});
        RunFrame();
        Calls().clear();

        c.press(true);
        c.press(false);
        RunFrame();
        // Reads the devices rather than the state table, where the held binding has already zeroed
        // the entry.
        EXPECT_EQ(c.read(), 0x80) << c.name;
        RunFrame();
        EXPECT_EQ(c.read(), 0) << c.name;
        RunFrame();
        std::vector<std::string> fired;
        for (const auto& call : Calls()) {
            fired.push_back(call.data);
        }
        EXPECT_EQ(fired, (std::vector<std::string>{"triggered", "held"})) << c.name;

        // Held across polls: one press is one trigger all the same.
        Calls().clear();
        c.press(true);
        RunFrame();
        RunFrame();
        c.press(false);
        RunFrame();
        // Only triggers are counted, because the held binding fires on both frames the input is
        // down.
        int triggers = 0;
        for (const auto& call : Calls()) {
            triggers += call.data == "triggered";
        }
        EXPECT_EQ(triggers, 1) << c.name;
        delete object;
    }
}

// One key event serves two readers: Poll must note the key and still leave the window its message,
// which sets quitRequested only when the messages are pumped.
TEST_F(WindowInput, WindowMessagesWaitForTheEngineUpdate) {
    Key(SDL_SCANCODE_ESCAPE, true);
    devices().Poll();
    EXPECT_EQ(devices().keys[platform::key::Escape], 0x80);
    EXPECT_FALSE(window().quitRequested) << "the window hears of it in the engine's update";
    platform::PumpMessages();
    EXPECT_TRUE(window().quitRequested);
}

TEST_F(WindowInput, FocusLossReleasesEverythingAndFreezesTheTable) {
    MakeBound({{platform::key::Space + InputCode::Pressed, "A", ""}});
    Key(SDL_SCANCODE_SPACE, true);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = id;
    click.button.button = SDL_BUTTON_LEFT;
    Push(click);
    RunFrame();
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(devices().mouseState.rgbButtons[0], 0x80);

    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    // The devices read as released, yet the frozen table calls nothing, so the count stays at 1
    // over both frames.
    RunFrame();
    RunFrame();
    EXPECT_EQ(devices().keys[platform::key::Space], 0);
    EXPECT_EQ(devices().mouseState.rgbButtons[0], 0);
    EXPECT_EQ(Calls().size(), 1u);

    // No key-up was ever pushed, so the key counts as held throughout and reads as down again once
    // focus returns, without a new press.
    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    RunFrame();  // still held: fires again
    EXPECT_EQ(Calls().size(), 2u);
}

// Windowed, the cursor hides while it is inside the window rectangle and shows outside it. In full
// screen it hides wherever it is.
TEST_F(WindowInput, SystemCursorHiddenOverTheWindowShownOutside) {
    window().presentParams.Windowed = true;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = 10;
    motion.motion.y = 10;
    Push(motion);
    RunFrame();
    EXPECT_FALSE(platform::SystemCursorVisible());
    // SDL_QUERY asks for the current state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    platform::Rect r = window().hwnd->GetWindowRect();
    // Puts the cursor one past the right edge directly in the live input, with no motion event.
    platform::LiveInput().cursorX = r.right + 1;
    RunFrame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    // The cursor still lies outside the rectangle, so only the change of mode can hide it.
    window().presentParams.Windowed = false;
    RunFrame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Cursor visibility belongs to the whole process, so it is put back for the tests that follow.
    platform::SetSystemCursorVisible(true);
}

}  // namespace
