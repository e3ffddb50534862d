/*
 * Mirrors a sprite at random in Awake, writing the renderer's flip flags directly.
 */
#include "core/scene/RandomFlipXY.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void RandomFlipXY::Awake() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) {
        // With both axes frozen there is nothing to flip, so a missing renderer is not reported.
        if (!FreezeX || !FreezeY) Log::Warning("RandomFlipXY: no sprite renderer to flip", &sceneObject());
        return;
    }
    // The upper bound is exclusive, so the draw is 0 or 1. A frozen axis keeps its flag and takes
    // no draw.
    if (!FreezeX) renderer->flipX = Random::Range(0, 2) == 1;
    if (!FreezeY) renderer->flipY = Random::Range(0, 2) == 1;
}

}  // namespace Gravik

GRAVIK_REFLECT(RandomFlipXY, "RandomFlipXY") {
    type.Base<Behaviour>().Field("FreezeX", &RandomFlipXY::FreezeX).Field("FreezeY", &RandomFlipXY::FreezeY);
}
