// The continue screen after the last wave: carry on (the next cycle of
// waves) or go back to the main menu after the dialog.
#include "audio/AudioEvents.h"
#include "core/Engine.h"
#include "gameplay/WaveManager.h"
#include "graphics/dxWindow.h"
#include "ui/GameScreenContext.h"
#include "ui/ScreenPass.h"

void dxWindow::ContinueMenu() {
    GameScreenContext context(*this);
    ContinueMenu(context);
}

void dxWindow::ContinueMenu(ScreenContext& context) {
    using B = MenuButton;
    ScreenPass pass(context, menuButtons);
    pass.BindOnce(menuState.continueBindPending, {B::Main_Menu, B::Pause_Resume});
    const auto& [resumeButton, mainMenu] = kContinueButtons;
    bool resume = false;
    if (menuState.continueMenuPending) {
        const ConfirmResult answer = AreYouSure(context);
        if (answer == ConfirmResult::Yes) {
            context.NextLevel() = LevelIndex::Menu;
            context.GameState() = GameState::Running;
        }
        if (answer != ConfirmResult::None) {
            menuState.continueMenuPending = false;
        }
    } else {
        // No latches here: every clicked frame claps.
        pass.Step(resumeButton, [&] {
            if (context.PauseCooldown() >= context.PauseCooldownLimit()) {
                resume = true;
            }
        });
        pass.Step(mainMenu, [&] { menuState.continueMenuPending = true; });
        pass.Rearm({B::Pause_Resume, B::Main_Menu});
    }
    pass.QueueButton(resumeButton);
    pass.QueueButton(mainMenu);
    pass.QueueImage("UI_continue_menu.png", kFullScreenQuad);
    if (resume) {
        context.PostEvent(EventResume, SoundObjectGameMusic);
        context.GameState() = GameState::Running;
        // The next running frame announces the next wave.
        context.SetWaveState(WaveState::WaveCleared);
        context.ResumeLevelClock();
    }
}
