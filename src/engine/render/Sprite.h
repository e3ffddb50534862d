#pragma once
#include "engine/assets/Asset.h"
#include "engine/base/Bounds.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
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

private:
    Handle<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
