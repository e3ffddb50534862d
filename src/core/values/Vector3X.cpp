/*
 * Holds the vector arithmetic that Vector2X also forwards to. Angle360 and the one-vector Angle
 * turn (x, y) into degrees with atan2, SnapDirectionNoZero picks its axis from Angle360, and the
 * FromAngle methods go back from degrees to a compass vector. The line methods project with dot
 * products, then turn the resulting parameter into a point or a distance. Nothing is stored
 * between calls; results come back by value or through reference parameters.
 */
#include "core/values/Vector3X.h"

#include <cmath>

#include "core/collections/CollectionX.h"
#include "core/values/FloatToInt.h"
#include "core/values/NumberX.h"
#include "engine/base/Mathf.h"
#include "engine/base/Random.h"

using namespace engine;

namespace Gravik {

namespace {

// Nearest whole number, halves away from zero, limited to one step.
float RoundToUnit(float f) {
    return Mathf::Clamp(std::round(f), -1.0f, 1.0f);
}

}  // namespace

Vector3 Vector3X::Snap(Vector3 v, float nearest) {
    return {NumberX::RoundToNearest(v.x, nearest), NumberX::RoundToNearest(v.y, nearest),
            NumberX::RoundToNearest(v.z, nearest)};
}

// Normalising first makes the result independent of length: (0.2, 0.1) becomes about (0.89, 0.45)
// and snaps to (1, 0), where plain rounding would give zero.
Vector3 Vector3X::SnapDirection(Vector3 v) {
    Vector3 n = v.normalized();
    float x = RoundToUnit(n.x);
    float y = RoundToUnit(n.y);
    float z = RoundToUnit(n.z);
    if (x != 0.0f && y != 0.0f) {
        // Scaling keeps the ratio of x to y, so the raw inputs decide as the normalised ones
        // would. (3, 2) rounds to 1 on both axes and keeps x.
        if (std::fabs(v.x) > std::fabs(v.y)) {
            y = 0.0f;
        } else {
            x = 0.0f;
        }
    }
    return {x, y, z};
}

Vector3 Vector3X::SnapDirectionNoZero(Vector3 v) {
    // The upper bounds are one degree past the diagonals, and the order of the tests settles the
    // overlaps: every exact diagonal goes to the axis clockwise of it.
    float a = Angle360(v);
    // 135.5 passes this test and the next and goes up, so the order must stay. 45 fails every test
    // and falls through to right.
    if (a > 45.0f && a < 136.0f) return Vector3::up();
    if (a > 135.0f && a < 226.0f) return Vector3::left();
    if (a > 225.0f && a < 316.0f) return Vector3::down();
    return Vector3::right();
}

Vector3 Vector3X::Clamp(Vector3 v, float min, float max) {
    return {Mathf::Clamp(v.x, min, max), Mathf::Clamp(v.y, min, max), Mathf::Clamp(v.z, min, max)};
}

Vector2Int Vector3X::ToVector2Int(Vector3 v) {
    return {TruncateToInt(v.x), TruncateToInt(v.y)};
}

Vector3Int Vector3X::ToVector3Int(Vector3 v) {
    return {TruncateToInt(v.x), TruncateToInt(v.y), TruncateToInt(v.z)};
}

float Vector3X::Angle360(Vector3 direction) {
    // atan2 takes both signs into account and accepts x = 0, which a plain y / x would not. It
    // yields -180 to 180, so (0, -1) comes out as -90 and is shifted to 270 below.
    float angle = std::atan2(direction.y, direction.x) * Mathf::Rad2Deg;
    return angle < 0.0f ? angle + 360.0f : angle;
}

float Vector3X::Angle360(Vector3 from, Vector3 to) {
    return Angle360(Vector3(to.x - from.x, to.y - from.y, 0.0f));
}

float Vector3X::Angle(Vector3 from, Vector3 to) {
    return Vector3::Angle(from, to);
}

float Vector3X::Angle(Vector3 direction) {
    return std::atan2(direction.y, direction.x) * Mathf::Rad2Deg;
}

// Flattens both directions onto the plane across `axis`, so tilt along the axis does not count,
// then takes the sign from the side their cross product points to. With +z as axis, +x to +y is 90
// and +y to +x is -90; exactly opposite directions stay at +180.
float Vector3X::AngleAroundAxis(Vector3 dir1, Vector3 dir2, Vector3 axis) {
    Vector3 r1 = Vector3::ProjectOnPlane(dir1, axis);
    Vector3 r2 = Vector3::ProjectOnPlane(dir2, axis);
    float angle = Vector3::Angle(r1, r2);
    return Vector3::Dot(axis, Vector3::Cross(r1, r2)) < 0.0f ? -angle : angle;
}

// Expects degrees from 0 to 360, as Angle360 gives. Each sector is 90 wide and centred on its
// axis, so right straddles the wrap and needs two ranges. Whatever matches no range ends as down,
// including an angle like 400.
Vector3 Vector3X::CardinalFromAngle(float angle) {
    if (NumberX::Between(angle, 315.0f, 360.0f) || NumberX::Between(angle, 0.0f, 45.0f))
        return Vector3::right();
    if (NumberX::Between(angle, 45.0f, 135.0f)) return Vector3::up();
    if (NumberX::Between(angle, 135.0f, 225.0f)) return Vector3::left();
    return Vector3::down();
}

// The sectors here are the quadrants themselves: 30 gives (1, 1, 0), and 300 matches no test and
// takes the last return.
Vector3 Vector3X::OrdinalFromAngle(float angle) {
    if (NumberX::Between(angle, 0.0f, 90.0f)) return {1.0f, 1.0f, 0.0f};
    if (NumberX::Between(angle, 90.0f, 180.0f)) return {-1.0f, 1.0f, 0.0f};
    if (NumberX::Between(angle, 180.0f, 270.0f)) return {-1.0f, -1.0f, 0.0f};
    return {1.0f, -1.0f, 0.0f};
}

Vector3 Vector3X::WindroseFromAngle(float angle) {
    if (NumberX::Between(angle, 337.5f, 360.0f) || NumberX::Between(angle, 0.0f, 22.5f))
        return Vector3::right();
    if (NumberX::Between(angle, 22.5f, 67.5f)) return {1.0f, 1.0f, 0.0f};
    if (NumberX::Between(angle, 67.5f, 112.5f)) return Vector3::up();
    if (NumberX::Between(angle, 112.5f, 157.5f)) return {-1.0f, 1.0f, 0.0f};
    if (NumberX::Between(angle, 157.5f, 202.5f)) return Vector3::left();
    if (NumberX::Between(angle, 202.5f, 247.5f)) return {-1.0f, -1.0f, 0.0f};
    if (NumberX::Between(angle, 247.5f, 292.5f)) return Vector3::down();
    return {1.0f, -1.0f, 0.0f};
}

bool Vector3X::IsWholeVector(Vector3 v) {
    return NumberX::IsWholeNumber(v.x) && NumberX::IsWholeNumber(v.y) && NumberX::IsWholeNumber(v.z);
}

// Tests each component by itself, so an infinity beside a zero is not reported, unlike in the 2D
// form.
bool Vector3X::IsNaN(Vector3 vec) {
    return std::isnan(vec.x) || std::isnan(vec.y) || std::isnan(vec.z);
}

bool Vector3X::IsInfinity(Vector3 vec) {
    return std::isinf(vec.x) || std::isinf(vec.y) || std::isinf(vec.z);
}

Vector3 Vector3X::Center(std::span<const Vector3> points) {
    Vector3 sum;
    for (const Vector3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

float Vector3X::SqrLineDistance(Vector3 point, Vector3 lineP1, Vector3 lineP2, int& closestPoint) {
    Vector3 d = lineP2 - lineP1;
    float t = Vector3::Dot(point - lineP1, d);
    // Coinciding ends make d and t zero, so they leave here as FirstEnd and never reach the
    // division below.
    if (t <= 0.0f) {
        closestPoint = FirstEnd;
        return (point - lineP1).sqrMagnitude();
    }
    // This is the squared length, the scale t is on. For the segment (0, 0, 0) to (4, 0, 0) and
    // the point (1, 3, 0), t is 4 and this is 16, so the foot lies a quarter along at (1, 0, 0)
    // and the result is 9.
    float length = Vector3::Dot(d, d);
    if (t >= length) {
        closestPoint = SecondEnd;
        return (point - lineP2).sqrMagnitude();
    }
    closestPoint = InnerPoint;
    return (point - (lineP1 + d * (t / length))).sqrMagnitude();
}

Vector3 Vector3X::NearestPoint(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    Vector3 u = (lineEnd - lineStart).normalized();
    // u has unit length, so s is a signed distance from lineStart; dividing by Dot(u, u) takes out
    // its rounding error. s has no bounds, so the point may lie beyond either end.
    float s = Vector3::Dot(point - lineStart, u) / Vector3::Dot(u, u);
    return lineStart + u * s;
}

Vector3 Vector3X::NearestPointStrict(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    Vector3 full = lineEnd - lineStart;
    Vector3 u = full.normalized();
    float s = Vector3::Dot(point - lineStart, u) / Vector3::Dot(u, u);
    // Limits the distance to the segment: from (0, 0, 0) to (4, 0, 0) with the point (6, 3, 0), s
    // is 6 and becomes 4, where NearestPoint would return (6, 0, 0).
    return lineStart + u * Mathf::Clamp(s, 0.0f, full.magnitude());
}

// Finds the points where the shortest connection between the lines meets each of them, so success
// does not mean that the lines touch. Both results are cleared first so that the early exits leave
// zeros.
bool Vector3X::CalculateLineLineIntersection(Vector3 line1Point1, Vector3 line1Point2, Vector3 line2Point1,
                                             Vector3 line2Point2, Vector3& resultSegmentPoint1,
                                             Vector3& resultSegmentPoint2) {
    // Epsilon is the smallest positive float: the degenerate tests mean exactly zero.
    resultSegmentPoint1 = Vector3::zero();
    resultSegmentPoint2 = Vector3::zero();
    Vector3 p43 = line2Point2 - line2Point1;
    Vector3 p21 = line1Point2 - line1Point1;
    if (p43.sqrMagnitude() < Mathf::Epsilon || p21.sqrMagnitude() < Mathf::Epsilon) return false;
    Vector3 p13 = line1Point1 - line2Point1;
    // The digits name the two differences multiplied: d1343 is p13 · p43.
    float d1343 = Vector3::Dot(p13, p43);
    float d4321 = Vector3::Dot(p43, p21);
    float d1321 = Vector3::Dot(p13, p21);
    float d4343 = Vector3::Dot(p43, p43);
    float d2121 = Vector3::Dot(p21, p21);
    // Zero when the directions are parallel, since no single closest pair exists then.
    float denominator = d2121 * d4343 - d4321 * d4321;
    if (std::fabs(denominator) < Mathf::Epsilon) return false;
    float mua = (d1343 * d4321 - d1321 * d4343) / denominator;
    float mub = (d1343 + d4321 * mua) / d4343;
    resultSegmentPoint1 = line1Point1 + p21 * mua;
    resultSegmentPoint2 = line2Point1 + p43 * mub;
    return true;
}

Vector3 Vector3X::ProjectOntoPlane(Vector3 v, Vector3 planeNormal) {
    return Vector3::ProjectOnPlane(v, planeNormal);
}

// The order of the points sets the side: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives (0, 0, -1). Points
// on one line give zero.
Vector3 Vector3X::Vector3Normal(Vector3 vec1, Vector3 vec2, Vector3 vec3) {
    return Vector3::Cross(vec3 - vec1, vec2 - vec1);
}

Vector3 Vector3X::Lerp(Vector3 v1, Vector3 v2, float value) {
    if (value < 0.0f) return v1;
    if (value > 1.0f) return v2;
    return v1 + (v2 - v1) * value;
}

// A quarter sine wave starts fast and settles slowly: 0.5 is already about 71% of the way.
Vector3 Vector3X::Sinerp(Vector3 from, Vector3 to, float value) {
    float t = Mathf::Clamp01(std::sin(value * Mathf::PI * 0.5f));
    return from + (to - from) * t;
}

// With a unit `forward`, Slerp keeps the blend on the sphere, where a straight Lerp would cut
// through it.
Vector3 Vector3X::RandomDirection(float spread, Vector3 forward) {
    return Vector3::Slerp(forward, Random::onUnitSphere(), spread);
}

bool Vector3X::Approx(Vector3 val, Vector3 about, float range) {
    return (val - about).sqrMagnitude() < range * range;
}

// Depth counts in the distance, unlike in the angle methods.
Vector3 Vector3X::SelectClosest(Vector3 v, std::span<const Vector3> others) {
    return CollectionX::GetMin(others, [&](const Vector3& other) { return Vector3::Distance(v, other); });
}

Vector3 Vector3X::Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vector3 Vector3X::Ceil(Vector3 v) {
    return {std::ceil(v.x), std::ceil(v.y), std::ceil(v.z)};
}

Vector3 Vector3X::Floor(Vector3 v, float /*nearest*/) {
    return {std::floor(v.x), std::floor(v.y), std::floor(v.z)};
}

// The comparison is signed, so a negative component can end beyond -1: (2, 4, -8) has m = 4 and
// becomes (0.5, 1, -2).
Vector3 Vector3X::Maxamize(Vector3 vector) {
    float m = Mathf::Max(vector.x, 0.0f);
    if (vector.y > m) m = vector.y;
    if (vector.z > m) m = vector.z;
    return {vector.x / m, vector.y / m, vector.z / m};
}

}  // namespace Gravik
