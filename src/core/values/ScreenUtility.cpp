/*
 * Halves the current screen width and height as floats, so a height of 1081 gives 540.5.
 */
#include "core/values/ScreenUtility.h"

#include "engine/render/Screen.h"

using namespace engine;

namespace Gravik {

Vector2 ScreenUtility::GetCenter() {
    return {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
}

}  // namespace Gravik
