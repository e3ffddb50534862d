/*
 * Turns a sprite into textured quads for a RenderContext, as one quad, a grid of tiles or a
 * nine-part slice. Draw picks the path, and all of them start from LocalRect, flip local corners
 * about the pivot and map them to the world through worldFrame(). Simple drawing with a mask
 * interaction first goes through MaskedPicture, which writes a cut copy of the sprite into
 * masked_. That texture belongs to this renderer, is reused between draws and is destroyed when no
 * mask acts or the renderer goes away.
 */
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

// The handle does not free the texture made with new in MaskedPicture, so it is destroyed here by
// hand.
SpriteRenderer::~SpriteRenderer() {
    if (Texture2D* t = masked_.get()) Object::DestroyImmediate(t);
}

// Simple mode takes the sprite's own bounds and ignores `size`. The other modes place `size` by
// the pivot, a fraction of the area: size (4, 2) with pivot (0.5, 0.5) gives x from -2 to 2 and y
// from -1 to 1.
Rect SpriteRenderer::LocalRect() const {
    const Sprite* s = sprite.get();
    if (!s) return Rect();
    if (drawMode != SpriteDrawMode::Simple) {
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
    // All four corners are needed: under rotation, any of them can hold an extreme, so two
    // opposite ones would not bound the quad.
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
    if (drawMode == SpriteDrawMode::Sliced) {
        DrawSliced(context, r);
        return;
    }
    const Vector2 tile = s->rect().size() / s->pixelsPerUnit();
    // The positive tile size guards the divisions and keeps the loops below advancing. If either
    // axis needs more than kMaxTiles copies, the single-quad path stretches the sprite over the
    // whole area.
    const bool tiled = drawMode == SpriteDrawMode::Tiled && tile.x > 0 && tile.y > 0 &&
                       std::ceil(r.width / tile.x) <= kMaxTiles && std::ceil(r.height / tile.y) <= kMaxTiles;
    if (!tiled) {
        const Texture2D* picture = s->texture();
        Rect from = s->rect();
        if (maskInteraction != SpriteMaskInteraction::None && drawMode == SpriteDrawMode::Simple) {
            // False means the masks hide everything. True with masked_ null means no mask acts, so
            // the sprite's own texture is drawn unchanged.
            if (!MaskedPicture(r)) return;
            if (const Texture2D* own = masked_.get()) {
                picture = own;
                from = Rect(0, 0, float(own->width()), float(own->height()));
            }
        }
        context.DrawQuad(picture,
                         {corner(r.xMin(), r.yMin()), corner(r.xMax(), r.yMin()), corner(r.xMax(), r.yMax()),
                          corner(r.xMin(), r.yMax())},
                         from, Tint(color), Blend());
        return;
    }
    const Rect& src = s->rect();
    // The small epsilon stops rounding in the repeated additions from producing an extra sliver at
    // the far edge. With tile width 1 and area width 2.5, the copies are 1, 1 and 0.5 wide, the
    // last showing the left half of the sprite.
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

// Dereferences the sprite without a check, so the caller must have made sure it is set, as Draw
// does.
void SpriteRenderer::DrawSliced(RenderContext& context, const Rect& r) const {
    const Sprite& s = *sprite;
    const Rect& src = s.rect();
    const Vector4 border = s.border();
    const float ppu = s.pixelsPerUnit();
    // Borders in world units, shrunk in proportion when they do not fit the size.
    float left = border.x / ppu, bottom = border.y / ppu, right = border.z / ppu, top = border.w / ppu;
    // For example, left and right borders of 1 each in a width of 1 give k = 0.5, so each becomes
    // 0.5 and the middle column vanishes. The source borders are not shrunk, so each corner
    // picture is squeezed, not cropped.
    if (left + right > r.width && left + right > 0.0f) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Border components run left, bottom, right, top, here in texture pixels, matching the
    // world-unit cuts in xs and ys index by index.
    const float us[4] = {src.xMin(), src.xMin() + border.x, src.xMax() - border.z, src.xMax()};
    const float vs[4] = {src.yMin(), src.yMin() + border.y, src.yMax() - border.w, src.yMax()};
    const WorldFrame& f = worldFrame();
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    auto corner = [&](float x, float y) { return f.At(x * fx, y * fy); };
    const Color tint = Tint(color);
    const BlendMode blend = Blend();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Zero borders or a fully squeezed middle leave empty strips; these are skipped on the
            // world side here and on the texture side next.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            if (us[i + 1] - us[i] <= 0.0f || vs[j + 1] - vs[j] <= 0.0f) continue;
            context.DrawQuad(s.texture(),
                             {corner(xs[i], ys[j]), corner(xs[i + 1], ys[j]), corner(xs[i + 1], ys[j + 1]),
                              corner(xs[i], ys[j + 1])},
                             Rect(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]), tint, blend);
        }
}

