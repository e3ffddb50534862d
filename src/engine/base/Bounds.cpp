/*
 * Answers containment, overlap, growth and distance questions for an axis-aligned box. The box is
 * stored as center and half-size, so most methods first derive its two corners and work on those.
 */
#include "engine/base/Bounds.h"

#include <fmt/format.h>

#include <ostream>

namespace engine {

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

// Boxes overlap only if their ranges meet on all three axes; one separated axis is enough for
// false.
bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

// Moves the center as well as the size: x from -1 to 1 taking in 3 becomes -1 to 3, so center 1
// and extent 2.
void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

// Half goes to each side and the center stays: size 4 expanded by 2 has extent 3, so size 6.
void Bounds::Expand(float amount) {
    extents += Vector3(amount, amount, amount) * 0.5f;
}

void Bounds::Expand(const Vector3& amount) {
    extents += amount * 0.5f;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
            Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

std::string Bounds::ToString() const {
    return fmt::format("Center: {}, Extents: {}", center.ToString(), extents.ToString());
}
std::string BoundsInt::ToString() const {
    return fmt::format("Position: {}, Size: {}", position.ToString(), size.ToString());
}
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << b.ToString();
}
std::ostream& operator<<(std::ostream& out, const BoundsInt& b) {
    return out << b.ToString();
}

}  // namespace engine
