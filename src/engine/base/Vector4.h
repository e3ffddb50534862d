/*
 * A four-float value type with component-wise arithmetic, built so that it mixes with Vector3
 * through implicit conversions. Lengths, distances and normalising all rest on sqrMagnitude, and w
 * counts in them like the other components. The free operators build new values, and the compound
 * ones assign that result back. Equality allows a small distance, unlike the exact comparison of
 * the integer vectors.
 */
#pragma once
#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/base/Assert.h"
#include "engine/base/Mathf.h"
#include "engine/base/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z), w(0.0f) {}
    // w is 0 on the way up and dropped on the way down.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Implicit, and it does not divide by w: (2, 4, 6, 2) becomes (2, 4, 6).
    constexpr operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Vector4 positiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector4 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                Mathf::NegativeInfinity};
    }

    // Returns a reference to the member itself, so writing v[3] changes w. Valid indices are 0 to
    // 3.
    float& operator[](int i) {
        GRAVIK_ASSERT(i >= 0 && i < 4, "BASE: Vector4 index out of range");
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        GRAVIK_ASSERT(i >= 0 && i < 4, "BASE: Vector4 index out of range");
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // Cheaper than magnitude() when lengths are only compared, since it takes no square root.
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; vectors shorter than 1e-5 give zero.
    Vector4 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }
    // Changes the vector in place, whereas normalized() returns a copy; a vector too short to have
    // a direction becomes zero.
    void Normalize() { *this = normalized(); }

    std::string ToString() const;

    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    // t outside [0, 1] extrapolates along the line: from 0 to 10, t 1.5 gives 15.
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Clamping t first keeps the result between a and b.
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 ClampMagnitude(const Vector4& v, float maxLength);
    static Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Works per component, so the result may equal neither input: (1, 5, 0, 0) and (3, 2, 0, 0)
    // give (1, 2, 0, 0). fmin passes over a NaN when the other value is a number.
    static Vector4 Min(const Vector4& a, const Vector4& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z), std::fmin(a.w, b.w)};
    }
    static Vector4 Max(const Vector4& a, const Vector4& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z), std::fmax(a.w, b.w)};
    }
    // onNormal need not be unit length, because the result is divided by its squared length; a
    // near-zero onNormal gives zero.
    static Vector4 Project(const Vector4& v, const Vector4& onNormal);
};

inline Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(const Vector4& v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
inline Vector4 operator*(const Vector4& v, float d) {
    return {v.x * d, v.y * d, v.z * d, v.w * d};
}
inline Vector4 operator*(float d, const Vector4& v) {
    return {v.x * d, v.y * d, v.z * d, v.w * d};
}
inline Vector4 operator/(const Vector4& v, float d) {
    return {v.x / d, v.y / d, v.z / d, v.w / d};
}
inline Vector4& operator+=(Vector4& a, const Vector4& b) {
    return a = a + b;
}
inline Vector4& operator-=(Vector4& a, const Vector4& b) {
    return a = a - b;
}
inline Vector4& operator*=(Vector4& a, float d) {
    return a = a * d;
}
inline Vector4& operator/=(Vector4& a, float d) {
    return a = a / d;
}
// Equal means less than 1e-5 apart, by squared distance. This is not transitive: a may equal b and
// b equal c while a and c differ.
inline bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Vector4& v);

}  // namespace engine
