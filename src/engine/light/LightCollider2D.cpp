/*
 * Turns boxes and tile maps into world-space rectangles that stop light. LightingManager walks
 * All() and calls Occluders with the region it is lighting; each collider appends its rectangles
 * that overlap it. A box computes its rectangle on every call, while a tile map answers from the
 * cells Rebuild last collected, so it reports nothing until Rebuild has run.
 */
#include "engine/light/LightCollider2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/light/Bounding.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {
namespace {

std::vector<LightCollider2D*>& Registry() {
    return WorldList<LightCollider2D>();
}

Rect Bounding(const std::array<Vector3, 4>& points) {
    return detail::BoundingRect(std::span<const Vector3>(points));
}

}  // namespace

LightCollider2D::LightCollider2D() {
    Registry().push_back(this);
}

LightCollider2D::~LightCollider2D() {
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<LightCollider2D*>& LightCollider2D::All() {
    return Registry();
}

Rect BoxLightCollider2D::WorldRect() const {
    const Transform& t = transform();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const std::array<Vector3, 4> corners = {
        t.TransformPoint(Vector3(offset.x - hx, offset.y - hy, 0)),
        t.TransformPoint(Vector3(offset.x + hx, offset.y - hy, 0)),
        t.TransformPoint(Vector3(offset.x + hx, offset.y + hy, 0)),
        t.TransformPoint(Vector3(offset.x - hx, offset.y + hy, 0)),
    };
    // A rotated box grows to its bounds: 2 by 1 turned 45 degrees blocks a square about 2.12 on a
    // side.
    return Bounding(corners);
}

void BoxLightCollider2D::Occluders(const Rect& region, std::vector<Rect>& out) const {
    const Rect r = WorldRect();
    if (r.Overlaps(region)) out.push_back(r);
}

void TilemapLightCollider2D::OnEnable() {
    Rebuild();
}

void TilemapLightCollider2D::Rebuild() {
    // Cleared before the map is looked up, so a missing Tilemap leaves no cells from an earlier
    // build.
    cells_.clear();
    flat_ = true;
    const Tilemap* map = sceneObject().GetComponent<Tilemap>();
    if (!map) {
        if (!reportedMissingMap_)
            Log::Error(Format("LIGHT: the tile-map light collider of '{0}' needs a Tilemap on its object; it "
                              "blocks no light",
                              sceneObject().name()),
                       this);
        // Not reset by a later successful build, so each collider reports this at most once.
        reportedMissingMap_ = true;
        return;
    }
    map->ForEachCell([&](const Vector3Int& cell, const TileData& data) {
        if (data.colliderType == TileColliderType::None) return;
        cells_.insert(cell);
        flat_ = flat_ && cell.z == 0;
    });
}

void TilemapLightCollider2D::Occluders(const Rect& region, std::vector<Rect>& out) const {
    if (cells_.empty()) return;
    const Tilemap* map = sceneObject().GetComponent<Tilemap>();
    if (!map) return;
    // Walk the cells under the region rather than every blocking cell, so a large map costs what
    // the view shows.
    const std::array<Vector3, 4> regionCorners = {
        Vector3(region.xMin(), region.yMin(), 0), Vector3(region.xMax(), region.yMin(), 0),
        Vector3(region.xMax(), region.yMax(), 0), Vector3(region.xMin(), region.yMax(), 0)};
    // Taking the minimum and maximum over all four corners keeps the range complete when the map
    // is rotated against the world axes.
    Vector3Int lo = map->WorldToCell(regionCorners[0]), hi = lo;
    for (const Vector3& c : regionCorners) {
        const Vector3Int cell = map->WorldToCell(c);
        lo = Vector3Int(std::min(lo.x, cell.x), std::min(lo.y, cell.y), 0);
        hi = Vector3Int(std::max(hi.x, cell.x), std::max(hi.y, cell.y), 0);
    }
    // Widened before multiplying so that a huge region cannot overflow int.
    const long long span = static_cast<long long>(hi.x - lo.x + 1) * (hi.y - lo.y + 1);
    // The corners come from the cell and its three neighbours, so the map's own scale and rotation
    // are included. The overlap test is still needed, since neither walk below is exact.
    auto emit = [&](const Vector3Int& cell) {
        const std::array<Vector3, 4> corners = {
            map->CellToWorld(cell), map->CellToWorld(cell + Vector3Int(1, 0, 0)),
            map->CellToWorld(cell + Vector3Int(1, 1, 0)), map->CellToWorld(cell + Vector3Int(0, 1, 0))};
        const Rect r = Bounding(corners);
        if (r.Overlaps(region)) out.push_back(r);
    };
    // Takes the cheaper walk: a region of 40 by 30 cells is 1200 lookups, so with 50 blocking
    // cells the set is walked instead. Cells off layer 0 also force this path, because the grid
    // walk looks up z = 0 only.
    if (span > static_cast<long long>(cells_.size()) || !flat_) {
        for (const Vector3Int& cell : cells_) emit(cell);
        return;
    }
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x)
            if (cells_.count(Vector3Int(x, y, 0))) emit(Vector3Int(x, y, 0));
}

}  // namespace engine

GRAVIK_REFLECT(engine::LightCollider2D, "LightCollider2D") {
    type.Base<engine::Behaviour>();
}
GRAVIK_REFLECT(engine::BoxLightCollider2D, "BoxLightCollider2D") {
    type.Base<engine::LightCollider2D>()
        .Field("size", &engine::BoxLightCollider2D::size)
        .Field("offset", &engine::BoxLightCollider2D::offset);
}
GRAVIK_REFLECT(engine::TilemapLightCollider2D, "TilemapLightCollider2D") {
    type.Base<engine::LightCollider2D>();
}
