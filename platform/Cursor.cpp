#include "platform/Cursor.h"

#include <SDL2/SDL.h>

namespace platform {
namespace {
// Without the video subsystem SDL keeps no cursor state, so the visibility
// the game asked for is kept here too.
bool gVisible = true;
CursorObserver gObserver = nullptr;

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
    if (gObserver) {
        gObserver(visible);
    }
    if (VideoRunning()) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

void SetCursorObserver(CursorObserver observer) {
    gObserver = observer;
}

}  // namespace platform
