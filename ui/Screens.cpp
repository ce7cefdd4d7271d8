#include "graphics/dxWindow.h"

// The menu screens come with the front end; until then they show nothing.
void dxWindow::MainMenu() {}
void dxWindow::PauseMenu() {}
void dxWindow::ContinueMenu() {}
ConfirmResult dxWindow::AreYouSure() { return ConfirmResult::None; }
