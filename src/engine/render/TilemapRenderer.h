#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/VectorInt.h"
#include "engine/render/Renderer.h"

namespace engine {

class Tilemap;

// Draws the Tilemap on its object as one renderer (it sorts as a whole among the others): each
// cell's sprite at the cell's anchor, moved by the cell's tile transform and tinted by the map's
// and the cell's colours. Rows draw from the top down, so a taller sprite in a lower row covers
// the row above it. Animated cells step through their frames on game time. Only cells the
// camera sees are drawn.
class TilemapRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Draw(RenderContext& context) const override;

private:
    Tilemap* Map() const;
    // The cells in drawing order, rebuilt when the map's version changes.
    mutable std::vector<Vector3Int> order_;
    mutable uint64_t orderVersion_ = ~uint64_t(0);
    mutable const Tilemap* orderMap_ = nullptr;
};

}  // namespace engine
