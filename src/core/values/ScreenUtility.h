#pragma once
#include "engine/base/Vector2.h"

struct ScreenUtility {
    // The middle of the screen in pixels.
    static engine::Vector2 GetCenter();
};
