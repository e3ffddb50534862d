/*
 * Finds the tile maps under the scene's root object named "Tilemap", sorts them into layers by
 * their names and answers questions about tiles, bounds and elevation from that. The maps are kept
 * in a cache that belongs to the current World; lookups call TryRebuildCache first, which searches
 * the scene again when the cache is empty or one of its maps has been destroyed. Elevations sit in
 * the same cache but are filled only by BuildElevations_EditorOnly, and a rebuild empties them.
 * TilemapX holds the helpers that work on a single map.
 */
#include "world/TilemapUtility.h"

#include <unordered_map>
#include <unordered_set>

#include "core/collections/EnumUtility.h"
#include "core/values/BoundsIntX.h"
#include "core/values/Vector3X.h"
#include "engine/base/Log.h"
#include "engine/light/LightCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tilemap/Grid.h"
#include "world/BaseTile.h"

using engine::Bounds;
using engine::BoundsInt;
using engine::Tilemap;
using engine::Vector3;
using engine::Vector3Int;
using namespace Gravik;

namespace Gravik {

namespace {

// The layer tables point at the same maps as the main list, so the members are cleared together;
// clearing just some would leave pointers to maps that are no longer watched.
struct Caches {
    std::vector<Tilemap*> tilemaps;
    // The same maps, to notice that one has been destroyed before handing out a dangling pointer.
    std::vector<engine::Handle<Tilemap>> alive;
    // A layer can have several maps, because a suffix after an underscore is ignored; an export
    // layer has one.
    std::unordered_map<TileLayer, std::vector<Tilemap*>> byLayer;
    std::unordered_map<TileExportLayer, Tilemap*> byExportLayer;
    std::unordered_map<Vector3Int, TilemapElevationInfo> elevations;
};

// The current World's: its maps go with it.
Caches& Cache() {
    return engine::WorldState<Caches>();
}

void AddMapOf(engine::SceneObject& object, Caches& c) {
    if (Tilemap* map = object.GetComponent<Tilemap>()) {
        c.tilemaps.push_back(map);
        c.alive.emplace_back(map);
    }
}

}  // namespace

// Accepts single steps along one axis, with y pointing up. Diagonals, longer steps and zero give
// None, for example (1, 1) or (0, 2).
Borders BordersUtility::FromDirection(engine::Vector2Int d) {
    if (d.x == 0 && d.y == 1) return Borders::Top;
    if (d.x == 1 && d.y == 0) return Borders::Right;
    if (d.x == 0 && d.y == -1) return Borders::Bottom;
    if (d.x == -1 && d.y == 0) return Borders::Left;
    return Borders::None;
}

// The transform's own z is left out and the box is made deep along z, so testing a point at z 0,
// as BuildElevations_EditorOnly does, is decided by x and y.
Bounds CliffMask::GetBounds() const {
    const Vector3 p = transform().position();
    Bounds box(Vector3(p.x + Offset.x, p.y + Offset.y, 0.0f), Vector3(Size.x, Size.y, 0.0f));
    box.Expand(Vector3(0.0f, 0.0f, 999.0f));
    return box;
}

// An empty cache counts as invalid, so a scene without maps is searched again at each lookup. Only
// known maps are checked: one that is added or renamed later goes unnoticed until
// ForceRebuildCache or ClearCache is called.
bool TilemapUtility::isCacheValid() {
    const Caches& c = Cache();
    if (c.tilemaps.empty()) return false;
    for (const auto& map : c.alive)
        if (!map) return false;
    return true;
}

void TilemapUtility::ClearCache() {
    Caches& c = Cache();
    c.tilemaps.clear();
    c.alive.clear();
    c.byLayer.clear();
    c.byExportLayer.clear();
    c.elevations.clear();
}

void TilemapUtility::TryRebuildCache() {
    if (!isCacheValid()) ForceRebuildCache();
}

// Clears first, so that without a root the cache ends up empty rather than stale.
void TilemapUtility::ForceRebuildCache() {
    ClearCache();
    engine::SceneObject* root = GetTilemapRoot();
    if (!root) return;
    Caches& c = Cache();
    const engine::Transform& t = root->transform();
    // Looks two levels deep, at the root's children and their children, and takes a parent before
    // its children. A map on the root itself or further down is not found.
    for (int i = 0; i < t.childCount(); ++i) {
        engine::SceneObject& child = t.GetChild(i)->sceneObject();
        AddMapOf(child, c);
        for (int k = 0; k < child.transform().childCount(); ++k)
            AddMapOf(child.transform().GetChild(k)->sceneObject(), c);
    }
    // "GroundAndPits_2" goes under the layer GroundAndPits and under the export layer
    // GroundAndPits_2. A map whose name fits neither stays in the main list. If two maps claim one
    // export layer, emplace keeps the first.
    for (Tilemap* map : c.tilemaps) {
        if (auto layer = GetTileLayer(*map)) c.byLayer[*layer].push_back(map);
        if (auto exportLayer = GetTileExportLayer(*map)) c.byExportLayer.emplace(*exportLayer, map);
    }
}

// Null when there is no World, the scene is not loaded or no live root has the name. The World is
// checked before the active scene is asked for.
engine::SceneObject* TilemapUtility::GetTilemapRoot() {
    if (!engine::World::Current()) return nullptr;
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    if (!scene.isLoaded()) return nullptr;
    for (engine::SceneObject* root : scene.GetRootObjects())
        if (root && !root->IsDestroyed() && root->name() == "Tilemap") return root;
    return nullptr;
}

engine::Grid* TilemapUtility::GetTilemapGrid() {
    engine::SceneObject* root = GetTilemapRoot();
    return root ? root->GetComponent<engine::Grid>() : nullptr;
}

// Without a grid, cells are taken as one unit wide with the origin at cell zero: cell (2, 3, 0)
// gives (2.5, 3.5, 0).
Vector3 TilemapUtility::CellToWorldPosition(const Vector3Int& position) {
    engine::Grid* grid = GetTilemapGrid();
    return grid ? grid->GetCellCenterWorld(position)
                : Vector3(position.x + 0.5f, position.y + 0.5f, static_cast<float>(position.z));
}

// The order is that of the walk in ForceRebuildCache, so the hierarchy has to list the maps from
// bottom to top for the topmost lookups to hold. The reference is to the cached list itself, which
// the next rebuild changes.
const std::vector<Tilemap*>& TilemapUtility::GetAllTilemapsBySortOrderAsc() {
    TryRebuildCache();
    return Cache().tilemaps;
}

// An empty filter lets each map through. The result is a list of its own, but its pointers are
// still to the scene's maps.
std::vector<Tilemap*> TilemapUtility::GetAllTilemapsBySortOrderAsc(const TilemapFilter& filter) {
    std::vector<Tilemap*> out;
    for (Tilemap* map : GetAllTilemapsBySortOrderAsc())
        if (!filter || filter(*map)) out.push_back(map);
    return out;
}

// Parses the name up to the first underscore; without one, find gives npos and substr takes the
// whole name.
std::optional<TileLayer> TilemapUtility::GetTileLayer(const Tilemap& tilemap) {
    const std::string& name = tilemap.name();
    TileLayer layer{};
    if (EnumUtility::TryParse<TileLayer>(name.substr(0, name.find('_')), layer)) return layer;
    return std::nullopt;
}

// Parses the whole name, since the underscore and number are part of export layers such as
// GroundAndPits_3.
std::optional<TileExportLayer> TilemapUtility::GetTileExportLayer(const Tilemap& tilemap) {
    TileExportLayer layer{};
    if (EnumUtility::TryParse<TileExportLayer>(tilemap.name(), layer)) return layer;
    return std::nullopt;
}

// The pointer leads into the cache, so do not keep it across a rebuild. A layer without maps is
// logged as an error and gives null.
const std::vector<Tilemap*>* TilemapUtility::GetTilemapsByLayer(TileLayer layer) {
    TryRebuildCache();
    auto it = Cache().byLayer.find(layer);
    if (it == Cache().byLayer.end()) {
        engine::Log::Error("Layer not found: " +
                           EnumUtility::GetName(layer).value_or(std::to_string(int(layer))));
        return nullptr;
    }
    return &it->second;
}

Tilemap* TilemapUtility::GetTilemapByLayer(TileLayer layer) {
    const std::vector<Tilemap*>* maps = GetTilemapsByLayer(layer);
    return maps && !maps->empty() ? maps->front() : nullptr;
}

std::optional<engine::TilemapView> TilemapUtility::GetTilemapViewByLayer(TileLayer layer) {
    if (Tilemap* map = GetTilemapByLayer(layer)) return TilemapX::GetTilemapView(*map);
    return std::nullopt;
}

// Unlike GetTilemapsByLayer, a missing layer gives null without a log line.
Tilemap* TilemapUtility::GetTilemapsByExportLayer(TileExportLayer layer) {
    TryRebuildCache();
    auto it = Cache().byExportLayer.find(layer);
    return it == Cache().byExportLayer.end() ? nullptr : it->second;
}

// Searches the table directly rather than through GetTilemapsByLayer, so a scene without walls
// logs no error.
engine::TilemapLightCollider2D* TilemapUtility::GetLightTilemapCollider2D() {
    TryRebuildCache();
    auto walls = Cache().byLayer.find(TileLayer::WallsAndProps);
    if (walls == Cache().byLayer.end() || walls->second.empty()) return nullptr;
    return walls->second.front()->GetComponent<engine::TilemapLightCollider2D>();
}

BoundsInt TilemapUtility::GetCombinedTilemapBoundsInt() {
    return GetCombinedTilemapBoundsInt(GetAllTilemapsBySortOrderAsc());
}

// Maps without cells are skipped so that their bounds do not stretch the box; if none has cells,
// the default box comes back.
BoundsInt TilemapUtility::GetCombinedTilemapBoundsInt(std::span<Tilemap* const> tilemaps) {
    BoundsInt box;
    for (Tilemap* map : tilemaps)
        if (map && map->cellCount() > 0) box = BoundsIntX::Encapsulate(box, map->cellBounds());
    return box;
}

Bounds TilemapUtility::GetCombinedTilemapBounds() {
    return GetCombinedTilemapBounds(GetAllTilemapsBySortOrderAsc());
}

Bounds TilemapUtility::GetCombinedTilemapBounds(std::span<Tilemap* const> tilemaps) {
    Bounds box(Vector3::zero(), Vector3::zero());
    for (Tilemap* map : tilemaps)
        if (map && map->cellCount() > 0) box.Encapsulate(map->localBounds());
    return box;
}

// Upper ends are exclusive and x runs fastest: a box of 3 by 2 by 1 gives 6 cells. Cells without a
// tile are included.
std::vector<Vector3Int> TilemapUtility::GetAllPositionsWithin() {
    const BoundsInt box = GetCombinedTilemapBoundsInt();
    std::vector<Vector3Int> out;
    for (int z = box.zMin(); z < box.zMax(); ++z)
        for (int y = box.yMin(); y < box.yMax(); ++y)
            for (int x = box.xMin(); x < box.xMax(); ++x) out.emplace_back(x, y, z);
    return out;
}

// Computes nothing: a position BuildElevations_EditorOnly did not cover gets a default entry,
// which is stored and returned as a copy.
TilemapElevationInfo TilemapUtility::GetElevationAtPosition_EditorOnly(const Vector3Int& position) {
    TryRebuildCache();
    return Cache().elevations.try_emplace(position).first->second;
}

void TilemapUtility::BuildElevations_EditorOnly() {
    TryRebuildCache();
    Caches& c = Cache();
    c.elevations.clear();
    auto ground = c.byLayer.find(TileLayer::GroundAndPits);
    if (ground == c.byLayer.end()) return;
    // The masks are gathered once, before the cell loop, to avoid searching the hierarchy for each
    // cell.
    std::vector<Bounds> masks;
    if (engine::World::Current())
        for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects())
            for (CliffMask* mask : root->GetComponentsInChildren<CliffMask>(true))
                masks.push_back(mask->GetBounds());
    // The box covers the ground maps alone; cells outside it get no entry here.
    const BoundsInt box = GetCombinedTilemapBoundsInt(ground->second);
    for (int y = box.yMin(); y < box.yMax(); ++y)
        for (int x = box.xMin(); x < box.xMax(); ++x) {
            const Vector3Int cell(x, y, 0);
            TilemapElevationInfo info;
            // Goes through the maps in cache order. Each cliff adds one level, while stairs
            // replace the height reached so far: two cliffs raise the start value by 2, but a
            // cliff followed by stairs gives StairElevation. The last tile found becomes the
            // cell's BaseTile.
            for (Tilemap* map : ground->second) {
                Gravik::BaseTile* tile = map->GetTile<Gravik::BaseTile>(cell);
                if (!tile) continue;
                if (tile->AStarElevation == AStarElevation::Cliff) {
                    info.Elevation += 1;
                    info.AStarElevation = AStarElevation::Cliff;
                } else if (tile->AStarElevation == AStarElevation::Stairs) {
                    info.Elevation = StairElevation;
                    info.AStarElevation = AStarElevation::Stairs;
                }
                info.BaseTile = tile;
            }
            // Masks come after the tiles so that they override them; the BaseTile found above is
            // kept. One hit settles the cell.
            for (const Bounds& mask : masks)
                if (mask.Contains(Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f))) {
                    info.Elevation = StairElevation;
                    info.AStarElevation = AStarElevation::Stairs;
                    break;
                }
            c.elevations[cell] = info;
        }
}

