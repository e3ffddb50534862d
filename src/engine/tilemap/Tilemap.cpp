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

TileAsset* Tilemap::GetTile(const Vector3Int& position) const {
    auto it = cells_.find(position);
    return it == cells_.end() ? nullptr : it->second.tile.get();
}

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
    for (size_t i = 0; i < n; ++i) Place(positions[i], tiles[i]);
    EndBatch();
}

void Tilemap::ClearAllTiles() {
    BeginBatch();
    std::vector<Vector3Int> filled;
    filled.reserve(cells_.size());
    for (const auto& [position, cell] : cells_) filled.push_back(position);
    for (const Vector3Int& position : filled) Place(position, nullptr);
    bounds_ = BoundsInt();
    EndBatch();
}

void Tilemap::RefreshTile(const Vector3Int& position) {
    BeginBatch();
    Schedule(position);
    EndBatch();
}

void Tilemap::RefreshAllTiles() {
    BeginBatch();
    for (const auto& [position, cell] : cells_) Schedule(position);
    EndBatch();
}

void Tilemap::Place(const Vector3Int& position, TileAsset* tile) {
    auto it = cells_.find(position);
    TileAsset* old = it == cells_.end() ? nullptr : it->second.tile.get();
    if (old == tile && (tile || it == cells_.end())) return;
    if (tile) {
        Cell& cell = cells_[position];
        cell = Cell{};
        cell.tile = tile;
        Grow(position);
        placed_.push_back(position);
    } else {
        cells_.erase(position);
    }
    Schedule(position);
    TilemapView self(*this);
    if (old) old->RefreshTile(position, self);
    if (tile) tile->RefreshTile(position, self);
}

void Tilemap::Schedule(const Vector3Int& position) {
    if (dirtySet_.insert(position).second) dirty_.push_back(position);
}

void Tilemap::Redraw(const Vector3Int& position) {
    auto it = cells_.find(position);
    if (it == cells_.end()) return;
    Cell& cell = it->second;
    TileAsset* tile = cell.tile.get();
    if (!tile) {
        cells_.erase(it);
        return;
    }
    TilemapView self(*this);
    TileData data;
    tile->GetTileData(position, self, data);
    TileAnimationData animation;
    bool animated = tile->GetTileAnimationData(position, self, animation);
    // The tile's calls may have changed the map; look the cell up again.
    auto again = cells_.find(position);
    if (again == cells_.end() || again->second.tile.get() != tile) return;
    again->second.data = std::move(data);
    again->second.animation = std::move(animation);
    again->second.animated = animated;
}

void Tilemap::EndBatch() {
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
    dirtySet_.clear();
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
    Vector3Int lo = Vector3Int::Min(bounds_.min(), position);
    Vector3Int hi = Vector3Int::Max(bounds_.max(), position + Vector3Int(1, 1, 1));
    bounds_.SetMinMax(lo, hi);
}

void Tilemap::CompressBounds() {
    bounds_ = BoundsInt();
    for (const auto& [position, cell] : cells_)
        if (cell.tile) Grow(position);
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
    auto it = cells_.find(position);
    if (it == cells_.end() || !it->second.tile) return Color::white();
    const Cell& cell = it->second;
    return cell.hasColor && !HasFlag(cell.data.flags, TileFlags::LockColor) ? cell.color : cell.data.color;
}

void Tilemap::SetColor(const Vector3Int& position, const Color& color) {
    auto it = cells_.find(position);
    if (it == cells_.end() || !it->second.tile || HasFlag(it->second.data.flags, TileFlags::LockColor))
        return;
    it->second.hasColor = true;
    it->second.color = color;
    ++version_;
    cellsChanged.Invoke(*this, std::vector<Vector3Int>{position});
}

int Tilemap::GetUsedTilesCount() const {
    std::unordered_set<int32_t> seen;
    for (const auto& [position, cell] : cells_)
        if (cell.tile) seen.insert(cell.tile.InstanceId());
    return static_cast<int>(seen.size());
}

int Tilemap::cellCount() const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const auto& entry) {
        return static_cast<bool>(entry.second.tile);
    }));
}

const TileData* Tilemap::GetCellData(const Vector3Int& position) const {
    auto it = cells_.find(position);
    return it == cells_.end() || !it->second.tile ? nullptr : &it->second.data;
}

const TileAnimationData* Tilemap::GetCellAnimation(const Vector3Int& position) const {
    auto it = cells_.find(position);
    return it == cells_.end() || !it->second.tile || !it->second.animated ? nullptr : &it->second.animation;
}

}  // namespace engine

GRAVIK_REFLECT(engine::Tilemap, "Tilemap") {
    type.Base<engine::Behaviour>()
        .Field("color", &engine::Tilemap::color)
        .Field("tileAnchor", &engine::Tilemap::tileAnchor)
        .Field("animationFrameRate", &engine::Tilemap::animationFrameRate);
}
