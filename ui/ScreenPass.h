#pragma once
// One call of one menu screen: the cursor is read once when the pass is
// made; then the screen runs its button steps in its own order, re-arms the
// hover sound from its check list and queues its quads. Latches, actions and
// the screen's variables stay with the screen.
#include <functional>
#include <initializer_list>
#include <optional>

#include "graphics/MenuButtons.h"
#include "ui/MenuLayout.h"
#include "ui/ScreenContext.h"

// How a button ended its step.
enum class Press { Away, Over, Clicked };

class ScreenPass {
public:
    ScreenPass(ScreenContext& context, MenuButtons& buttons);

    ScreenContext& Context() { return context_; }

    // Binds the players in this order, once: `pending` is cleared.
    void BindOnce(bool& pending, std::initializer_list<MenuButton> order);

    // The button step with the click sound on every clicked frame.
    Press Step(const ButtonLayout& layout, const std::function<void()>& action);
    // The click sound only while the latch is clear; a click sets it.
    Press StepLatched(const ButtonLayout& layout, bool& latch, const std::function<void()>& action);
    // No click sound of its own (the action posts what it needs).
    Press StepSilent(const ButtonLayout& layout, const std::function<void()>& action);

    // A button the page does not show: "Idle" without a test.
    void PutIdle(MenuButton button);
    // Hover sound armed unless a listed button is in "Over".
    void Rearm(std::initializer_list<MenuButton> checkList);

    // The button's quad with its player's texture.
    void QueueButton(const ButtonLayout& layout);
    void QueueImage(const char* name, QuadRect rect);

private:
    enum class ClickSound { Always, Latched, None };
    Press RunStep(const ButtonLayout& layout, ClickSound sound, bool* latch,
                  const std::function<void()>& action);
    bool Hovered(const ButtonLayout& layout);

    ScreenContext& context_;
    MenuButtons& buttons_;
    std::optional<CursorPoint> cursor_;
};

// How long a clicked frame sleeps.
inline constexpr uint32_t kClickSleepMs = 160;
