#include "engine/input/Input.h"

#include <SDL.h>

namespace engine {

namespace {
std::optional<Vector3> mouseOverride;
}  // namespace

Vector3 Input::mousePosition() {
    if (mouseOverride) return *mouseOverride;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return Vector3::zero();
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window) return Vector3::zero();
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // SDL counts rows from the top.
    return {static_cast<float>(x), static_cast<float>(height - y), 0.0f};
}

void Input::SetMousePositionOverride(std::optional<Vector3> position) {
    mouseOverride = position;
}

}  // namespace engine
