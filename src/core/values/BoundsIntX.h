#pragma once
#include "engine/base/Bounds.h"
#include "engine/base/VectorInt.h"

namespace Gravik {

// Integer boxes by their minimum and maximum corners (as cells, the maximum is exclusive).
struct BoundsIntX {
    // A copy grown to take in the point: component-wise min with the minimum, max with the maximum.
    static engine::BoundsInt Encapsulate(const engine::BoundsInt& bounds, const engine::Vector3Int& point);
    // Grown by the other box's maximum corner, then by its minimum corner.
    static engine::BoundsInt Encapsulate(const engine::BoundsInt& bounds, const engine::BoundsInt& other);
    // The first cell of the box's cell enumeration: its minimum corner.
    static engine::Vector3Int GetFirstPosition(const engine::BoundsInt& bounds);
};

struct BoundsX {
    // Both corners of `target` lie inside `bounds` (faces included).
    static bool Contains(const engine::Bounds& bounds, const engine::Bounds& target);
};

}  // namespace Gravik
