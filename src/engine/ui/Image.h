#pragma once
#include <cstdint>

#include "engine/base/Enum.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"

namespace engine {

GRAVIK_ENUM(ImageType, int32_t, (Simple, 0), (Filled, 1));
GRAVIK_ENUM(FillMethod, int32_t, (Horizontal, 0), (Vertical, 1), (Radial360, 2));

// A user-interface picture: a sprite stretched over its rectangle and tinted by `color`, or the
// colour alone without a sprite. Filled images show `fillAmount` of it: from the left (origin 0)
// or right (1), from the bottom (0) or top (1), or clockwise from the top for radial fills.
class Image : public Graphic {
public:
    Handle<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int32_t fillOrigin = 0;
    float fillAmount = 1.0f;

    // Sizes the rectangle to the sprite's pixels (no sprite: unchanged).
    void SetNativeSize();
    Vector2 PreferredSize() const override;
    void Draw(RenderContext& context, const Canvas& canvas, float alpha) const override;
};

}  // namespace engine
