#pragma once
#include <cstdint>
#include <memory>
#include <span>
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
//
// While the view stands still, the cells of each square chunk of the map are drawn once into a
// picture kept between frames, and each frame copies the pictures: a chunk is drawn again when
// one of its cells changes, an animated cell of it shows another frame, or a texture it uses is
// applied again. The pictures give the same pixels as drawing the cells would; where they could
// not (a translucent chunk, sprites reaching past their cells, a rotated view or map, a blend
// other than alpha, a view that moves from frame to frame, or cameras that each see the map
// differently), the cells are drawn one by one as before.
class TilemapRenderer : public Renderer {
public:
    TilemapRenderer();
    ~TilemapRenderer() override;

    Bounds bounds() const override;
    void Draw(RenderContext& context) const override;

    // What the last Draw did (tests and benchmarks): cells drawn one by one, chunk pictures
    // copied, and chunks drawn into their pictures again.
    struct DrawCounts {
        int cells = 0;
        int copied = 0;
        int redrawn = 0;
    };
    const DrawCounts& lastDraw() const { return counts_; }

    // Cells along each side of a chunk.
    static constexpr int kChunkSide = 8;

private:
    struct Cache;
    struct ChunkState;
    Tilemap* Map() const;
    void Relayout(const Tilemap& map) const;
    // Draws the cells in the order given, skipping those the view cannot show.
    void DrawCells(RenderContext& context, const Tilemap& map, std::span<const Vector3Int> cells) const;
    // Draws through the chunk pictures; false when they cannot stand for the cells this frame.
    bool DrawChunks(RenderContext& context, const Tilemap& map) const;
    // Finds where the chunk's picture lies in the view; false when it cannot stand for its cells.
    bool Survey(RenderContext& context, const Tilemap& map, ChunkState& chunk) const;

    mutable std::unique_ptr<Cache> cache_;
    mutable DrawCounts counts_;
};

}  // namespace engine
