#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/scene/Behaviour.h"

namespace engine {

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

    // Drawn by some camera in the last frame drawn.
    bool isVisible() const { return visible_; }
    // What it covers in the world (z size 0 for flat things).
    virtual Bounds bounds() const = 0;
    // The point sorted along the transparency axis; the transform's position by default.
    virtual Vector3 SortPoint() const;
    // Appends its drawing to the context; runs once per camera that sees it.
    virtual void Draw(RenderContext& context) const = 0;

    // Every renderer alive, in creation order (engine use).
    static const std::vector<Renderer*>& All();

protected:
    Renderer();

private:
    friend class RenderPipeline;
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

    // How many groups exist, so the pipeline skips the parent walk when there are none.
    static int Count();
};

}  // namespace engine
