/*
 * Tests a screen's buttons against one cursor position, plays their looks and sounds, runs the
 * action of a clicked one and queues the quads. The three Step forms share RunStep and differ only
 * in the click sound. Rearm belongs after the steps, because it reads the sequences they have
 * played.
 */
#include "ui/ScreenPass.h"

#include "audio/AudioEvents.h"
#include "graphics/AnimationInstance.h"

namespace {

// A missing player or one without a sequence counts as not hovered.
bool IsOver(const AnimationInstance* player) {
    return player && player->currentSequence && player->currentSequence->name == "Over";
}

}  // namespace

ScreenPass::ScreenPass(ScreenContext& context, MenuButtons& buttons)
    : context_(context), buttons_(buttons), cursor_(context.Cursor()) {}

// The flag is cleared even if some players were missing; those are skipped and not tried again.
void ScreenPass::BindOnce(bool& pending, std::initializer_list<MenuButton> order) {
    if (!pending) {
        return;
    }
    for (MenuButton button : order) {
        if (AnimationInstance* player = buttons_[button]) {
            context_.Bind(*player, ButtonName(button));
        }
    }
    pending = false;
}

bool ScreenPass::Hovered(const ButtonLayout& layout) {
    // The size is read at every test: an action earlier in this frame may
    // have changed it.
    const ResolutionClass size = context_.Class();
    if (!cursor_ || size == ResolutionClass::None) {
        return false;
    }
    return layout.boxes[static_cast<int>(size)].Contains(cursor_->x, cursor_->y);
}

// latch may be null unless sound is Latched, which reads and writes it.
Press ScreenPass::RunStep(const ButtonLayout& layout, ClickSound sound, bool* latch,
                          const std::function<void()>& action) {
    AnimationInstance* player = buttons_[layout.button];
    if (!Hovered(layout)) {
        if (player) {
            player->Play("Idle", false);
        }
        return Press::Away;
    }
    if (player) {
        player->Play("Over", false);
    }
    // Posting leaves the arming alone: only the screen's re-arm writes it,
    // so two overlapping buttons both sound.
    if (context_.HoverArmed() != 0) {
        context_.PostEvent(EventMenuHover, SoundObjectUI);
    }
    // A held button counts as a click on every pass, so the action repeats while it stays down
    // over the box.
    if (!context_.LeftButtonDown()) {
        return Press::Over;
    }
    // With Latched, the first click sounds and sets the latch; later ones stay silent until the
    // caller clears it.
    if (sound == ClickSound::Always || (sound == ClickSound::Latched && !*latch)) {
        context_.PostEvent(EventClap, SoundObjectUI);
    }
    if (sound == ClickSound::Latched) {
        *latch = true;
    }
    action();
    context_.Sleep(kClickSleepMs);
    return Press::Clicked;
}

Press ScreenPass::Step(const ButtonLayout& layout, const std::function<void()>& action) {
    return RunStep(layout, ClickSound::Always, nullptr, action);
}

Press ScreenPass::StepLatched(const ButtonLayout& layout, bool& latch,
                              const std::function<void()>& action) {
    return RunStep(layout, ClickSound::Latched, &latch, action);
}

Press ScreenPass::StepSilent(const ButtonLayout& layout, const std::function<void()>& action) {
    return RunStep(layout, ClickSound::None, nullptr, action);
}

void ScreenPass::PutIdle(MenuButton button) {
    if (AnimationInstance* player = buttons_[button]) {
        player->Play("Idle", false);
    }
}

void ScreenPass::Rearm(std::initializer_list<MenuButton> checkList) {
    bool anyOver = false;
    for (MenuButton button : checkList) {
        anyOver = anyOver || IsOver(buttons_[button]);
    }
    // Entering a button sounds once: that pass disarms, and staying on it keeps the sound off.
    // Moving straight to another listed button is silent too, since only a pass with none hovered
    // arms it again.
    context_.HoverArmed() = anyOver ? 0 : 1;
}

void ScreenPass::QueueButton(const ButtonLayout& layout) {
    const AnimationInstance* player = buttons_[layout.button];
    // Without a player the quad is still queued, with handle -1.
    context_.Queue(player ? player->textureHandle : -1, layout.quad);
}

void ScreenPass::QueueImage(const char* name, QuadRect rect) {
    context_.Queue(context_.TextureHandle(name), rect);
}
