/*
 * Builds, combines and interpolates rotations stored as quaternions, and converts them to and from
 * Euler angles. AngleAxis is the base for Euler, whose z, x, y order eulerAngles undoes.
 * LookRotation goes through FromBasis, or through FromToRotation when the up vector gives no
 * usable right axis. The interpolators take the shorter arc and renormalize, and the clamped forms
 * and RotateTowards only choose t for them. Rotating vectors, Angle and the interpolators expect
 * unit input, which normalized provides.
 */
#include "engine/base/Quaternion.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

namespace engine {
namespace {

// Maps an angle into [0, 360): fmod keeps the sign of its input, so -90 stays -90 and becomes 270
// here.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // -tiny + 360 rounds to 360 in float.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Rotation matrix with columns right, up and forward (the images of the three axes).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of the four candidate terms for precision.
    if (trace > 0.0f) {
        // Here s is 1 / (4w). The identity has trace 3, so s = 0.25 and w = 0.25 / s = 1.
        float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is four times x, the largest component. A half turn about x has diagonal 1, -1,
        // -1, giving s = 4 and x = 1, where the trace branch would take the root of zero.
        float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

}  // namespace

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expands q * v * inverse(q) into two cross products, which holds only for unit q. A 90 degree
// turn about z, (0, 0, 0.707, 0.707), on (1, 0, 0) gives t = (0, 1.414, 0) and the result (0, 1,
// 0).
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    Vector3 u(q.x, q.y, q.z);
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

std::string Quaternion::ToString() const {
    return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", x, y, z, w);
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << q.ToString();
}

Quaternion Quaternion::normalized() const {
    float length = std::sqrt(Dot(*this, *this));
    // A near-zero quaternion has no direction to keep, and dividing by its length would blow up.
    if (length < 1e-12f) return identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 unit = axis.normalized();
    if (unit == Vector3::zero()) return identity();
    // Quaternions store the half angle: 90 degrees about z gives sin and cos of 45 degrees, (0, 0,
    // 0.707, 0.707).
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

// Since cosX is a root and never negative, x comes out within 90 degrees of zero before wrapping.
// Angles may therefore differ from those given to Euler while describing the same rotation:
// Euler(100, 0, 0) reads back as about (80, 180, 180).
Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Entries of the rotation matrix Ry * Rx * Rz that the angles can be read from.
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float sinX = -m12;
    float cosX = std::sqrt(m10 * m10 + m11 * m11);
    float ex = std::atan2(sinX, cosX);
    float ey, ez;
    // Both atan2 calls below have arguments scaled by cosX, so near zero they would return noise.
    // In the other branch Euler(90, 30, 10) reads back as about (90, 20, 0).
    if (cosX > 1e-4f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis; give it all to y.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain
    // when rounding pushes the dot above 1.
    float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // The cutoff makes rotations less than about 0.16 degrees apart count as equal, and
    // RotateTowards relies on that exact 0.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float sqrLength = Dot(q, q);
    // The square of the 1e-12 length limit in normalized. Dividing the conjugate by the squared
    // length also inverts non-unit input.
    if (sqrLength < 1e-24f) return identity();
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Negating b keeps its rotation but puts it on the same side as a, so the blend takes the
    // shorter arc.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float s = 1.0f - t;
    float u = t * sign;
    return Quaternion(a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u)
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    Quaternion to = b;
    if (cosine < 0.0f) {
        cosine = -cosine;
        to = {-b.x, -b.y, -b.z, -b.w};
    }
    // As the angle nears zero so does the sine divided by below; within about 3.6 degrees of
    // rotation a normalized lerp is nearly the same curve.
    if (cosine > 0.9995f) return LerpUnclamped(a, to, t);
    float angle = std::acos(Mathf::Min(cosine, 1.0f));
    float sine = std::sin(angle);
    float wa = std::sin((1.0f - t) * angle) / sine;
    float wb = std::sin(t * angle) / sine;
    return Quaternion(a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb)
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Rotations 90 degrees apart with a limit of 30 give t = 1/3. Only the upper end is capped, so
    // a negative limit turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float cosine = Vector3::Dot(a, b);
    // Near 180 degrees both the cross product and 1 + cosine vanish, leaving nothing to normalize.
    if (cosine < -0.999999f) {
        // Opposite directions: half a turn about any perpendicular axis.
        Vector3 axis =
            Vector3::Cross(a, std::fabs(a.x) < 0.9f ? Vector3::right() : Vector3::up()).normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 axis = Vector3::Cross(a, b);
    // (sin, 1 + cos) of the full angle is proportional to (sin, cos) of the half angle, so
    // normalizing is enough and no trigonometry is needed. From x to y: axis (0, 0, 1), w = 1,
    // which becomes (0, 0, 0.707, 0.707).
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + cosine).normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r == Vector3::zero()) {
        // Up is parallel to forward (or zero): turn the z axis onto forward the shortest way.
        return FromToRotation(Vector3::forward(), f);
    }
    // Rebuilt from f and r, so an up vector that is not perpendicular to forward still yields the
    // orthonormal basis FromBasis needs.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

}  // namespace engine
