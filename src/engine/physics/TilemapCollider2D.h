#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/VectorInt.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class Tilemap;

// The collider of the Tilemap on its object: one box per cell whose tile asks for a collider
// (TileColliderType Grid or Sprite), in the tile map's local space. It follows the tile map cell
// by cell: a changed cell rebuilds only its own box, so destroying a wall tile costs the same on
// any size of map. Merge it into a CompositeCollider2D to report the whole map as one collider.
class TilemapCollider2D : public Collider2D {
public:
    void OnEnable() override;
    void OnDisable() override;
    void BuildShapes(ColliderShapeSink& sink) const override;

    // The cell a part of this collider stands for (engine use and tests).
    static uint64_t PartOf(const Vector3Int& cell);

private:
    Tilemap* tilemap() const;
    void OnCellsChanged(Tilemap& tilemap, const std::vector<Vector3Int>& cells);
    void ShapesOf(const Tilemap& tilemap, const Vector3Int& cell, std::vector<ColliderShape>& out) const;
    Tilemap* watched_ = nullptr;
};

}  // namespace engine
