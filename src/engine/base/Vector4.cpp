/*
 * Prints 4D vectors and holds the longer operations on them, with w treated as a fourth ordinary
 * component throughout.
 */
#include "engine/base/Vector4.h"

#include <fmt/format.h>

#include <ostream>

namespace engine {

std::string Vector4::ToString() const {
    return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", x, y, z, w);
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << v.ToString();
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 to = target - current;
    float sqrDistance = to.sqrMagnitude();
    // The sign test lets a negative delta move away from the target; a zero distance returns
    // before the division below.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::ClampMagnitude(const Vector4& v, float maxLength) {
    // Comparing squares saves the square root for vectors that are already short enough.
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    float sqrLength = Dot(onNormal, onNormal);
    if (sqrLength < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

}  // namespace engine
