#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Tiling more than this many copies per axis draws the sprite stretched instead, so a typo in
// a size cannot stall a frame.
constexpr int kMaxTiles = 256;

}  // namespace

Rect SpriteRenderer::LocalRect() const {
    const Sprite* s = sprite.get();
    if (!s) return Rect();
    if (drawMode == SpriteDrawMode::Tiled) {
        const Vector2 pivot = s->pivot();
        return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    }
    const Bounds b = s->bounds();
    return Rect(b.min().x, b.min().y, b.size().x, b.size().y);
}

Bounds SpriteRenderer::bounds() const {
    const WorldFrame& f = worldFrame();
    const Rect r = LocalRect();
    if (r.width == 0.0f && r.height == 0.0f) return Bounds(f.origin, Vector3());
    const Vector3 a = f.At(r.xMin(), r.yMin()), b = f.At(r.xMax(), r.yMin()), c = f.At(r.xMax(), r.yMax()),
                  d = f.At(r.xMin(), r.yMax());
    const Vector3 lo = Vector3::Min(Vector3::Min(a, b), Vector3::Min(c, d));
    const Vector3 hi = Vector3::Max(Vector3::Max(a, b), Vector3::Max(c, d));
    Bounds out;
    out.SetMinMax(lo, hi);
    return out;
}

Vector3 SpriteRenderer::SortPoint(const Bounds& worldBounds) const {
    return spriteSortPoint == SpriteSortPoint::Pivot ? transform().position() : worldBounds.center;
}

void SpriteRenderer::Draw(RenderContext& context) const {
    const Sprite* s = sprite.get();
    if (!s || !s->texture()) return;
    const WorldFrame& f = worldFrame();
    const Rect r = LocalRect();
    // Flips mirror about the pivot, as a negative scale would.
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    auto corner = [&](float x, float y) { return f.At(x * fx, y * fy); };
    const Vector2 tile = s->rect().size() / s->pixelsPerUnit();
    const bool tiled = drawMode == SpriteDrawMode::Tiled && tile.x > 0 && tile.y > 0 &&
                       std::ceil(r.width / tile.x) <= kMaxTiles && std::ceil(r.height / tile.y) <= kMaxTiles;
    if (!tiled) {
        context.DrawQuad(s->texture(),
                         {corner(r.xMin(), r.yMin()), corner(r.xMax(), r.yMin()), corner(r.xMax(), r.yMax()),
                          corner(r.xMin(), r.yMax())},
                         s->rect(), Tint(color), Blend());
        return;
    }
    const Rect& src = s->rect();
    for (float y = r.yMin(); y < r.yMax() - 1e-5f; y += tile.y) {
        const float h = std::min(tile.y, r.yMax() - y);
        for (float x = r.xMin(); x < r.xMax() - 1e-5f; x += tile.x) {
            const float w = std::min(tile.x, r.xMax() - x);
            // A cut copy shows the part of the sprite from its bottom-left.
            const Rect part(src.x, src.y, src.width * (w / tile.x), src.height * (h / tile.y));
            context.DrawQuad(s->texture(),
                             {corner(x, y), corner(x + w, y), corner(x + w, y + h), corner(x, y + h)}, part,
                             Tint(color), Blend());
        }
    }
}

}  // namespace engine

GRAVIK_REFLECT(engine::SpriteDrawMode, "SpriteDrawMode") {
    type.Values({{"Simple", engine::SpriteDrawMode::Simple}, {"Tiled", engine::SpriteDrawMode::Tiled}});
}

GRAVIK_REFLECT(engine::SpriteSortPoint, "SpriteSortPoint") {
    type.Values({{"Center", engine::SpriteSortPoint::Center}, {"Pivot", engine::SpriteSortPoint::Pivot}});
}

GRAVIK_REFLECT(engine::SpriteRenderer, "SpriteRenderer") {
    type.Base<engine::Renderer>()
        .Field("sprite", &engine::SpriteRenderer::sprite)
        .Field("color", &engine::SpriteRenderer::color)
        .Field("flipX", &engine::SpriteRenderer::flipX)
        .Field("flipY", &engine::SpriteRenderer::flipY)
        .Field("drawMode", &engine::SpriteRenderer::drawMode)
        .Field("size", &engine::SpriteRenderer::size)
        .Field("spriteSortPoint", &engine::SpriteRenderer::spriteSortPoint)
        .Property("bounds", &engine::SpriteRenderer::bounds);
}
