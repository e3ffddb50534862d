#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ai/AStarTag.h"
#include "engine/base/Bounds.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapView.h"
#include "world/TileEnums.h"

namespace engine {
class Grid;
class SceneObject;
class TilemapLightCollider2D;
}  // namespace engine

namespace Gravik {

class BaseTile;

// The height of a ground cell, for the path graph's scan.
struct TilemapElevationInfo {
    int32_t Elevation = 0;
    Gravik::AStarElevation AStarElevation = Gravik::AStarElevation::Ground;
    engine::Handle<Gravik::BaseTile> BaseTile;
};

GRAVIK_ENUM(Borders, int32_t, (None, 0), (Top, 1), (Right, 2), (Bottom, 4), (Left, 8), (TopRight, 3),
            (TopBottom, 5), (RightBottom, 6), (TopRightBottom, 7), (TopLeft, 9), (RightLeft, 10),
            (TopRightLeft, 11), (BottomLeft, 12), (TopBottomLeft, 13), (RightBottomLeft, 14), (All, 15));

struct BordersUtility {
    static Borders FromDirection(engine::Vector2Int direction);
};

// A box whose cells count as stairs in the elevation table, whatever their tiles.
class CliffMask : public engine::Behaviour {
public:
    engine::Vector2 Size = engine::Vector2::one();
    engine::Vector2 Offset = engine::Vector2::zero();

    // Centred on the object plus Offset, 999 deep so that every z lies inside.
    engine::Bounds GetBounds() const;
};

// The registry of the active scene's tile maps under the root "Tilemap" (its children and their
// children, in drawing order from the lowest up), and the tile queries that other subsystems
// share. The caches rebuild themselves on the next query once the scene they came from is gone.
class TilemapUtility {
public:
    using TilemapFilter = std::function<bool(const engine::Tilemap&)>;
    using TileCheck = std::function<bool(const Gravik::BaseTile&)>;

    static constexpr int32_t GroundElevation = 0;
    static constexpr int32_t StairElevation = -1;

    static bool isCacheValid();
    static void ClearCache();
    static void TryRebuildCache();
    static void ForceRebuildCache();

    static engine::SceneObject* GetTilemapRoot();
    static engine::Grid* GetTilemapGrid();
    static engine::Vector3 CellToWorldPosition(const engine::Vector3Int& position);

    // The cached list itself (valid until the next rebuild).
    static const std::vector<engine::Tilemap*>& GetAllTilemapsBySortOrderAsc();
    static std::vector<engine::Tilemap*> GetAllTilemapsBySortOrderAsc(const TilemapFilter& filter);

    // The map's object name up to the first "_", or all of it, read exactly; none for other names.
    static std::optional<TileLayer> GetTileLayer(const engine::Tilemap& tilemap);
    static std::optional<TileExportLayer> GetTileExportLayer(const engine::Tilemap& tilemap);

    // None, with the error "Layer not found: <layer>", when no map has the layer.
    static const std::vector<engine::Tilemap*>* GetTilemapsByLayer(TileLayer layer);
    static engine::Tilemap* GetTilemapByLayer(TileLayer layer);
    static std::optional<engine::TilemapView> GetTilemapViewByLayer(TileLayer layer);
    static engine::Tilemap* GetTilemapsByExportLayer(TileExportLayer layer);

    // The light collider of the first WallsAndProps map, or nullptr.
    static engine::TilemapLightCollider2D* GetLightTilemapCollider2D();

    // The union of the cell bounds of the given maps (all when none) that hold a tile, grown from
    // the empty box at the origin, so the origin is always inside.
    static engine::BoundsInt GetCombinedTilemapBoundsInt();
    static engine::BoundsInt GetCombinedTilemapBoundsInt(std::span<engine::Tilemap* const> tilemaps);
    static engine::Bounds GetCombinedTilemapBounds();
    static engine::Bounds GetCombinedTilemapBounds(std::span<engine::Tilemap* const> tilemaps);
    // Every cell of the combined cell bounds, x fastest, then y, then z.
    static std::vector<engine::Vector3Int> GetAllPositionsWithin();

