#pragma once
// Everything a menu screen reads and writes in one call: this frame's
// cursor and left button, the window's size and mode, sounds and sleeps, the
// engine fields, the Playing level the pause screens act on and the queue of
// quads. The game's context (GameScreenContext) reads the engine and the
// window; tests run the screens on their own, without a device.
#include <cstdint>
#include <optional>

#include "platform/soundkit/SoundKit.h"
#include "ui/MenuLayout.h"

class AnimationInstance;

// Cursor units: the design area, x to the right and y upwards.
struct CursorPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class ScreenContext {
public:
    virtual ~ScreenContext() = default;

    // The current level's cursor, or none when it has no cursor or no
    // transform (then no button is hovered).
    virtual std::optional<CursorPoint> Cursor() = 0;
    // The left button as this frame's mouse state has it (sampled, not an edge).
    virtual bool LeftButtonDown() = 0;

    // The window's size, read again at every button test, and its mode.
    virtual int ResolutionWidth() = 0;
    virtual int ResolutionHeight() = 0;
    virtual bool Windowed() = 0;
    virtual void SetResolution(bool windowed, float width, float height) = 0;

    virtual void PostEvent(soundkit::EventId event, soundkit::GameObjectId object) = 0;
    virtual void Sleep(uint32_t ms) = 0;

    // Engine fields.
    virtual int& NextLevel() = 0;
    virtual int QuitLevel() = 0;
    virtual int& GameState() = 0;
    virtual int PauseCooldown() = 0;
    virtual int PauseCooldownLimit() = 0;
    // Byte 1 of the sound cues' arming: the next hover may sound while set.
    virtual uint8_t& HoverArmed() = 0;
    // 1 while the game is muted.
    virtual uint8_t& Muted() = 0;

    // The Playing level that the pause and continue screens resume.
    virtual void ResumeLevelClock() = 0;
    virtual void SetWaveState(int state) = 0;

    // A texture's handle by name, looked up on every call.
    virtual int32_t TextureHandle(const char* name) = 0;
    // Appends a quad to this frame's screen quads.
    virtual void Queue(int32_t textureHandle, QuadRect rect) = 0;
    // Binds a button's player to the animation set of that name.
    virtual void Bind(AnimationInstance& player, const char* setName) = 0;

    ResolutionClass Class() { return ClassOf(ResolutionWidth(), ResolutionHeight()); }
};
