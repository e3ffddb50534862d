/*
 * Defines a two-float vector used by value, with its arithmetic operators and geometric helpers.
 * Short operations are inline and the longer ones are only declared. Lengths build on each other,
 * from sqrMagnitude through magnitude to normalized, so the squared form is the cheap choice for
 * comparisons. Lerp clamps t and hands over to LerpUnclamped, and the compound operators reuse the
 * plain ones.
 */
#pragma once
#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/base/Assert.h"
#include "engine/base/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    float& operator[](int i) {
        GRAVIK_ASSERT(i >= 0 && i < 2, "BASE: Vector2 index out of range");
        return i == 0 ? x : y;
    }
    float operator[](int i) const {
        GRAVIK_ASSERT(i >= 0 && i < 2, "BASE: Vector2 index out of range");
        return i == 0 ? x : y;
    }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; vectors shorter than 1e-5 give zero.
    Vector2 normalized() const {
        // The cutoff avoids dividing by zero and blowing rounding noise up into a direction.
        // Callers must expect a zero result rather than assume unit length.
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    std::string ToString() const;

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    // t outside 0 to 1 extrapolates: from 0 to 10 with t = 1.5 gives 15.
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2). fmin
    // and fmax ignore a NaN when the other value is a number.
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
    static float Angle(Vector2 from, Vector2 to);
    // Angle in degrees from `from` to `to`, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 Reflect(Vector2 direction, Vector2 normal);
    // Rotated 90 degrees counter-clockwise.
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // velocity is state carried between calls: keep one per smoothed value and pass it back
    // unchanged. It is reset to zero when the step would overshoot the target, and left alone when
    // deltaTime is not positive.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

inline Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
inline Vector2 operator*(Vector2 v, float d) {
    return {v.x * d, v.y * d};
}
inline Vector2 operator*(float d, Vector2 v) {
    return {v.x * d, v.y * d};
}
inline Vector2 operator/(Vector2 v, float d) {
    return {v.x / d, v.y / d};
}
inline Vector2& operator+=(Vector2& a, Vector2 b) {
    return a = a + b;
}
inline Vector2& operator-=(Vector2& a, Vector2 b) {
    return a = a - b;
}
inline Vector2& operator*=(Vector2& a, float d) {
    return a = a * d;
}
inline Vector2& operator/=(Vector2& a, float d) {
    return a = a / d;
}
// Approximate: positions that differ by float noise compare equal.
inline bool operator==(Vector2 a, Vector2 b) {
    // The limit is squared, so it means a distance below 1e-5. The relation is not transitive:
    // with x at 0, 0.000006 and 0.000012, neighbours are equal but the ends are not, so it cannot
    // back a hash key.
    return (a - b).sqrMagnitude() < 1e-10f;
}
// A NaN component makes == false, so such a vector differs even from itself.
inline bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, Vector2 v);

}  // namespace engine
