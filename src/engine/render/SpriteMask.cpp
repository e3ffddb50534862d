/*
 * Keeps a shared list of sprite masks and answers two questions about each: does it act on a given
 * renderer, and does it cover a given world point. The constructor and destructor maintain the
 * list, and Active() filters it down to masks that can take effect. SpriteRenderer::MaskedPicture
 * then asks Affects once per mask and Covers for each pixel until one mask matches.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

std::vector<SpriteMask*>& Registry() {
    return WorldList<SpriteMask>();
}

// Sorting layer first, then order, as the renderers sort.
std::pair<int, int> Place(const std::string& layer, int order) {
    return {SortingLayer::GetLayerValueFromName(layer), order};
}

}  // namespace

SpriteMask::SpriteMask() {
    Registry().push_back(this);
}

SpriteMask::~SpriteMask() {
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
}

// Builds a new vector of raw pointers on each call; use it at once, since destroying a mask leaves
// its entry dangling.
std::vector<const SpriteMask*> SpriteMask::Active() {
    std::vector<const SpriteMask*> out;
    for (const SpriteMask* m : Registry()) {
        const SceneObject& o = m->sceneObject();
        if (!m->IsDestroyed() && !o.IsDestroyed() && m->isActiveAndEnabled() && o.scene() &&
            !o.IsTemplate() && m->sprite)
            out.push_back(m);
    }
    return out;
}

bool SpriteMask::Covers(Vector2 world) const {
    const Sprite* s = sprite.get();
    const Texture2D* texture = s ? s->texture() : nullptr;
    if (!texture) return false;
    const Vector3 local = transform().InverseTransformPoint({world.x, world.y, 0.0f});
    const Rect& rect = s->rect();
    // Local units to the sprite's texture pixels, the pivot at the local origin.
    const float px = local.x * s->pixelsPerUnit() + s->pivot().x * rect.width;
    const float py = local.y * s->pixelsPerUnit() + s->pivot().y * rect.height;
    // Written as a negated "inside" test so that NaN coordinates are rejected too, before the
    // casts to int.
    if (!(px >= 0.0f && py >= 0.0f && px < rect.width && py < rect.height)) return false;
    const int x = std::min(static_cast<int>(rect.x + px), texture->width() - 1);
    const int y = std::min(static_cast<int>(rect.y + py), texture->height() - 1);
    // Strictly above: the default cutoff 0.2 gives 51, so alpha 51 is not covered and 52 is.
    return texture->GetPixel(x, y).a > alphaCutoff * 255.0f;
}

bool SpriteMask::Affects(const Renderer& renderer) const {
    if (!isCustomRangeActive) return true;
    const auto at = Place(renderer.sortingLayerName, renderer.sortingOrder);
    // Pairs compare layer first, order second. The back end is excluded and the front included, so
    // equal ends, as in the defaults, match no renderer.
    return at > Place(backSortingLayerName, backSortingOrder) &&
           at <= Place(frontSortingLayerName, frontSortingOrder);
}

}  // namespace engine

GRAVIK_REFLECT(engine::SpriteMaskInteraction, "SpriteMaskInteraction") {
    type.Values();
}

GRAVIK_REFLECT(engine::SpriteMask, "SpriteMask") {
    type.Base<engine::Behaviour>()
        .Field("sprite", &engine::SpriteMask::sprite)
        .Field("alphaCutoff", &engine::SpriteMask::alphaCutoff)
        .Field("isCustomRangeActive", &engine::SpriteMask::isCustomRangeActive)
        .Field("frontSortingLayerName", &engine::SpriteMask::frontSortingLayerName)
        .Field("frontSortingOrder", &engine::SpriteMask::frontSortingOrder)
        .Field("backSortingLayerName", &engine::SpriteMask::backSortingLayerName)
        .Field("backSortingOrder", &engine::SpriteMask::backSortingOrder);
}
