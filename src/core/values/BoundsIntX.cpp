/*
 * Grows integer boxes through their corners and tests whether one box holds another, returning
 * results and leaving the inputs unchanged.
 */
#include "core/values/BoundsIntX.h"

using namespace engine;

namespace Gravik {

BoundsInt BoundsIntX::Encapsulate(const BoundsInt& bounds, const Vector3Int& point) {
    BoundsInt grown;
    grown.SetMinMax(Vector3Int::Min(bounds.min(), point), Vector3Int::Max(bounds.max(), point));
    return grown;
}

BoundsInt BoundsIntX::Encapsulate(const BoundsInt& bounds, const BoundsInt& other) {
    return Encapsulate(Encapsulate(bounds, other.max()), other.min());
}

Vector3Int BoundsIntX::GetFirstPosition(const BoundsInt& bounds) {
    return bounds.min();
}

bool BoundsX::Contains(const Bounds& bounds, const Bounds& target) {
    // The boxes are axis-aligned, so two opposite corners inside mean the whole target is inside.
    return bounds.Contains(target.min()) && bounds.Contains(target.max());
}

}  // namespace Gravik
