#pragma once
#include <unordered_set>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Tilemap;

// Something that blocks light: point lights cast shadows behind it. Only active, enabled
// colliders block; switching one off lifts its shadow from the next frame.
class LightCollider2D : public Behaviour {
public:
    ~LightCollider2D() override;

    // Appends the world rectangles it blocks that touch the region.
    virtual void Occluders(const Rect& region, std::vector<Rect>& out) const = 0;

    // Every light collider alive, in creation order (engine use).
    static const std::vector<LightCollider2D*>& All();

protected:
    LightCollider2D();
};

// A box of `size` around the object's position plus `offset` (both scaled by the transform; a
// rotated object blocks the box's bounding rectangle).
class BoxLightCollider2D : public LightCollider2D {
public:
    Vector2 size = Vector2(1, 1);
    Vector2 offset;

    Rect WorldRect() const;
    void Occluders(const Rect& region, std::vector<Rect>& out) const override;
};

// Blocks light with the cells of the Tilemap on its object whose tile asks for a collider. It
// reads the cells when enabled and on Rebuild only, not as tiles change: a loader keeps it
// disabled while it fills the map, and code that removes tiles calls Rebuild afterwards.
class TilemapLightCollider2D : public LightCollider2D {
public:
    // Reads the blocking cells of the tile map again. Without a Tilemap on the object it logs
    // once and blocks nothing.
    void Rebuild();
    // How many cells block light since the last rebuild.
    int blockingCellCount() const { return static_cast<int>(cells_.size()); }

    void OnEnable() override;
    void Occluders(const Rect& region, std::vector<Rect>& out) const override;

private:
    std::unordered_set<Vector3Int> cells_;
    bool flat_ = true;  // every blocking cell on layer 0, so a region can be walked cell by cell
    bool reportedMissingMap_ = false;
};

}  // namespace engine
