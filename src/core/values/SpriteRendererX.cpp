#include "core/values/SpriteRendererX.h"

#include "engine/render/SpriteRenderer.h"

using namespace engine;

void SpriteRendererX::SetAlpha(SpriteRenderer& sprite, float alpha) {
    sprite.color.a = alpha;
}
