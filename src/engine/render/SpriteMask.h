#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

class Renderer;

// How a sprite renderer meets sprite masks: drawn regardless, only where a mask covers it, or
// only where none does.
GRAVIK_ENUM(SpriteMaskInteraction, int32_t, (None, 0), (VisibleInsideMask, 1), (VisibleOutsideMask, 2));

// An area cut out of the world by a sprite's shape: where the sprite's alpha is above
// alphaCutoff. It draws nothing itself; masked sprite renderers show inside or outside it.
// Without a custom range it acts on every masked renderer; with one, on those whose sorting
// layer and order lie above the back (layer, order) and up to the front one.
class SpriteMask : public Behaviour {
public:
    SpriteMask();
    ~SpriteMask() override;

    Handle<Sprite> sprite;
    float alphaCutoff = 0.2f;
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default";
    int32_t frontSortingOrder = 0;
    std::string backSortingLayerName = "Default";
    int32_t backSortingOrder = 0;

    // The world point lies on the mask's sprite where its alpha is above the cutoff.
    bool Covers(Vector2 world) const;
    // The mask acts on the renderer (its range, ignoring whether the mask is enabled).
    bool Affects(const Renderer& renderer) const;

    // The enabled masks on active objects of the loaded scenes, in creation order (engine use).
    static std::vector<const SpriteMask*> Active();
};

}  // namespace engine
