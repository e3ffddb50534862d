#pragma once
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The cell layout that the tile maps below it share: rectangular cells of `cellSize` in the
// object's local space, cell (0, 0, 0) starting at the local origin. A cell size of 0 on an axis
// puts every cell at 0 on that axis (the usual z of a flat map).
class Grid : public Behaviour {
public:
    Vector3 cellSize{1.0f, 1.0f, 0.0f};

    // The cell's minimum corner, and its centre, in the grid's local space.
    Vector3 CellToLocal(const Vector3Int& cell) const;
    Vector3 GetCellCenterLocal(const Vector3Int& cell) const;
    // The cell holding the local point (cells include their minimum faces).
    Vector3Int LocalToCell(const Vector3& local) const;

    // The same through the object's transform.
    Vector3 CellToWorld(const Vector3Int& cell) const;
    Vector3 GetCellCenterWorld(const Vector3Int& cell) const;
    Vector3Int WorldToCell(const Vector3& world) const;

    // The layout arithmetic alone, for a cell size without a component (engine use).
    static Vector3 CellToLocal(const Vector3& cellSize, const Vector3Int& cell);
    static Vector3Int LocalToCell(const Vector3& cellSize, const Vector3& local);
};

}  // namespace engine