// The check judges maps, not tiles; a map it rejects is passed over even if it has a tile here.
Gravik::BaseTile* TilemapUtility::GetTopmostTileAtLocation(const Vector3Int& position,
                                                           const TilemapFilter& check) {
    Tilemap* map = GetTilemapOfTopmostTileAtLocation(position, check);
    return map ? map->GetTile<Gravik::BaseTile>(position) : nullptr;
}

// Walks the maps from last to first, and map order outranks position order: a tile at the last
// position on an upper map wins over one at the first position on a lower map.
Tilemap* TilemapUtility::GetTilemapOfTopmostTileAtLocation(std::span<const Vector3Int> positions,
                                                           const TilemapFilter& check) {
    const auto& maps = GetAllTilemapsBySortOrderAsc();
    for (auto it = maps.rbegin(); it != maps.rend(); ++it) {
        if (check && !check(**it)) continue;
        for (const Vector3Int& p : positions)
            if ((*it)->HasTile(p)) return *it;
    }
    return nullptr;
}

// The span points at the caller's position without copying it, which is enough as it is used only
// during this call.
Tilemap* TilemapUtility::GetTilemapOfTopmostTileAtLocation(const Vector3Int& position,
                                                           const TilemapFilter& check) {
    return GetTilemapOfTopmostTileAtLocation(std::span<const Vector3Int>(&position, 1), check);
}

