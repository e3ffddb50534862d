/*
 * Picks the nearest cell from a list by handing CollectionX::GetMin a distance to the reference
 * cell as the key, with one overload for two dimensions and one for three.
 */
#include "core/values/VectorIntX.h"

#include <cmath>

#include "core/collections/CollectionX.h"

using namespace engine;

namespace Gravik {

namespace {

// In floats from the start: the integer difference of far-apart cells could overflow.
float Distance(Vector2Int a, Vector2Int b) {
    return std::hypot(static_cast<float>(a.x) - static_cast<float>(b.x),
                      static_cast<float>(a.y) - static_cast<float>(b.y));
}

float Distance(const Vector3Int& a, const Vector3Int& b) {
    // Both cells become float vectors before they are subtracted, as in the two-dimensional
    // overload.
    return Vector3::Distance(Vector3IntX::ToVector3(a), Vector3IntX::ToVector3(b));
}

}  // namespace

Vector2Int Vector2IntX::SelectClosest(Vector2Int v, std::span<const Vector2Int> others) {
    return CollectionX::GetMin(others, [&](const auto& other) { return Distance(v, other); });
}

Vector3Int Vector3IntX::SelectClosest(Vector3Int v, std::span<const Vector3Int> others) {
    return CollectionX::GetMin(others, [&](const auto& other) { return Distance(v, other); });
}

}  // namespace Gravik
