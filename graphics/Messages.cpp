#include "graphics/dxWindow.h"

// The message queue is run by the front end; until it is, nothing is shown.
void dxWindow::UpdateMessages() {}