// Rebuilds the picture on every masked draw, since masks, transforms and source pixels may have
// changed. The caller must have checked the sprite and its texture, and passes the Simple-mode
// local rect.
bool SpriteRenderer::MaskedPicture(const Rect& r) const {
    std::vector<const SpriteMask*> masks;
    for (const SpriteMask* m : SpriteMask::Active())
        if (m->Affects(*this)) masks.push_back(m);
    const bool inside = maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    if (masks.empty()) {
        // Nothing to cut: the sprite shows whole outside masks and not at all inside them.
        if (Texture2D* own = masked_.get()) Object::DestroyImmediate(own);
        masked_ = nullptr;
        return !inside;
    }
    const Sprite& s = *sprite;
    const Texture2D& source = *s.texture();
    const Rect& src = s.rect();
    const int w = static_cast<int>(std::lround(src.width)), h = static_cast<int>(std::lround(src.height));
    if (w <= 0 || h <= 0) return false;
    Texture2D* own = masked_.get();
    // A texture's size is fixed at construction, so a sprite of another size needs a new one.
    if (own && (own->width() != w || own->height() != h)) {
        Object::DestroyImmediate(own);
        own = nullptr;
    }
    if (!own) {
        own = new Texture2D(w, h);
        masked_ = own;
    }
    own->filterMode = source.filterMode;
    // Each pixel is kept or cleared by where its centre lands in the world, flips included.
    const WorldFrame& f = worldFrame();
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    const int x0 = static_cast<int>(src.x), y0 = static_cast<int>(src.y);
    const auto& from = source.GetPixels();
    // Starts fully transparent, so only the kept pixels need writing below.
    std::vector<Color32> pixels(static_cast<size_t>(w) * h, Color32(0, 0, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The half-pixel offset samples centres: with 4 pixels over a width of 2 starting at
            // -1, pixel 0 lands at -0.75 and pixel 3 at 0.75.
            const float lx = r.xMin() + (x + 0.5f) * r.width / w, ly = r.yMin() + (y + 0.5f) * r.height / h;
            const Vector3 world = f.At(lx * fx, ly * fy);
            bool covered = false;
            // Masks combine as a union: the first one covering the point settles it.
            for (const SpriteMask* m : masks)
                if ((covered = m->Covers({world.x, world.y}))) break;
            // One comparison serves both modes: inside keeps covered pixels, outside keeps
            // uncovered ones.
            if (covered == inside)
                pixels[static_cast<size_t>(y) * w + x] =
                    from[static_cast<size_t>(y0 + y) * source.width() + static_cast<size_t>(x0 + x)];
        }
    own->SetPixels(pixels);
    // Must follow SetPixels: it clears the dirty flag and raises the revision by which a back end
    // notices new pixels.
    own->Apply();
    return true;
}

}  // namespace engine

GRAVIK_REFLECT(engine::SpriteDrawMode, "SpriteDrawMode") {
    type.Values();
}

GRAVIK_REFLECT(engine::SpriteSortPoint, "SpriteSortPoint") {
    type.Values();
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
        .Field("maskInteraction", &engine::SpriteRenderer::maskInteraction)
        .Property("bounds", &engine::SpriteRenderer::bounds);
}
