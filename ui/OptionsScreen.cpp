// The options screen: three screen sizes, window or full screen, mute; shown
// by the main and the pause menu with their own back button.
#include "audio/AudioEvents.h"
#include "graphics/dxWindow.h"
#include "ui/ScreenPass.h"
#include "ui/SubScreens.h"

void dxWindow::OptionsScreen(ScreenPass& pass, const SubScreens& menu) {
    using B = MenuButton;
    ScreenContext& context = pass.Context();
    const auto& [size1920, size1680, size1360, toggle, mute] = kOptionsButtons;
    // A size keeps the mode; the buttons after it are tested at the new size.
    pass.Step(size1920, [&] { context.SetResolution(context.Windowed(), 1920.0f, 1080.0f); });
    pass.Step(size1680, [&] { context.SetResolution(context.Windowed(), 1680.0f, 1050.0f); });
    pass.Step(size1360, [&] { context.SetResolution(context.Windowed(), 1360.0f, 768.0f); });
    pass.Step(toggle, [&] {
        const float width = static_cast<float>(context.ResolutionWidth());
        const float height = static_cast<float>(context.ResolutionHeight());
        context.SetResolution(!context.Windowed(), width, height);
        // Leaving full screen takes a second reset to settle the window.
        if (context.Windowed()) {
            context.SetResolution(true, width, height);
        }
    });
    // Only unmuting clicks: the click would not be heard otherwise.
    pass.StepSilent(mute, [&] {
        if (context.Muted()) {
            context.PostEvent(EventUnmute, SoundObjectGameMusic);
            context.Muted() = 0;
            context.PostEvent(EventClap, SoundObjectUI);
        } else {
            context.PostEvent(EventMute, SoundObjectGameMusic);
            context.Muted() = 1;
        }
    });
    pass.Step(menu.layouts.optionsBack, [&] { menu.screen = 0; });

    pass.QueueImage("UI_resolutions_0.png", kOptionsPanelQuad);
    for (const ButtonLayout& button : kOptionsButtons) {
        pass.QueueButton(button);
    }
    pass.QueueButton(menu.layouts.optionsBack);
    pass.QueueImage("UI_Options-Menu.png", kFullScreenQuad);
    pass.Rearm({menu.layouts.back, B::Mute, B::Toggle, B::Menu_1920x1080, B::Menu_1680x1050,
                B::Menu_1360x768});
}
