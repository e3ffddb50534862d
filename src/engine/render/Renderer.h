#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

class Material;
class RenderContext;

// Anything the cameras draw. Each frame the pipeline takes every active, enabled renderer of the
// loaded scenes, sorts them once (sorting layer, then sortingOrder, then the sort point along the
// transparency axis: further up the screen draws first, then creation order), culls them per
// camera by its culling mask and the world bounds, and calls Draw on the ones that stay.
// A renderer that starts or stops being drawn by any camera sends OnBecameVisible or
// OnBecameInvisible to the enabled behaviours of its object after the frame's drawing.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int32_t sortingOrder = 0;
    // What it is drawn with; none draws plainly (alpha blend, no tint).
    Handle<Material> sharedMaterial;
    // This renderer's own copy of the shared material (or a new default one), made on first
    // use and freed with the renderer; changing it changes only this renderer.
    Material* material();

    // Drawn by some camera in the last frame drawn.
    bool isVisible() const { return visible_; }
    // What it covers in the world (z size 0 for flat things).
    virtual Bounds bounds() const = 0;
    // The point sorted along the transparency axis, given this frame's bounds(); the
    // transform's position by default.
    virtual Vector3 SortPoint(const Bounds& worldBounds) const;
    // Appends its drawing to the context; runs once per camera that sees it.
    virtual void Draw(RenderContext& context) const = 0;

    // Every renderer alive, in creation order (engine use).
    static const std::vector<Renderer*>& All();

protected:
    Renderer();
    // The material's "_Color" times the colour, and the material's blend.
    Color Tint(const Color& color) const;
    BlendMode Blend() const;

    // Its transform as origin and axes in the world: local (x, y) lies at origin + x ex + y ey.
    // Kept until the transform or one above it changes, so a frame's bounds and draw (and a
    // still renderer's frames) walk the hierarchy once.
    struct WorldFrame {
        Vector3 origin, ex, ey;
        Vector3 At(float x, float y) const { return origin + ex * x + ey * y; }
    };
    const WorldFrame& worldFrame() const;

private:
    friend class RenderPipeline;
    mutable WorldFrame frame_;
    mutable uint64_t frameAt_ = 0;  // Transform::changeCount() when frame_ was taken; 0 for never
    Handle<Material> ownMaterial_;
    bool visible_ = false;
    bool drawnThisFrame_ = false;
};

// Makes every renderer below its object sort as one, at the group's sorting layer, order and
// position; inside the group its renderers sort among themselves as usual. Nested groups sort as
// the outermost one.
class SortingGroup : public Behaviour {
public:
    SortingGroup();
    ~SortingGroup() override;
    std::string sortingLayerName = "Default";
    int32_t sortingOrder = 0;
    // What it is drawn with; none draws plainly (alpha blend, no tint).
    Handle<Material> sharedMaterial;
    // This renderer's own copy of the shared material (or a new default one), made on first
    // use and freed with the renderer; changing it changes only this renderer.
    Material* material();

    // How many groups exist, so the pipeline skips the parent walk when there are none.
    static int Count();
};

}  // namespace engine