Tilemap* TilemapUtility::GetTilemapOfTopmostTileAtLocation(const BoundsInt& box, const TilemapFilter& check) {
    std::vector<Vector3Int> cells;
    for (int z = box.zMin(); z < box.zMax(); ++z)
        for (int y = box.yMin(); y < box.yMax(); ++y)
            for (int x = box.xMin(); x < box.xMax(); ++x) cells.emplace_back(x, y, z);
    return GetTilemapOfTopmostTileAtLocation(cells, check);
}

// Judges by the size of the cell bounds, not by looking for tiles. With no maps the answer is
// true.
bool TilemapUtility::IsTilemapEmpty() {
    for (Tilemap* map : GetAllTilemapsBySortOrderAsc()) {
        const BoundsInt b = map->cellBounds();
        if (b.size.x > 0 && b.size.y > 0) return false;
    }
    return true;
}

void TilemapUtility::CompressAllTilemapBounds() {
    for (Tilemap* map : GetAllTilemapsBySortOrderAsc()) map->CompressBounds();
}

// Collects the connected cells that have a tile passing the check; an empty check accepts any
// tile. Only the four side neighbours connect, so areas touching at a corner stay apart, and z
// does not change. If the start cell fails, the result is empty.
std::vector<Vector3Int> TilemapUtility::FloodFillGetTiles(Tilemap& tilemap, const Vector3Int& start,
                                                          const TileCheck& check) {
    std::vector<Vector3Int> taken;
    std::unordered_set<Vector3Int> visited;
    // An explicit stack: a large floor would overflow the call stack. Pushed in reverse so the
    // walk visits up, down, left, right in that order, as the recursive form would.
    std::vector<Vector3Int> stack{start};
    while (!stack.empty()) {
        const Vector3Int cell = stack.back();
        stack.pop_back();
        // A cell can be pushed by several neighbours before it is popped. Marking it here, before
        // the check, means rejected cells are not tested again either.
        if (!visited.insert(cell).second) continue;
        Gravik::BaseTile* tile = tilemap.GetTile<Gravik::BaseTile>(cell);
        if (!tile || (check && !check(*tile))) continue;
        taken.push_back(cell);
        stack.push_back(cell + Vector3Int(1, 0, 0));
        stack.push_back(cell + Vector3Int(-1, 0, 0));
        stack.push_back(cell + Vector3Int(0, -1, 0));
        stack.push_back(cell + Vector3Int(0, 1, 0));
    }
    return taken;
}