    // Filled only in authoring (BuildElevations_EditorOnly); in play every cell answers the default.
    static TilemapElevationInfo GetElevationAtPosition_EditorOnly(const engine::Vector3Int& position);
    // Computes the elevation table from the ground maps and the scene's cliff masks.
    static void BuildElevations_EditorOnly();

    static Gravik::BaseTile* GetTopmostTileAtLocation(const engine::Vector3Int& position,
                                                      const TilemapFilter& check = {});
    static engine::Tilemap* GetTilemapOfTopmostTileAtLocation(std::span<const engine::Vector3Int> positions,
                                                              const TilemapFilter& check = {});
    static engine::Tilemap* GetTilemapOfTopmostTileAtLocation(const engine::Vector3Int& position,
                                                              const TilemapFilter& check = {});
    static engine::Tilemap* GetTilemapOfTopmostTileAtLocation(const engine::BoundsInt& box,
                                                              const TilemapFilter& check = {});

    // From the topmost map down: the first tile at the cell that is a T passing the check.
    template <typename T>
    static T* FindTileByType(const engine::Vector3Int& position, engine::Tilemap** found = nullptr,
                             const std::function<bool(const T&)>& check = {}) {
        const auto& maps = GetAllTilemapsBySortOrderAsc();
        for (auto it = maps.rbegin(); it != maps.rend(); ++it) {
            T* tile = (*it)->GetTile<T>(position);
            if (tile && (!check || check(*tile))) {
                if (found) *found = *it;
                return tile;
            }
        }
        if (found) *found = nullptr;
        return nullptr;
    }

    static bool IsTilemapEmpty();
    static void CompressAllTilemapBounds();

    // Depth first over up, down, left, right: the connected cells whose BaseTile passes the check,
    // in the order taken.
    static std::vector<engine::Vector3Int> FloodFillGetTiles(engine::Tilemap& tilemap,
                                                             const engine::Vector3Int& position,
                                                             const TileCheck& check);
};

// Helpers on one tile map.
struct TilemapX {
    static bool IsEmpty(const engine::Tilemap& tilemap) { return tilemap.cellCount() == 0; }
    static Gravik::BaseTile* GetBaseTile(const engine::Tilemap& tilemap, const engine::Vector3Int& position);
    // The position snapped to whole units, less 0.5 in x and y, as a cell of the map's grid.
    static engine::Vector3Int CellNearPosition(const engine::Tilemap& tilemap,
                                               const engine::Vector3& position);
    static Gravik::BaseTile* GetBaseTileNearPosition(const engine::Tilemap& tilemap,
                                                     const engine::Vector3& position);
    // The tiles of the eight neighbours (up, up-right, right, ..., up-left), empty ones left out.
    static std::vector<engine::TileAsset*> GetAdjacentTiles(const engine::Tilemap& tilemap,
                                                            const engine::Vector3Int& position);
    template <typename T>
    static std::vector<T*> GetAdjacentTiles(const engine::Tilemap& tilemap,
                                            const engine::Vector3Int& position) {
        std::vector<T*> out;
        for (engine::TileAsset* tile : GetAdjacentTiles(tilemap, position))
            if (T* t = dynamic_cast<T*>(tile)) out.push_back(t);
        return out;
    }
    static std::vector<Gravik::BaseTile*> GetAdjacentBaseTiles(const engine::Tilemap& tilemap,
                                                               const engine::Vector3Int& position);
    static engine::TilemapView GetTilemapView(engine::Tilemap& tilemap) { return tilemap.view(); }
    static engine::Tilemap& GetTilemap(const engine::TilemapView& view) { return view.tilemap(); }
};

}  // namespace Gravik
