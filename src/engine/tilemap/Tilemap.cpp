/*
 * Keeps tiles in a sparse hash map of 16 by 16 chunks and turns edits into batched redraws. Public
 * edits open a batch, Place and Schedule fill dirty_ and placed_, and the outermost EndBatch
 * redraws the dirty cells, starts up the placed tiles, frees empty chunks and raises cellsChanged.
 * Tile callbacks run in the middle of this, so cells are looked up again after them. Cell lookups
 * go through Find, whose one-chunk cache even const calls update. Coordinate conversions take the
 * cell size from the parent Grid and go to and from world space by this object's transform.
 */
#include "engine/tilemap/Tilemap.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/tilemap/Grid.h"

namespace engine {

Grid* Tilemap::layoutGrid() const {
    return GetComponentInParent<Grid>(true);
}

Vector3 Tilemap::cellSize() const {
    Grid* grid = layoutGrid();
    return grid ? grid->cellSize : Vector3(1.0f, 1.0f, 0.0f);
}

Vector3 Tilemap::CellToLocal(const Vector3Int& cell) const {
    return Grid::CellToLocal(cellSize(), cell);
}

Vector3 Tilemap::GetCellCenterLocal(const Vector3Int& cell) const {
    // Half a cell on each axis; without a grid that adds (0.5, 0.5, 0) to the cell's corner.
    return CellToLocal(cell) + cellSize() * 0.5f;
}

Vector3Int Tilemap::LocalToCell(const Vector3& local) const {
    return Grid::LocalToCell(cellSize(), local);
}

Vector3 Tilemap::CellToWorld(const Vector3Int& cell) const {
    return transform().TransformPoint(CellToLocal(cell));
}

Vector3 Tilemap::GetCellCenterWorld(const Vector3Int& cell) const {
    return transform().TransformPoint(GetCellCenterLocal(cell));
}

Vector3Int Tilemap::WorldToCell(const Vector3& world) const {
    return LocalToCell(transform().InverseTransformPoint(world));
}

uint64_t Tilemap::ChunkKey(const Vector3Int& position) {
    // 24 bits of the chunk's x and y and 16 of z: far beyond any level.
    auto bits = [](int v, int width) {
        // Going through uint32_t keeps a negative's bit pattern, so the mask gives negative chunks
        // keys of their own: x = -1 lies in chunk -1, which becomes 0xFFFFFF.
        return static_cast<uint64_t>(static_cast<uint32_t>(v)) & ((1ull << width) - 1);
    };
    return (bits(position.x >> kChunkShift, 24) << 40) | (bits(position.y >> kChunkShift, 24) << 16) |
           bits(position.z, 16);
}

Tilemap::Cell* Tilemap::Find(const Vector3Int& position) const {
    const uint64_t key = ChunkKey(position);
    // The pointer is tested as well as the key, because 0 is a real key: that of the chunk at the
    // origin. A failed lookup leaves the cache as it was.
    if (!lastChunk_ || lastKey_ != key) {
        auto it = chunks_.find(key);
        if (it == chunks_.end()) return nullptr;
        lastKey_ = key;
        lastChunk_ = it->second.get();
    }
    return &lastChunk_->cells[IndexIn(position)];
}

Tilemap::Cell& Tilemap::Slot(const Vector3Int& position) {
    if (Cell* cell = Find(position)) return *cell;
    auto chunk = std::make_unique<Chunk>();
    // Clearing the low four bits rounds down for negatives too: 17 gives 16 and -1 gives -16,
    // which agrees with the shift in ChunkKey.
    chunk->origin = Vector3Int(position.x & ~(kChunkSide - 1), position.y & ~(kChunkSide - 1), position.z);
    lastKey_ = ChunkKey(position);
    lastChunk_ = chunk.get();
    // A chunk made only to schedule a redraw holds no tile: the operation's end drops it again.
    dropEmptyChunks_ = true;
    // Only the owning pointer moves here; the chunk itself stays put, so lastChunk_ and references
    // to cells survive this and later insertions.
    chunks_.emplace(lastKey_, std::move(chunk));
    return lastChunk_->cells[IndexIn(position)];
}

void Tilemap::Erase(const Vector3Int& position, Cell& cell) {
    if (!cell.present) return;
    // The position may still be in dirty_. Losing the flag in the reset would let Schedule add it
    // a second time.
    const bool scheduled = cell.scheduled;
    cell = Cell{};
    cell.scheduled = scheduled;
    --present_;
    // The chunk exists: the cell was found in it.
    Chunk* chunk = lastKey_ == ChunkKey(position) ? lastChunk_ : chunks_.at(ChunkKey(position)).get();
    if (--chunk->present == 0) dropEmptyChunks_ = true;
}

void Tilemap::DropEmptyChunks() {
    dropEmptyChunks_ = false;
    std::erase_if(chunks_, [](const auto& entry) { return entry.second->present == 0; });
    // The cached chunk may be among those just freed.
    lastChunk_ = nullptr;
}

TileAsset* Tilemap::GetTile(const Vector3Int& position) const {
    Cell* cell = FindPresent(position);
    return cell ? cell->tile.get() : nullptr;
}

// A batch of one. Inside a running batch the inner EndBatch only lowers the depth, and the redraw
// waits for the outermost.
void Tilemap::SetTile(const Vector3Int& position, TileAsset* tile) {
    BeginBatch();
    Place(position, tile);
    EndBatch();
}

void Tilemap::SetTiles(std::span<const Vector3Int> positions, std::span<TileAsset* const> tiles) {
    if (positions.size() != tiles.size())
        Log::Error(
            Format("TILEMAP: SetTiles on '{0}' got {1} cells and {2} tiles; the extra ones are ignored",
                   name(), positions.size(), tiles.size()),
            this);
    size_t n = std::min(positions.size(), tiles.size());
    BeginBatch();
    dirty_.reserve(dirty_.size() + n);
    placed_.reserve(placed_.size() + n);
    for (size_t i = 0; i < n; ++i) Place(positions[i], tiles[i]);
    EndBatch();
}

void Tilemap::ClearAllTiles() {
    BeginBatch();
    std::vector<Vector3Int> filled;
    filled.reserve(static_cast<size_t>(present_));
    // Positions are copied out first, because Place lets tiles schedule other cells, which can add
    // chunks to the map being walked.
    ForEachPresent([&](const Vector3Int& position) { filled.push_back(position); });
    for (const Vector3Int& position : filled) Place(position, nullptr);
    // Reset before EndBatch, so that cellsChanged listeners of an outermost clear already see the
    // empty box.
    bounds_ = BoundsInt();
    EndBatch();
}

void Tilemap::RefreshTile(const Vector3Int& position) {
    BeginBatch();
    // An empty cell can be scheduled too: Redraw passes over it, but it is still reported in
    // cellsChanged.
    Schedule(position);
    EndBatch();
}

void Tilemap::RefreshAllTiles() {
    BeginBatch();
    std::vector<Vector3Int> filled;
    filled.reserve(static_cast<size_t>(present_));
    ForEachPresent([&](const Vector3Int& position) { filled.push_back(position); });
    for (const Vector3Int& position : filled) Schedule(position);
    EndBatch();
}

void Tilemap::Place(const Vector3Int& position, TileAsset* tile) {
    Cell* found = FindPresent(position);
    TileAsset* old = found ? found->tile.get() : nullptr;
    // Stops for a live tile set again and for clearing an empty cell. Clearing a cell whose tile
    // has been destroyed goes on: old is null there but found is not, and the cell still has to be
    // erased.
    if (old == tile && (tile || !found)) return;
    if (tile) {
        Cell& cell = Slot(position);
        if (!cell.present) {
            ++present_;
            ++lastChunk_->present;  // Slot left its chunk as the last one looked up
        }
        const bool scheduled = cell.scheduled;
        // Starting from a fresh cell drops the former tile's data, its animation and any colour
        // from SetColor.
        cell = Cell{};
        cell.scheduled = scheduled;
        cell.present = true;
        cell.tile = tile;
        Grow(position);
        placed_.push_back(position);
    } else {
        Erase(position, *found);
    }
    Schedule(position);
    // Both tiles are asked only after the cell has changed, so what they read through the view is
    // the new state.
    TilemapView self(*this);
    if (old) old->RefreshTile(position, self);
    if (tile) tile->RefreshTile(position, self);
}

void Tilemap::Schedule(const Vector3Int& position) {
    Cell& cell = Slot(position);
    // The flag keeps each position in dirty_ once without searching the list.
    if (cell.scheduled) return;
    cell.scheduled = true;
    dirty_.push_back(position);
}

void Tilemap::Redraw(const Vector3Int& position) {
    Cell* cell = FindPresent(position);
    if (!cell) return;
    TileAsset* tile = cell->tile.get();
    // The tile was destroyed after it was set. The redraw is where such a cell is finally emptied
    // and leaves the present counts.
    if (!tile) {
        Erase(position, *cell);
        return;
    }
    TilemapView self(*this);
    TileData data;
    tile->GetTileData(position, self, data);
    TileAnimationData animation;
    bool animated = tile->GetTileAnimationData(position, self, animation);
    // The tile's calls may have changed the map; look the cell up again.
    Cell* again = FindPresent(position);
    // The answers belong to the tile that was asked, so they are dropped if the cell now holds
    // another or none.
    if (!again || again->tile.get() != tile) return;
    again->data = std::move(data);
    again->animation = std::move(animation);
    again->animated = animated;
}

void Tilemap::EndBatch() {
    // The depth stays at 1 while the outermost batch redraws and starts up tiles, so a RefreshTile
    // from a callback nests to 2 and returns here instead of starting another pass.
    if (batchDepth_ > 1) {
        --batchDepth_;
        return;
    }
    // Redraws may schedule more cells; each is redrawn once per operation. Start-ups may place
    // nothing (the view is read-only), so one pass over them suffices.
    for (size_t i = 0; i < dirty_.size(); ++i) Redraw(dirty_[i]);
    std::vector<Vector3Int> placed = std::move(placed_);
    placed_.clear();
    TilemapView self(*this);
    for (const Vector3Int& position : placed)
        if (TileAsset* tile = GetTile(position)) tile->StartUp(position, self);
    std::vector<Vector3Int> changed = std::move(dirty_);
    dirty_.clear();
    // The flags must be cleared before empty chunks go and before listeners run; a flag left set
    // would make later Schedule calls skip the cell.
    for (const Vector3Int& position : changed)
        if (Cell* cell = Find(position)) cell->scheduled = false;
    if (dropEmptyChunks_) DropEmptyChunks();
    // Reset before the event, so that an edit made by a listener opens an outermost batch of its
    // own.
    batchDepth_ = 0;
    if (changed.empty()) return;
    ++version_;
    cellsChanged.Invoke(*this, changed);
}

void Tilemap::Grow(const Vector3Int& position) {
    if (bounds_.size.x == 0 || bounds_.size.y == 0 || bounds_.size.z == 0) {
        bounds_ = BoundsInt(position, Vector3Int(1, 1, 1));
        return;
    }
    // The upper corner is exclusive, hence the added one. A box holding only cell (0, 0, 0), grown
    // by (3, -1, 0), runs from (0, -1, 0) to (4, 1, 1), a size of (4, 2, 1).
    Vector3Int lo = Vector3Int::Min(bounds_.min(), position);
    Vector3Int hi = Vector3Int::Max(bounds_.max(), position + Vector3Int(1, 1, 1));
    bounds_.SetMinMax(lo, hi);
}

// Rebuilds the box from live tiles alone, so cells whose tile was destroyed no longer count.
// Neither version_ nor cellsChanged is touched.
void Tilemap::CompressBounds() {
    bounds_ = BoundsInt();
    ForEachCell([this](const Vector3Int& position, const TileData&) { Grow(position); });
}

Bounds Tilemap::localBounds() const {
    Bounds out;
    if (bounds_.size.x == 0 || bounds_.size.y == 0) return out;
    Vector3 lo = CellToLocal(bounds_.min());
    Vector3 hi = CellToLocal(bounds_.max());
    out.SetMinMax(Vector3::Min(lo, hi), Vector3::Max(lo, hi));
    return out;
}

Color Tilemap::GetColor(const Vector3Int& position) const {
    const Cell* found = FindPresent(position);
    if (!found || !found->tile) return Color::white();
    const Cell& cell = *found;
    // A lock wins over a colour set earlier: if a redraw brings LockColor, the cell's own colour
    // is hidden but kept.
    return cell.hasColor && !HasFlag(cell.data.flags, TileFlags::LockColor) ? cell.color : cell.data.color;
}

void Tilemap::SetColor(const Vector3Int& position, const Color& color) {
    Cell* cell = FindPresent(position);
    if (!cell || !cell->tile || HasFlag(cell->data.flags, TileFlags::LockColor)) return;
    cell->hasColor = true;
    cell->color = color;
    // The tile is not asked again, as its data has not changed, so the change is reported here
    // without a batch.
    ++version_;
    cellsChanged.Invoke(*this, std::vector<Vector3Int>{position});
}

int Tilemap::GetUsedTilesCount() const {
    std::unordered_set<int32_t> seen;
    for (const auto& [key, chunk] : chunks_)
        for (const Cell& cell : chunk->cells)
            if (cell.present && cell.tile) seen.insert(cell.tile.InstanceId());
    return static_cast<int>(seen.size());
}

// Walks all 256 slots of each chunk. present_ would not do, since it also counts cells whose tile
// has been destroyed.
int Tilemap::cellCount() const {
    int count = 0;
    ForEachCell([&count](const Vector3Int&, const TileData&) { ++count; });
    return count;
}

const TileData* Tilemap::GetCellData(const Vector3Int& position) const {
    const Cell* cell = FindPresent(position);
    return !cell || !cell->tile ? nullptr : &cell->data;
}

const TileAnimationData* Tilemap::GetCellAnimation(const Vector3Int& position) const {
    const Cell* cell = FindPresent(position);
    return !cell || !cell->tile || !cell->animated ? nullptr : &cell->animation;
}

}  // namespace engine

// Registers the settings only; the cells are not among the fields.
GRAVIK_REFLECT(engine::Tilemap, "Tilemap") {
    type.Base<engine::Behaviour>()
        .Field("color", &engine::Tilemap::color)
        .Field("tileAnchor", &engine::Tilemap::tileAnchor)
        .Field("animationFrameRate", &engine::Tilemap::animationFrameRate);
}
