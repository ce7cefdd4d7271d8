#pragma once
// The screens' context in the running game: the current level's cursor and
// input manager, the window, the sound kit, the clock, the engine and its
// Playing level (taken from the level table, whatever level is current).
#include "ui/ScreenContext.h"

class dxWindow;
class Engine;

class GameScreenContext : public ScreenContext {
public:
    explicit GameScreenContext(dxWindow& window);

    std::optional<CursorPoint> Cursor() override;
    bool LeftButtonDown() override;
    int ResolutionWidth() override;
    int ResolutionHeight() override;
    bool Windowed() override;
    void SetResolution(bool windowed, float width, float height) override;
    void PostEvent(soundkit::EventId event, soundkit::GameObjectId object) override;
    void Sleep(uint32_t ms) override;
    int& NextLevel() override;
    int QuitLevel() override;
    int& GameState() override;
    int PauseCooldown() override;
    int PauseCooldownLimit() override;
    uint8_t& HoverArmed() override;
    uint8_t& Muted() override;
    void ResumeLevelClock() override;
    void SetWaveState(int state) override;
    int32_t TextureHandle(const char* name) override;
    void Queue(int32_t textureHandle, QuadRect rect) override;
    void Bind(AnimationInstance& player, const char* setName) override;

private:
    dxWindow& window_;
    Engine* engine_;
    // Stand-ins written when there is no engine or no sound (as in tests).
    int spareLevel_ = 0;
    int spareState_ = 0;
    uint8_t spareArmed_ = 1;
    uint8_t spareMuted_ = 0;
};
