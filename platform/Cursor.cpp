#include "platform/Cursor.h"

#include <SDL2/SDL.h>

namespace platform {
namespace {
// Without the video subsystem SDL keeps no cursor state, so the visibility
// the game asked for is kept here too.
bool gVisible = true;
int gChanges = 0;

bool VideoRunning() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
}  // namespace

bool SystemCursorVisible() {
    if (VideoRunning()) {
        return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
    }
    return gVisible;
}

void SetSystemCursorVisible(bool visible) {
    if (visible == SystemCursorVisible()) {
        return;
    }
    gVisible = visible;
    ++gChanges;
    if (VideoRunning()) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

namespace cursor_testing {
int VisibilityChanges() {
    return gChanges;
}
void Reset() {
    SetSystemCursorVisible(true);
    gChanges = 0;
}
}  // namespace cursor_testing

}  // namespace platform
