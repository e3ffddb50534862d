#pragma once
#include "engine/assets/Asset.h"
#include "engine/base/Bounds.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector4.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Handle.h"

namespace engine {

// A rectangle of a texture placed in the world: `pixelsPerUnit` texture pixels make one world
// unit, and the pivot (a fraction of the rectangle, (0.5, 0.5) its centre) is the point that
// sits at the renderer's position.
class Sprite : public Asset {
public:
    Sprite() = default;

    // A sprite made in memory (it owns itself: Destroy it when done). Null, with a log line, when
    // the texture is missing, the rectangle does not lie within it, or pixelsPerUnit is not
    // positive.
    static Sprite* Create(Texture2D* texture, const Rect& rect, Vector2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f);

    Texture2D* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The area it covers in its renderer's local space (z size 0).
    Bounds bounds() const;
    // Texture pixels kept at their size when drawn sliced: left, bottom, right, top.
    Vector4 border() const { return border_; }
    // Borders that are negative or together wider or taller than the rectangle are refused
    // with a log line (the border stays as it was).
    bool SetBorder(Vector4 border);

private:
    Handle<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_ = Vector4::zero();
};

}  // namespace engine
