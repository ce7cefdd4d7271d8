// The yes/no dialog the menus ask before leaving a game or the program. The
// calling screen runs it once per frame while its question is open and
// queues its own quads after the dialog's, so the dialog is drawn on top.
#include "graphics/dxWindow.h"
#include "ui/GameScreenContext.h"
#include "ui/ScreenPass.h"

ConfirmResult dxWindow::AreYouSure() {
    GameScreenContext context(*this);
    return AreYouSure(context);
}

ConfirmResult dxWindow::AreYouSure(ScreenContext& context) {
    using B = MenuButton;
    ScreenPass pass(context, menuButtons);
    pass.BindOnce(menuState.confirmBindPending, {B::yes, B::no});
    ConfirmResult answer = ConfirmResult::None;
    const auto& [yes, no] = kDialogButtons;
    // A latch holds the click sound back until its button is hovered with
    // the mouse button up.
    if (pass.StepLatched(yes, menuLatches[2], [&] { answer = ConfirmResult::Yes; }) ==
        Press::Over) {
        menuLatches[2] = false;
    }
    if (pass.StepLatched(no, menuLatches[3], [&] { answer = ConfirmResult::No; }) == Press::Over) {
        menuLatches[3] = false;
    }
    pass.Rearm({B::yes, B::no});
    pass.QueueButton(yes);
    pass.QueueButton(no);
    pass.QueueImage("are_you_sure.png", kDialogPanelQuad);
    return answer;
}
