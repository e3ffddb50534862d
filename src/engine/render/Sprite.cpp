/*
 * Builds sprites over a rectangle of a texture and works out the local area they cover. Create
 * checks its input before allocating, so a refused call leaves nothing to free. SetBorder checks
 * against the rectangle stored by Create, and bounds() divides by the scale that Create has
 * required to be positive.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"

namespace engine {

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture || texture->IsDestroyed()) {
        Log::Error("Sprite::Create: no texture given");
        return nullptr;
    }
    // Edges may touch the texture's border, and a rectangle of zero width or height passes.
    bool inside = rect.x >= 0.0f && rect.y >= 0.0f && rect.width >= 0.0f && rect.height >= 0.0f &&
                  rect.xMax() <= static_cast<float>(texture->width()) &&
                  rect.yMax() <= static_cast<float>(texture->height());
    if (!inside) {
        Log::Error(Format("Sprite::Create: the rectangle {0} does not lie within the {1} x {2} texture",
                          rect.ToString(), texture->width(), texture->height()),
                   texture);
        return nullptr;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(pixelsPerUnit > 0.0f)) {
        Log::Error(Format("Sprite::Create: pixelsPerUnit must be positive, got {0}", pixelsPerUnit), texture);
        return nullptr;
    }
    auto* sprite = new Sprite();
    sprite->texture_ = texture;
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

bool Sprite::SetBorder(Vector4 border) {
    // Opposite borders may meet but not overlap: on a 32 pixel wide sprite, left 16 and right 16
    // fit, while 20 and 13 do not.
    const bool ok = border.x >= 0.0f && border.y >= 0.0f && border.z >= 0.0f && border.w >= 0.0f &&
                    border.x + border.z <= rect_.width && border.y + border.w <= rect_.height;
    if (!ok) {
        Log::Error(
            Format("Sprite '{0}': the border ({1}, {2}, {3}, {4}) does not fit its {5} x {6} rectangle",
                   name(), border.x, border.y, border.z, border.w, rect_.width, rect_.height),
            this);
        return false;
    }
    border_ = border;
    return true;
}

Bounds Sprite::bounds() const {
    Vector2 size = rect_.size() / pixelsPerUnit_;
    // The pivot sits at the local origin, so the centre is offset from it. A 32 x 64 rectangle at
    // 32 pixels per unit with pivot (0.5, 0.25) has size (1, 2) and centre (0, 0.5).
    Vector3 center((0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0.0f);
    return Bounds(center, Vector3(size.x, size.y, 0.0f));
}

}  // namespace engine

GRAVIK_REFLECT(engine::Sprite, "Sprite") {
    type.Base<engine::Asset>()
        .Property("rect", &engine::Sprite::rect)
        .Property("pivot", &engine::Sprite::pivot)
        .Property("pixelsPerUnit", &engine::Sprite::pixelsPerUnit)
        .Property("border", &engine::Sprite::border)
        .Property("bounds", &engine::Sprite::bounds);
}
