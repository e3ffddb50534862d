/*
 * Turns the cells of a Tilemap into box shapes, each filed under a number packed from its cell's
 * coordinates. Enabling subscribes to the map's change event; a full build visits every cell,
 * while a change event redoes just the listed ones. Both paths share the same key and shape
 * functions, so an update replaces exactly what the build added.
 */
#include "engine/physics/TilemapCollider2D.h"

#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

uint64_t TilemapCollider2D::PartOf(const Vector3Int& cell) {
    // 24 bits of x and y and 16 of z: far beyond any level.
    auto bits = [](int v, int width) {
        return static_cast<uint64_t>(static_cast<uint32_t>(v)) & ((1ull << width) - 1);
    };
    // Cell (1, 2, 3) gives 1 << 40 | 2 << 16 | 3. A negative coordinate keeps its low bits, so x =
    // -1 fills its field with 0xFFFFFF and cannot spill into the others.
    return (bits(cell.x, 24) << 40) | (bits(cell.y, 24) << 16) | bits(cell.z, 16);
}

Tilemap* TilemapCollider2D::tilemap() const {
    return sceneObject().GetComponent<Tilemap>();
}

void TilemapCollider2D::OnEnable() {
    Tilemap* map = tilemap();
    if (!map) {
        Log::Error(Format("PHYSICS: the tile-map collider of '{0}' needs a Tilemap on its object", name()),
                   this);
        return;
    }
    watched_ = map;
    map->cellsChanged.Add(this, &TilemapCollider2D::OnCellsChanged);
    Collider2D::OnEnable();
}

void TilemapCollider2D::OnDisable() {
    if (watched_ && Handle<Tilemap>(watched_))
        watched_->cellsChanged.Remove(this, &TilemapCollider2D::OnCellsChanged);
    // The map remembered at enable is the one unsubscribed, since a new lookup could find a
    // different one or none.
    watched_ = nullptr;
    Collider2D::OnDisable();
}

// Appends one box or nothing, so callers clear the list between cells.
void TilemapCollider2D::ShapesOf(const Tilemap& map, const Vector3Int& cell,
                                 std::vector<ColliderShape>& out) const {
    const TileData* data = map.GetCellData(cell);
    if (!data || data->colliderType == TileColliderType::None) return;
    Vector3 size = map.cellSize();
    Vector3 centre = map.GetCellCenterLocal(cell);
    // The collider's offset moves the whole map's shapes.
    out.push_back(ColliderShape::Box(Vector2(centre.x, centre.y) + offset(), {size.x, size.y}));
}

void TilemapCollider2D::BuildShapes(ColliderShapeSink& sink) const {
    Tilemap* map = tilemap();
    if (!map) return;
    std::vector<ColliderShape> shapes;
    map->ForEachCell([&](const Vector3Int& cell, const TileData&) {
        shapes.clear();
        ShapesOf(*map, cell, shapes);
        for (const ColliderShape& shape : shapes) sink.Add(PartOf(cell), shape);
    });
}

void TilemapCollider2D::OnCellsChanged(Tilemap& map, const std::vector<Vector3Int>& cells) {
    std::vector<ColliderShape> shapes;
    for (const Vector3Int& cell : cells) {
        shapes.clear();
        ShapesOf(map, cell, shapes);
        // Called even when the list is empty, as for an erased tile; skipping it would leave the
        // old box in place.
        RebuildPart(PartOf(cell), shapes);
    }
}

}  // namespace engine

GRAVIK_REFLECT(engine::TilemapCollider2D, "TilemapCollider2D") {
    type.Base<engine::Collider2D>();
}
