// The credits screen, shown by the main and the pause menu with their own
// back button.
#include "graphics/dxWindow.h"
#include "ui/ScreenPass.h"
#include "ui/SubScreens.h"

void dxWindow::CreditsScreen(ScreenPass& pass, const SubScreens& menu) {
    const ButtonLayout& back = menu.layouts.creditsBack;
    pass.Step(back, [&] { menu.screen = 0; });
    pass.Rearm({menu.layouts.back});
    pass.QueueButton(back);
    pass.QueueImage("UI_Credits.png", kFullScreenQuad);
}
