#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

// Shows a sprite at its object's transform, tinted by `color` and mirrored by the flips. Among
// renderers, the sorting layer and then sortingOrder decide which is drawn on top.
class SpriteRenderer : public Behaviour {
public:
    Handle<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int32_t sortingOrder = 0;
    std::string sortingLayerName = "Default";
};

}  // namespace engine
