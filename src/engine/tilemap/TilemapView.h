#pragma once
#include "engine/base/Bounds.h"
#include "engine/base/VectorInt.h"

namespace engine {

class TileAsset;
class Tilemap;

// The read-only face of a tile map that tiles receive in their per-cell calls: they may read
// cells and schedule redraws, but not change cells. Made over a tile map for one call; cheap to
// copy.
class TilemapView {
public:
    explicit TilemapView(Tilemap& tilemap) : tilemap_(&tilemap) {}

    // The live tile at the cell, or nullptr.
    TileAsset* GetTile(const Vector3Int& position) const;
    template <typename T>
    T* GetTile(const Vector3Int& position) const {
        return dynamic_cast<T*>(GetTile(position));
    }
    // Schedules the cell's redraw (within the running refresh, or at once outside one).
    void RefreshTile(const Vector3Int& position) const;
    BoundsInt cellBounds() const;

    // The tile map behind the view.
    Tilemap& tilemap() const { return *tilemap_; }

private:
    Tilemap* tilemap_;
};

}  // namespace engine
