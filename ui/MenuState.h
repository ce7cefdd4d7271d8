#pragma once
// The menu screens' own variables. They live as long as the window, so each
// screen opens where it was left: nothing resets them on a level switch, a
// pause or a device reset.

// mainMenuScreen values.
namespace MainMenuScreen {
inline constexpr int Main = 0;
inline constexpr int Tutorial = 1;
inline constexpr int Options = 2;
inline constexpr int Credits = 3;
}  // namespace MainMenuScreen

// pauseScreen values (not in the main menu's order).
namespace PauseScreen {
inline constexpr int Root = 0;
inline constexpr int Options = 1;
inline constexpr int Tutorial = 2;
inline constexpr int Credits = 3;
}  // namespace PauseScreen

struct MenuScreenState {
    int mainMenuScreen = MainMenuScreen::Main;
    int mainTutorialPage = 0;
    bool mainQuitPending = false;
    bool mainBindPending = true;

    int pauseScreen = PauseScreen::Root;
    int pauseTutorialPage = 0;
    bool pauseQuitPending = false;
    bool pauseMenuPending = false;
    bool pauseCreditsLatch = false;
    bool pauseBindPending = true;

    bool continueMenuPending = false;
    bool continueBindPending = true;

    bool confirmBindPending = true;
};
