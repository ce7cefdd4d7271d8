// The three tutorial pages, shown by the main and the pause menu with their
// own back button.
#include "graphics/dxWindow.h"
#include "ui/ScreenPass.h"
#include "ui/SubScreens.h"

namespace {

const char* const kPageImages[3] = {"UI_tutorial_screen_1.png", "UI_tutorial_screen_2.png",
                                    "UI_tutorial_screen_3.png"};

}  // namespace

void dxWindow::TutorialScreen(ScreenPass& pass, const SubScreens& menu) {
    using B = MenuButton;
    const MenuButton back = menu.layouts.back;
    // The page read here picks the branch; a click changes the page the
    // next frame shows, and this frame's image.
    const int page = menu.page < 0 ? 0 : (menu.page > 2 ? 2 : menu.page);
    const auto& [first, second] = menu.layouts.tutorial[page];
    switch (page) {
        case 0:
            pass.Step(first, [&] { menu.screen = 0; });
            pass.Step(second, [&] { menu.page = 1; });
            pass.PutIdle(B::Menu_Back);
            break;
        case 1:
            pass.Step(first, [&] { menu.page = 0; });
            pass.Step(second, [&] { menu.page = 2; });
            pass.PutIdle(back);
            break;
        default:
            pass.Step(first, [&] { menu.page = 1; });
            pass.Step(second, [&] {
                menu.screen = 0;
                menu.page = 0;
            });
            pass.PutIdle(B::Menu_Next);
            break;
    }
    pass.QueueButton(first);
    pass.QueueButton(second);
    const int shown = menu.page < 0 ? 0 : (menu.page > 2 ? 2 : menu.page);
    pass.QueueImage(kPageImages[shown], kFullScreenQuad);
    pass.Rearm({back, B::Menu_Back, B::Menu_Next});
}
