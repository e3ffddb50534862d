/*
 * Works on 2D vectors in three ways: by arithmetic on x and y here, by lifting the vector to a
 * Vector3 and handing it to Vector3X, or by a minimum search through CollectionX. The forwarding
 * methods let the 3D result convert back, which drops z, so a rule changed in Vector3X changes
 * here too. SnapDirection, Lerp and Sinerp are written out separately and do not follow such a
 * change.
 */
#include "core/values/Vector2X.h"

#include <cmath>

#include "core/collections/CollectionX.h"
#include "core/values/FloatToInt.h"
#include "core/values/NumberX.h"
#include "core/values/Vector3X.h"
#include "engine/base/Mathf.h"
#include "engine/base/Random.h"

using namespace engine;

namespace Gravik {

Vector2 Vector2X::Snap(Vector2 v, float nearest) {
    return {NumberX::RoundToNearest(v.x, nearest), NumberX::RoundToNearest(v.y, nearest)};
}

Vector2 Vector2X::SnapDirection(Vector2 v) {
    float x = Mathf::Clamp(std::round(v.x), -1.0f, 1.0f);
    float y = Mathf::Clamp(std::round(v.y), -1.0f, 1.0f);
    if (x != 0.0f && y != 0.0f) {
        // Both rounded values have magnitude 1 here, so only the raw inputs can tell which is
        // larger: (3, -2) gives (1, 0), while (2, 2) gives (0, 1).
        if (std::fabs(v.x) > std::fabs(v.y)) {
            y = 0.0f;
        } else {
            x = 0.0f;
        }
    }
    return {x, y};
}

Vector2 Vector2X::SnapDirectionNoZero(Vector2 v) {
    return Vector3X::SnapDirectionNoZero(Vector3(v));
}

float Vector2X::Angle360(Vector2 direction) {
    return Vector3X::Angle360(Vector3(direction));
}

// Measures the displacement, not the angle between two directions: from (1, 1) to (1, 3) is 90.
float Vector2X::Angle360(Vector2 from, Vector2 to) {
    return Angle360(to - from);
}

float Vector2X::Angle(Vector2 from, Vector2 to) {
    return Vector2::Angle(from, to);
}

float Vector2X::Angle(Vector2 direction) {
    return Vector3X::Angle(Vector3(direction));
}

// Each axis is limited on its own, so the direction can change: (3, 1) within 0 to 2 becomes (2,
// 1).
Vector2 Vector2X::Clamp(Vector2 v, float min, float max) {
    return {Mathf::Clamp(v.x, min, max), Mathf::Clamp(v.y, min, max)};
}

Vector2Int Vector2X::ToVector2Int(Vector2 v) {
    return {TruncateToInt(v.x), TruncateToInt(v.y)};
}

Vector3Int Vector2X::ToVector3Int(Vector2 v) {
    return {TruncateToInt(v.x), TruncateToInt(v.y), 0};
}

// The signs of the sine terms make the turn clockwise, against the sense in which the angle
// methods count. For (0, 1) by 90, c is 0 and s is 1, which gives (1, 0).
Vector2 Vector2X::Rotate(Vector2 v, float degrees) {
    float radians = degrees * Mathf::Deg2Rad;
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

Vector2 Vector2X::RandomOnUnitCircle() {
    float a = Random::value() * 2.0f * Mathf::PI;
    return {std::cos(a), std::sin(a)};
}

Vector2 Vector2X::RandomRangeXY(Vector2 /*v*/, float rangeMinX, float rangeMaxX, float rangeMinY,
                                float rangeMaxY) {
    // x is drawn before y; swapping the draws would give other vectors for the same generator
    // state.
    float x = Random::Range(rangeMinX, rangeMaxX);
    float y = Random::Range(rangeMinY, rangeMaxY);
    return {x, y};
}

float Vector2X::RandomFloat(Vector2 vector2) {
    return Random::Range(vector2.x, vector2.y);
}

// Truncating first selects the integer range: (1.9, 4.9) becomes 1 and 4, so 1, 2 or 3 comes out.
int Vector2X::RandomInt(Vector2 vector2) {
    return Random::Range(TruncateToInt(vector2.x), TruncateToInt(vector2.y));
}

// Squared distances order the candidates as real distances do, without a square root for each.
Vector2 Vector2X::GetClosest(Vector2 position, std::span<const Vector2> otherPositions) {
    return CollectionX::GetMin(otherPositions,
                               [&](const Vector2& other) { return (other - position).sqrMagnitude(); });
}

Vector2 Vector2X::SelectClosest(Vector2 v, std::span<const Vector2> others) {
    return CollectionX::GetMin(others, [&](const Vector2& other) { return Vector2::Distance(v, other); });
}

Vector2 Vector2X::NearestPoint(Vector2 lineStart, Vector2 lineEnd, Vector2 point) {
    return Vector3X::NearestPoint(Vector3(lineStart), Vector3(lineEnd), Vector3(point));
}

Vector2 Vector2X::NearestPointStrict(Vector2 lineStart, Vector2 lineEnd, Vector2 point) {
    return Vector3X::NearestPointStrict(Vector3(lineStart), Vector3(lineEnd), Vector3(point));
}

float Vector2X::SqrLineDistance(Vector2 point, Vector2 lineP1, Vector2 lineP2, int& closestPoint) {
    return Vector3X::SqrLineDistance(Vector3(point), Vector3(lineP1), Vector3(lineP2), closestPoint);
}

bool Vector2X::CalculateLineLineIntersection(Vector2 line1Point1, Vector2 line1Point2, Vector2 line2Point1,
                                             Vector2 line2Point2, Vector2& resultSegmentPoint1,
                                             Vector2& resultSegmentPoint2) {
    // The 3D call writes through Vector3 references, so its results land in temporaries first.
    // They are copied even when nothing was found, which passes its zeros on to the caller.
    Vector3 first;
    Vector3 second;
    bool found =
        Vector3X::CalculateLineLineIntersection(Vector3(line1Point1), Vector3(line1Point2),
                                                Vector3(line2Point1), Vector3(line2Point2), first, second);
    resultSegmentPoint1 = first;
    resultSegmentPoint2 = second;
    return found;
}

// The ends are returned untouched outside 0 to 1; at exactly 1 the sum is still computed and may
// differ from v2 by rounding.
Vector2 Vector2X::Lerp(Vector2 v1, Vector2 v2, float value) {
    if (value < 0.0f) return v1;
    if (value > 1.0f) return v2;
    return v1 + (v2 - v1) * value;
}

// The clamp bounds the sine, not `value`: at 1.5 the sine has fallen back to about 0.707, so the
// result is the same as at 0.5.
Vector2 Vector2X::Sinerp(Vector2 from, Vector2 to, float value) {
    float t = Mathf::Clamp01(std::sin(value * Mathf::PI * 0.5f));
    return from + (to - from) * t;
}

// Divides by the number of points, so the span must hold at least one.
Vector2 Vector2X::Center(std::span<const Vector2> points) {
    Vector2 sum;
    for (const Vector2& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

// Comparing squares saves the root. The test is strict, so a range of 0 rejects even equal
// vectors.
bool Vector2X::Approx(Vector2 val, Vector2 about, float range) {
    return (val - about).sqrMagnitude() < range * range;
}

Vector2 Vector2X::Abs(Vector2 v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}

Vector2 Vector2X::Ceil(Vector2 v) {
    return {std::ceil(v.x), std::ceil(v.y)};
}

Vector2 Vector2X::Floor(Vector2 v, float /*nearest*/) {
    return {std::floor(v.x), std::floor(v.y)};
}

bool Vector2X::IsWholeVector(Vector2 v) {
    return NumberX::IsWholeNumber(v.x) && NumberX::IsWholeNumber(v.y);
}

// A NaN in either factor survives the product, so one test covers both components.
bool Vector2X::IsNaN(Vector2 vec) {
    return std::isnan(vec.x * vec.y);
}

}  // namespace Gravik
