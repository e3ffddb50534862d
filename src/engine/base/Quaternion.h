#pragma once
#include <iosfwd>
#include <string>

#include "engine/base/Vector3.h"

namespace engine {

// Unit quaternion rotation. Angles are in degrees. Euler angles apply z, then x, then y, so a
// rotation about z alone is the 2D rotation of the game plane (counter-clockwise for positive z).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  // A default quaternion is the identity, not the degenerate zero quaternion.

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Each angle in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    std::string ToString() const;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Identity for a (near) zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Angle in degrees between two rotations, [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
    // Normalized lerp along the shorter arc; t clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Spherical interpolation along the shorter arc; t clamped.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // The shortest rotation taking direction from onto direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Rotation whose forward (z) axis points along forward and whose up (y) axis is as close to up
    // as possible. Identity for a zero forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
};

// Composition: (a * b) applies b first, then a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// Rotates the point.
Vector3 operator*(const Quaternion& q, const Vector3& v);
inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
    return a = a * b;
}
// True when the two describe (nearly) the same rotation with the same sign.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace engine
