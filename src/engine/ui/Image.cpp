/*
 * Draws a sprite or a plain colour into an image's canvas rectangle, whole or partly filled.
 * Straight fills crop the target and the sprite's source rectangle by the same fraction and end in
 * one quad. A partial radial fill becomes a triangle fan whose points are fractions of the
 * rectangle, mapped to both pixels and texture coordinates.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Mathf.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Texture2D.h"

namespace engine {

Vector2 Image::PreferredSize() const {
    const Sprite* s = sprite.get();
    return s ? Vector2(s->rect().width, s->rect().height) : Vector2::zero();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // Brings the anchors together first, so the size delta is the full size and not an addition to
    // a stretched span of the parent.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(PreferredSize());
}

namespace {

// Texture coordinates (from the texture's top-left) of a fraction of the sprite's rectangle.
Vector2 Uv(const Sprite* s, Vector2 f) {
    if (!s || !s->texture()) return Vector2::zero();
    const Rect& r = s->rect();
    const float w = static_cast<float>(s->texture()->width()), h = static_cast<float>(s->texture()->height());
    // Sprite rows count from the bottom, so v is flipped. For a rectangle at (64, 0) sized 64 x 64
    // in a 256 x 128 texture, the fraction (0.5, 1) gives u = 96 / 256 = 0.375 and v = 1 - 64 /
    // 128 = 0.5.
    return {(r.x + f.x * r.width) / w, 1.0f - (r.y + f.y * r.height) / h};
}

// The point where a ray from the centre at `degrees` clockwise from up leaves the unit square,
// as a fraction of the square.
Vector2 EdgeAt(float degrees) {
    const float rad = degrees * Mathf::Deg2Rad;
    const float dx = std::sin(rad), dy = std::cos(rad);
    // Stretches the direction until its longer component is 0.5: 90 degrees gives (1, 0.5) and 45
    // gives the corner (1, 1). Sine and cosine are never both zero, so neither is the divisor.
    const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

}  // namespace

void Image::Draw(RenderContext& context, const Canvas& canvas, float alpha) const {
    const Rect r = CanvasRect();
    const Sprite* s = sprite.get();
    const Texture2D* texture = s ? s->texture() : nullptr;
    const Rect spriteRect = s ? s->rect() : Rect();
    const float amount = Mathf::Clamp01(fillAmount);
    const Color tint = Tinted(alpha);
    if (type == ImageType::Filled && amount <= 0.0f) return;

    // A full radial fill also comes here and draws as a plain quad, with neither rectangle
    // cropped.
    if (type != ImageType::Filled || amount >= 1.0f || fillMethod != FillMethod::Radial360) {
        Rect shown = r, part = spriteRect;
        if (type == ImageType::Filled && fillMethod == FillMethod::Horizontal) {
            shown.width *= amount;
            part.width *= amount;
            if (fillOrigin == 1) {
                shown.x = r.xMax() - shown.width;
                part.x = spriteRect.xMax() - part.width;
            }
        } else if (type == ImageType::Filled && fillMethod == FillMethod::Vertical) {
            shown.height *= amount;
            part.height *= amount;
            if (fillOrigin == 1) {
                shown.y = r.yMax() - shown.height;
                part.y = spriteRect.yMax() - part.height;
            }
        }
        context.DrawQuad(texture, Corners(canvas, context, shown), part, tint, Blend());
        return;
    }

    // Radial: a fan from the centre through the square's corners passed on the way round.
    std::vector<Vector2> fan{{0.5f, 0.5f}, EdgeAt(0.0f)};
    const float end = amount * 360.0f;
    // Half full, end is 180, so the corners at 45 and 135 are added, giving five points and three
    // triangles. The strict comparison avoids a repeated point when end falls on a corner.
    for (float corner = 45.0f; corner < end; corner += 90.0f) fan.push_back(EdgeAt(corner));
    fan.push_back(EdgeAt(end));
    std::vector<DrawVertex> vertices;
    const Color32 c32 = tint;
    for (Vector2 f : fan) {
        const Rect at(r.x + f.x * r.width, r.y + f.y * r.height, 0.0f, 0.0f);
        vertices.push_back({context.WorldToPixel(Corners(canvas, context, at)[0]), c32, Uv(s, f)});
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    context.DrawTriangles(texture, vertices, indices, Blend());
}

}  // namespace engine

GRAVIK_REFLECT(engine::Image, "Image") {
    type.Base<engine::Graphic>()
        .Field("sprite", &engine::Image::sprite)
        .Field("type", &engine::Image::type)
        .Field("fillMethod", &engine::Image::fillMethod)
        .Field("fillOrigin", &engine::Image::fillOrigin)
        .Field("fillAmount", &engine::Image::fillAmount);
}
GRAVIK_REFLECT(engine::ImageType, "ImageType") {
    type.Values();
}
GRAVIK_REFLECT(engine::FillMethod, "FillMethod") {
    type.Values();
}
