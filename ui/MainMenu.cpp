// The main menu: the main screen (play, tutorial, options, credits, quit)
// and the three screens it shares with the pause menu.
#include "core/Engine.h"
#include "graphics/dxWindow.h"
#include "ui/GameScreenContext.h"
#include "ui/ScreenPass.h"
#include "ui/SubScreens.h"

// The context is built anew on each call, so nothing in it outlives the frame; what must last is
// kept in menuState.
void dxWindow::MainMenu() {
    GameScreenContext context(*this);
    MainMenu(context);
}

void dxWindow::MainMenu(ScreenContext& context) {
    using B = MenuButton;
    ScreenPass pass(context, menuButtons);
    // Binds on the first call only, because BindOnce clears the flag that menuState keeps.
    pass.BindOnce(menuState.mainBindPending,
                  {B::Menu_Play, B::Menu_Tutorial, B::Menu_Options, B::Menu_Credits, B::Menu_Quit,
                   B::Menu_Next, B::Menu_Back, B::Main_Menu, B::Toggle, B::Menu_1920x1080,
                   B::Menu_1680x1050, B::Menu_1360x768, B::Mute});
    // The sub-screens write through menu: their back button sets menu.screen to 0, which lands in
    // menuState.mainMenuScreen.
    const SubScreens menu{kMainSubScreens, menuState.mainMenuScreen, menuState.mainTutorialPage};
    // The value is read once, so a click that changes the screen shows the new one from the next
    // call.
    switch (menuState.mainMenuScreen) {
        case MainMenuScreen::Tutorial:
            TutorialScreen(pass, menu);
            break;
        case MainMenuScreen::Options:
            OptionsScreen(pass, menu);
            break;
        case MainMenuScreen::Credits:
            CreditsScreen(pass, menu);
            break;
        // Main, and any value without a case of its own, ends up here.
        default:
            MainScreen(pass);
            break;
    }
}

void dxWindow::MainScreen(ScreenPass& pass) {
    using B = MenuButton;
    ScreenContext& context = pass.Context();
    if (menuState.mainQuitPending) {
        // The dialog tests and re-arms its own buttons; these keep their looks.
        const ConfirmResult answer = AreYouSure(context);
        if (answer == ConfirmResult::Yes) {
            context.NextLevel() = context.QuitLevel();
        }
        // Yes and No both close the dialog; None keeps it open for the next call.
        if (answer != ConfirmResult::None) {
            menuState.mainQuitPending = false;
        }
    } else {
        const auto& [play, tutorial, options, credits, quit] = kMainScreenButtons;
        // Entry 0 follows the play button's hover; only the pause root reads it.
        menuLatches[0] =
            pass.Step(play, [&] { context.NextLevel() = LevelIndex::Playing; }) != Press::Away;
        pass.Step(tutorial, [&] { menuState.mainMenuScreen = MainMenuScreen::Tutorial; });
        pass.Step(options, [&] { menuState.mainMenuScreen = MainMenuScreen::Options; });
        pass.Step(credits, [&] { menuState.mainMenuScreen = MainMenuScreen::Credits; });
        // Only raises the flag. This call has already taken the button branch, so AreYouSure first
        // runs on the next one.
        pass.Step(quit, [&] { menuState.mainQuitPending = true; });
        pass.Rearm(
            {B::Menu_Play, B::Menu_Quit, B::Menu_Tutorial, B::Menu_Options, B::Menu_Credits});
    }
    // Queued in both branches, so the buttons stay on screen while the dialog is open.
    for (const ButtonLayout& button : kMainScreenButtons) {
        pass.QueueButton(button);
    }
    pass.QueueImage("UI_Main-Menu.png", kFullScreenQuad);
}
