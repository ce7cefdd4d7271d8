// The pause menu: the root (resume, credits, options, tutorial, main menu,
// quit) and the screens it shares with the main menu, each leading back to
// the root. Run by the Playing level on every paused frame.
#include "audio/AudioEvents.h"
#include "core/Engine.h"
#include "graphics/dxWindow.h"
#include "ui/GameScreenContext.h"
#include "ui/ScreenPass.h"
#include "ui/SubScreens.h"

void dxWindow::PauseMenu() {
    GameScreenContext context(*this);
    PauseMenu(context);
}

void dxWindow::PauseMenu(ScreenContext& context) {
    ScreenPass pass(context, menuButtons);
    pass.BindOnce(menuState.pauseBindPending, {MenuButton::Menu_Pause, MenuButton::Pause_Resume});
    bool resume = false;
    const SubScreens menu{kPauseSubScreens, menuState.pauseScreen, menuState.pauseTutorialPage};
    switch (menuState.pauseScreen) {
        case PauseScreen::Options:
            OptionsScreen(pass, menu);
            break;
        case PauseScreen::Tutorial:
            TutorialScreen(pass, menu);
            break;
        case PauseScreen::Credits:
            CreditsScreen(pass, menu);
            break;
        default:
            PauseRoot(pass, resume);
            break;
    }
    if (resume) {
        // The pause cooldown is left as it is: only the pause key resets it.
        context.PostEvent(EventResume, SoundObjectGameMusic);
        context.GameState() = GameState::Running;
        context.ResumeLevelClock();
    }
}

void dxWindow::PauseRoot(ScreenPass& pass, bool& resume) {
    using B = MenuButton;
    ScreenContext& context = pass.Context();
    MenuScreenState& s = menuState;
    const auto& [resumeButton, credits, options, tutorial, mainMenu, quit] = kPauseRootButtons;
    if (s.pauseQuitPending || s.pauseMenuPending) {
        const ConfirmResult answer = AreYouSure(context);
        // The answer is for the quit when that question is open.
        bool& pending = s.pauseQuitPending ? s.pauseQuitPending : s.pauseMenuPending;
        if (answer == ConfirmResult::Yes && s.pauseQuitPending) {
            // Quitting leaves the game paused: the program ends after this frame.
            context.NextLevel() = context.QuitLevel();
        } else if (answer == ConfirmResult::Yes) {
            context.NextLevel() = LevelIndex::Menu;
            context.GameState() = GameState::Running;
        }
        if (answer != ConfirmResult::None) {
            pending = false;
        }
    } else {
        // Entry 0 of the latches gates the resume click; the buttons after it
        // write it too, so it holds only after some of their clicks.
        bool& resumeLatch = menuLatches[0];
        Press p = pass.StepLatched(resumeButton, resumeLatch, [&] {
            if (context.PauseCooldown() >= context.PauseCooldownLimit()) {
                resume = true;
            }
        });
        if (p == Press::Away) {
            resumeLatch = false;
        }
        p = pass.StepLatched(credits, s.pauseCreditsLatch,
                             [&] { s.pauseScreen = PauseScreen::Credits; });
        if (p == Press::Away) {
            s.pauseCreditsLatch = false;
        }
        for (const auto& [layout, target] : {std::pair{&options, PauseScreen::Options},
                                             std::pair{&tutorial, PauseScreen::Tutorial}}) {
            p = pass.Step(*layout, [&, screen = target] { s.pauseScreen = screen; });
            if (p != Press::Over) {
                resumeLatch = p == Press::Clicked;
            }
        }
        p = pass.Step(mainMenu, [&] { s.pauseMenuPending = true; });
        if (p != Press::Away) {
            resumeLatch = p == Press::Clicked;
        }
        pass.Step(quit, [&] { s.pauseQuitPending = true; });
        pass.Rearm({B::Menu_Options, B::Menu_Tutorial, B::Pause_Resume, B::Main_Menu, B::Menu_Quit,
                    B::Menu_Credits});
    }
    // Queued in another order than tested: "Menu_Options" before "Menu_Credits".
    for (const ButtonLayout* button :
         {&resumeButton, &options, &credits, &tutorial, &mainMenu, &quit}) {
        pass.QueueButton(*button);
    }
    pass.QueueImage("UI_Pause.png", {-0.1f, -0.1f, 1.1f, 1.1f});
}
