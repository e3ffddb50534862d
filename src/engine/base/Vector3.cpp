/*
 * Prints 3D vectors and does the longer vector maths: moving, clamping, projecting and turning.
 * Slerp and RotateTowards share one scheme: they split both inputs into length and unit direction,
 * turn the direction in the plane that TurnAxis spans, and change the length separately. Inputs
 * too short to have a direction move along a straight line there.
 */
#include "engine/base/Vector3.h"

#include <fmt/format.h>

#include <ostream>

#include "engine/base/SmoothDampVector.h"

namespace engine {
namespace {

// Some unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    // The axis must not be near parallel to v, or the cross product shrinks to nothing; with |v.x|
    // under 0.9 its length stays above 0.43.
    Vector3 axis = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, axis).normalized();
}

// Unit vector in the plane of unit vectors a and b, perpendicular to a, on b's side.
Vector3 TurnAxis(const Vector3& a, const Vector3& b, float cosine) {
    // Taking away b's part along a leaves the perpendicular rest: a (1, 0, 0) and b (0.6, 0.8, 0)
    // with cosine 0.6 give (0, 1, 0).
    Vector3 axis = (b - a * cosine).normalized();
    // Parallel or opposite inputs span no plane, so any perpendicular serves.
    return axis == Vector3::zero() ? AnyPerpendicular(a) : axis;
}

}  // namespace

std::string Vector3::ToString() const {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z);
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << v.ToString();
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqrDistance = to.sqrMagnitude();
    // A zero distance would divide by zero below. The sign test keeps a negative delta, which
    // moves away, from snapping to the target once squared.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    // Expects a unit normal: (1, -1, 0) against (0, 1, 0) gives (1, 1, 0).
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqrLength = Dot(onNormal, onNormal);
    if (sqrLength < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // A near-zero normal projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float lengthA = a.magnitude();
    float lengthB = b.magnitude();
    if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / lengthA;
    Vector3 dirB = b / lengthB;
    float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    float angle = std::acos(cosine) * t;
    // From (1, 0, 0) to (0, 3, 0) at t 0.5 the turn is 45 degrees and the length 2, giving about
    // (1.41, 1.41, 0).
    Vector3 direction = dirA * std::cos(angle) + TurnAxis(dirA, dirB, cosine) * std::sin(angle);
    return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lengthCurrent = current.magnitude();
    float lengthTarget = target.magnitude();
    if (lengthCurrent < 1e-5f || lengthTarget < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 dirCurrent = current / lengthCurrent;
    Vector3 dirTarget = target / lengthTarget;
    float cosine = Mathf::Clamp(Dot(dirCurrent, dirTarget), -1.0f, 1.0f);
    float angle = std::acos(cosine);
    // A negative delta turns away, but not further than straight away from the target.
    float step = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    // A full step takes the target direction itself, free of sin and cos rounding.
    Vector3 direction = step == angle ? dirTarget
                                      : dirCurrent * std::cos(step) +
                                            TurnAxis(dirCurrent, dirTarget, cosine) * std::sin(step);
    return direction * Mathf::MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
