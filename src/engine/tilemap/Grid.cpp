/*
 * Converts between cells and points in local or world space. The static pair holds the arithmetic,
 * and the member versions supply this grid's cellSize. Going to world space applies the transform
 * last; coming back undoes it first, so cells follow the object's placement.
 */
#include "engine/tilemap/Grid.h"

#include <cmath>

#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

int CellOf(float local, float size) {
    // Zero, negative and NaN sizes all land in cell 0, which also avoids dividing by zero.
    if (!(size > 0.0f)) return 0;
    // Nudged so that a point on a face computed from a cell (k * size) falls in that cell.
    return static_cast<int>(std::floor(local / size + 1e-5f));
}

}  // namespace

Vector3 Grid::CellToLocal(const Vector3& cellSize, const Vector3Int& cell) {
    return {cell.x * cellSize.x, cell.y * cellSize.y, cell.z * cellSize.z};
}

Vector3Int Grid::LocalToCell(const Vector3& cellSize, const Vector3& local) {
    return {CellOf(local.x, cellSize.x), CellOf(local.y, cellSize.y), CellOf(local.z, cellSize.z)};
}

Vector3 Grid::CellToLocal(const Vector3Int& cell) const {
    return CellToLocal(cellSize, cell);
}

Vector3 Grid::GetCellCenterLocal(const Vector3Int& cell) const {
    // With cell size (1, 1, 0), cell (2, 1, 0) has its centre at (2.5, 1.5, 0).
    return CellToLocal(cell) + cellSize * 0.5f;
}

Vector3Int Grid::LocalToCell(const Vector3& local) const {
    return LocalToCell(cellSize, local);
}

Vector3 Grid::CellToWorld(const Vector3Int& cell) const {
    return transform().TransformPoint(CellToLocal(cell));
}

Vector3 Grid::GetCellCenterWorld(const Vector3Int& cell) const {
    return transform().TransformPoint(GetCellCenterLocal(cell));
}

Vector3Int Grid::WorldToCell(const Vector3& world) const {
    return LocalToCell(transform().InverseTransformPoint(world));
}

}  // namespace engine

GRAVIK_REFLECT(engine::Grid, "Grid") {
    type.Base<engine::Behaviour>().Field("cellSize", &engine::Grid::cellSize);
}
