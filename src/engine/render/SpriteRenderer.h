#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/scene/Handle.h"

namespace engine {

GRAVIK_ENUM(SpriteDrawMode, int32_t, (Simple, 0), (Sliced, 1), (Tiled, 2));
// Which point of a sprite renderer is sorted: its bounds' centre or its transform (the pivot).
GRAVIK_ENUM(SpriteSortPoint, int32_t, (Center, 0), (Pivot, 1));

// Shows a sprite at its object's transform, tinted by `color` and mirrored by the flips. Tiled,
// it fills `size` (world units, placed by the sprite's pivot) with whole and cut copies of the
// sprite from the bottom-left corner. Sliced, it fills `size` with the sprite cut in nine by its
// border: corners keep their size, edges stretch along and the centre both ways (borders wider
// than the size shrink in proportion). Masks (SpriteMask) act on simple drawing only.
class SpriteRenderer : public Renderer {
public:
    ~SpriteRenderer() override;

    Handle<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1.0f, 1.0f};
    SpriteSortPoint spriteSortPoint = SpriteSortPoint::Center;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // World bounds of what it shows (an empty box at its position without a sprite).
    Bounds bounds() const override;
    Vector3 SortPoint(const Bounds& worldBounds) const override;
    void Draw(RenderContext& context) const override;

private:
    // The drawn area in local space.
    Rect LocalRect() const;
    void DrawSliced(RenderContext& context, const Rect& area) const;
    // The sprite's pixels with those the masks hide made clear; false when nothing shows.
    bool MaskedPicture(const Rect& area) const;

    mutable Handle<Texture2D> masked_;  // this renderer's own picture while masks act on it
};

}  // namespace engine