Gravik::BaseTile* TilemapX::GetBaseTile(const Tilemap& tilemap, const Vector3Int& position) {
    return tilemap.GetTile<Gravik::BaseTile>(position);
}

// Moving half a unit after the snap aims at the middle of a cell instead of an edge: a position
// snapped to (3, 5) becomes (2.5, 4.5), which is cell (2, 4) on a unit grid at the origin.
Vector3Int TilemapX::CellNearPosition(const Tilemap& tilemap, const Vector3& position) {
    Vector3 p = Vector3X::Snap(position, 1.0f);
    p.x -= 0.5f;
    p.y -= 0.5f;
    return tilemap.LocalToCell(p);
}

Gravik::BaseTile* TilemapX::GetBaseTileNearPosition(const Tilemap& tilemap, const Vector3& position) {
    return GetBaseTile(tilemap, CellNearPosition(tilemap, position));
}

// Goes clockwise starting from the cell above. Empty neighbours are left out, so an entry's place
// in the list does not tell its direction.
std::vector<engine::TileAsset*> TilemapX::GetAdjacentTiles(const Tilemap& tilemap, const Vector3Int& p) {
    static constexpr int kOffsets[8][2] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                           {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    std::vector<engine::TileAsset*> out;
    for (const auto& o : kOffsets)
        if (engine::TileAsset* tile = tilemap.GetTile(p + Vector3Int(o[0], o[1], 0))) out.push_back(tile);
    return out;
}

std::vector<Gravik::BaseTile*> TilemapX::GetAdjacentBaseTiles(const Tilemap& tilemap,
                                                              const Vector3Int& position) {
    return GetAdjacentTiles<Gravik::BaseTile>(tilemap, position);
}

}  // namespace Gravik

GRAVIK_REFLECT(CliffMask, "CliffMask") {
    type.Base<engine::Behaviour>().Field("Size", &CliffMask::Size).Field("Offset", &CliffMask::Offset);
}
