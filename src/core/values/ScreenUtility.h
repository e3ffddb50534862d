#pragma once
#include "engine/base/Vector2.h"

namespace Gravik {

struct ScreenUtility {
    // The middle of the screen in pixels.
    static engine::Vector2 GetCenter();
};

}  // namespace Gravik
