#include "engine/render/SpriteRenderer.h"

#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(engine::SpriteRenderer, "SpriteRenderer") {
    type.Base<engine::Behaviour>()
        .Field("sprite", &engine::SpriteRenderer::sprite)
        .Field("color", &engine::SpriteRenderer::color)
        .Field("flipX", &engine::SpriteRenderer::flipX)
        .Field("flipY", &engine::SpriteRenderer::flipY)
        .Field("sortingOrder", &engine::SpriteRenderer::sortingOrder)
        .Field("sortingLayerName", &engine::SpriteRenderer::sortingLayerName);
}
