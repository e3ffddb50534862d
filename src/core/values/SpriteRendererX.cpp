/*
 * Writes the given alpha straight into a sprite renderer's colour, without clamping it.
 */
#include "core/values/SpriteRendererX.h"

#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace Gravik {

void SpriteRendererX::SetAlpha(SpriteRenderer& sprite, float alpha) {
    sprite.color.a = alpha;
}

}  // namespace Gravik
