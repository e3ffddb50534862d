#pragma once
#include "engine/base/Color.h"
#include "engine/render/Texture2D.h"

namespace Gravik {

struct Texture2DUtility {
    // A new texture of one colour, applied. It owns itself: Destroy it when done. A size the
    // engine refuses gives an empty texture (with the engine's log line).
    static engine::Texture2D* Create(int width, int height, engine::Color color);
};

}  // namespace Gravik
