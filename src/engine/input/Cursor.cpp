/*
 * Keeps the cursor's visibility in one flag and passes it to SDL when the video subsystem is up.
 */
#include "engine/input/Cursor.h"

#include <SDL.h>

namespace engine {

namespace {
bool cursorVisible = true;
}

bool Cursor::visible() {
    return cursorVisible;
}

void Cursor::SetVisible(bool visible) {
    cursorVisible = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
