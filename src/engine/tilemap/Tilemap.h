#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/tilemap/TileAsset.h"
#include "engine/tilemap/TilemapView.h"

namespace engine {

class Grid;

// Cells of tile assets on the Grid of a parent object. Each cell keeps a reference to its tile
// and what the tile last answered for it (TileData, animation). Setting or clearing a cell asks
// the old and the new tile which cells to redraw (the cell itself is always redrawn); a redraw
// asks the cell's tile again. The redrawn cells are reported through cellsChanged once per
// operation, which is what renderers and the tile-map collider follow.
class Tilemap : public Behaviour {
public:
    // A tint over every cell, for renderers.
    Color color = Color::white();
    // Where a cell's sprite sits in the cell, as a fraction of the cell ((0.5, 0.5): its centre).
    Vector3 tileAnchor{0.5f, 0.5f, 0.0f};
    // Multiplies every animated cell's speed.
    float animationFrameRate = 1.0f;

    // The Grid of this object or its nearest parent with one; nullptr when there is none (the
    // map then uses unit cells).
    Grid* layoutGrid() const;

    // The live tile at the cell, or nullptr.
    TileAsset* GetTile(const Vector3Int& position) const;
    template <typename T>
    T* GetTile(const Vector3Int& position) const {
        return dynamic_cast<T*>(GetTile(position));
    }
    bool HasTile(const Vector3Int& position) const { return GetTile(position) != nullptr; }

    // nullptr clears the cell. Setting the tile a cell already holds does nothing.
    void SetTile(const Vector3Int& position, TileAsset* tile);
    // The i-th tile into the i-th cell, then one redraw of everything affected. The lists must be
    // as long as each other (the extra entries of the longer one are ignored, with a log line).
    void SetTiles(std::span<const Vector3Int> positions, std::span<TileAsset* const> tiles);
    // Empties every cell and the bounds.
    void ClearAllTiles();
    // Redraws the cell (inside a running operation: schedules it for that operation's redraw).
    void RefreshTile(const Vector3Int& position);
    // Redraws every cell.
    void RefreshAllTiles();

    // The box of cells tiles have been set in: it grows as tiles are set and shrinks only in
    // CompressBounds (and ClearAllTiles). Empty (size 0) before the first tile.
    BoundsInt cellBounds() const { return bounds_; }
    Vector3Int origin() const { return bounds_.position; }
    Vector3Int size() const { return bounds_.size; }
    // Shrinks the bounds to the cells holding tiles.
    void CompressBounds();
    // The cell bounds in the map's local units.
    Bounds localBounds() const;

    // The cell's colour: what its tile gave, or what SetColor gave since (unless the tile locks
    // its colour). White for an empty cell.
    Color GetColor(const Vector3Int& position) const;
    // Ignored on an empty cell and on a cell whose tile locks its colour. Lasts until the cell's
    // tile changes.
    void SetColor(const Vector3Int& position, const Color& color);

    // The number of distinct live tile assets in use, and of cells holding a live tile.
    int GetUsedTilesCount() const;
    int cellCount() const;

    // What the cell's tile last answered; nullptr for an empty cell. The animation is nullptr when
    // the cell is not animated. For renderers and colliders; valid until the map next changes.
    const TileData* GetCellData(const Vector3Int& position) const;
    const TileAnimationData* GetCellAnimation(const Vector3Int& position) const;
    // Every cell with a live tile, in no particular order.
    template <typename F>
    void ForEachCell(F&& visit) const {
        for (const auto& [key, chunk] : chunks_)
            for (int i = 0; i < kChunkCells; ++i)
                if (chunk->cells[i].present && chunk->cells[i].tile)
                    visit(chunk->PositionOf(i), chunk->cells[i].data);
    }

    // Through the grid and this object's transform.
    Vector3 CellToLocal(const Vector3Int& cell) const;
    Vector3 GetCellCenterLocal(const Vector3Int& cell) const;
    Vector3Int LocalToCell(const Vector3& local) const;
    Vector3 CellToWorld(const Vector3Int& cell) const;
    Vector3 GetCellCenterWorld(const Vector3Int& cell) const;
    Vector3Int WorldToCell(const Vector3& world) const;
    Vector3 cellSize() const;

    TilemapView view() { return TilemapView(*this); }

    // Counts every change of a cell's look, for caches that poll.
    uint64_t version() const { return version_; }
    // After each operation, the cells it redrew (each once), cleared ones included.
    Event<Tilemap&, const std::vector<Vector3Int>&> cellsChanged;

private:
    struct Cell {
        Handle<TileAsset> tile;
        TileData data;
        TileAnimationData animation;
        bool present = false;    // a tile was set here (it may since have been destroyed)
        bool scheduled = false;  // in dirty_ for the running operation
        bool animated = false;
        bool hasColor = false;
        Color color = Color::white();
    };

    // Cells live in square chunks of flat arrays, found by the chunk's coordinate: a level's
    // neighbouring cells share a chunk, so neighbour reads and redraws rarely leave it, and a
    // filled map allocates once per chunk rather than once per cell.
    static constexpr int kChunkShift = 4;
    static constexpr int kChunkSide = 1 << kChunkShift;
    static constexpr int kChunkCells = kChunkSide * kChunkSide;
    struct Chunk {
        Vector3Int origin;
        int present = 0;  // cells with `present` set
        std::array<Cell, kChunkCells> cells;
        Vector3Int PositionOf(int i) const {
            return {origin.x + (i & (kChunkSide - 1)), origin.y + (i >> kChunkShift), origin.z};
        }
    };
    static uint64_t ChunkKey(const Vector3Int& position);
    static int IndexIn(const Vector3Int& position) {
        return ((position.y & (kChunkSide - 1)) << kChunkShift) | (position.x & (kChunkSide - 1));
    }
    // The cell's slot, or nullptr when its chunk does not exist (Find) / after making it (Slot).
    Cell* Find(const Vector3Int& position) const;
    Cell& Slot(const Vector3Int& position);
    // The cell holding a tile (live or not), or nullptr.
    Cell* FindPresent(const Vector3Int& position) const {
        Cell* cell = Find(position);
        return cell && cell->present ? cell : nullptr;
    }
    void Erase(const Vector3Int& position, Cell& cell);
    // Every cell a tile was set in, live or not.
    template <typename F>
    void ForEachPresent(F&& visit) const {
        for (const auto& [key, chunk] : chunks_)
            for (int i = 0; i < kChunkCells; ++i)
                if (chunk->cells[i].present) visit(chunk->PositionOf(i));
    }
    void DropEmptyChunks();

    // Redraws are collected while an operation runs and done when the outermost one ends.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    void Schedule(const Vector3Int& position);
    void Place(const Vector3Int& position, TileAsset* tile);
    void Redraw(const Vector3Int& position);
    void Grow(const Vector3Int& position);

    std::unordered_map<uint64_t, std::unique_ptr<Chunk>> chunks_;
    // The chunk last looked up: most lookups are of a neighbour of the one before.
    mutable uint64_t lastKey_ = 0;
    mutable Chunk* lastChunk_ = nullptr;
    int present_ = 0;
    bool dropEmptyChunks_ = false;
    BoundsInt bounds_;
    int batchDepth_ = 0;
    std::vector<Vector3Int> dirty_;
    std::vector<Vector3Int> placed_;  // cells given a tile in this batch, started up after the redraw
    uint64_t version_ = 0;
};

}  // namespace engine
