#pragma once
#include <span>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"

namespace Gravik {

// Operations on 3D vectors. The game plays in the xy plane with z as depth, so the angle and
// direction operations look at x and y only. Angles are degrees counter-clockwise from +x.
struct Vector3X {
    static engine::Vector3 WithX(engine::Vector3 vec3, float x) { return {x, vec3.y, vec3.z}; }
    static engine::Vector3 WithY(engine::Vector3 vec3, float y) { return {vec3.x, y, vec3.z}; }
    static engine::Vector3 WithZ(engine::Vector3 vec3, float z) { return {vec3.x, vec3.y, z}; }

    // Each component to the nearest multiple of `nearest`, midpoints away from zero.
    static engine::Vector3 Snap(engine::Vector3 v, float nearest);
    // One of the four axis directions, or zero: normalised, rounded, and on a diagonal the larger
    // input component wins (y on a tie).
    static engine::Vector3 SnapDirection(engine::Vector3 v);
    // Always an axis direction, by angle; exact diagonals go clockwise (45 right, 135 up).
    static engine::Vector3 SnapDirectionNoZero(engine::Vector3 v);
    static engine::Vector3 Clamp(engine::Vector3 v, float min, float max);

    static engine::Vector2 ToVector2(engine::Vector3 v) { return {v.x, v.y}; }
    // Components truncated towards zero.
    static engine::Vector2Int ToVector2Int(engine::Vector3 v);
    static engine::Vector3Int ToVector3Int(engine::Vector3 v);

    // The angle of (x, y) in [0, 360).
    static float Angle360(engine::Vector3 direction);
    static float Angle360(engine::Vector3 from, engine::Vector3 to);
    static float ToAngle(engine::Vector3 direction) { return Angle360(direction); }
    static float ToAngle(engine::Vector3 from, engine::Vector3 to) { return Angle360(from, to); }
    // Unsigned angle between the vectors in [0, 180]; 0 when either is (nearly) zero.
    static float Angle(engine::Vector3 from, engine::Vector3 to);
    // The signed angle of (x, y) from +x, in (-180, 180].
    static float Angle(engine::Vector3 direction);
    // Signed angle between the directions as seen along `axis`.
    static float AngleAroundAxis(engine::Vector3 dir1, engine::Vector3 dir2, engine::Vector3 axis);

    // Compass vectors for an angle in degrees; diagonals are not normalised.
    static engine::Vector3 CardinalFromAngle(float angle);
    static engine::Vector3 OrdinalFromAngle(float angle);
    static engine::Vector3 WindroseFromAngle(float angle);

    static bool IsWholeVector(engine::Vector3 v);
    static bool IsNaN(engine::Vector3 vec);
    static bool IsInfinity(engine::Vector3 vec);

    static float SqrDistance(engine::Vector3 first, engine::Vector3 second) {
        return (first - second).sqrMagnitude();
    }
    static engine::Vector3 MidPoint(engine::Vector3 first, engine::Vector3 second) {
        return (first + second) * 0.5f;
    }
    static engine::Vector3 Center(engine::Vector3 vec1, engine::Vector3 vec2) { return MidPoint(vec1, vec2); }
    // The mean; an empty span is the caller's to avoid.
    static engine::Vector3 Center(std::span<const engine::Vector3> points);

    // Closest point codes of SqrLineDistance.
    static constexpr int FirstEnd = 1;
    static constexpr int SecondEnd = 2;
    static constexpr int InnerPoint = 4;
    // Squared distance from a point to the segment; closestPoint says which part is nearest.
    static float SqrLineDistance(engine::Vector3 point, engine::Vector3 lineP1, engine::Vector3 lineP2,
                                 int& closestPoint);
    // Nearest point of the infinite line (strict: of the segment); the two points must differ.
    static engine::Vector3 NearestPoint(engine::Vector3 lineStart, engine::Vector3 lineEnd,
                                        engine::Vector3 point);
    static engine::Vector3 NearestPointStrict(engine::Vector3 lineStart, engine::Vector3 lineEnd,
                                              engine::Vector3 point);
    // The closest points of two unbounded lines; false (and both results zero) for a degenerate
    // or parallel pair.
    static bool CalculateLineLineIntersection(engine::Vector3 line1Point1, engine::Vector3 line1Point2,
                                              engine::Vector3 line2Point1, engine::Vector3 line2Point2,
                                              engine::Vector3& resultSegmentPoint1,
                                              engine::Vector3& resultSegmentPoint2);

    static engine::Vector3 ProjectOntoPlane(engine::Vector3 v, engine::Vector3 planeNormal);
    // (vec3 - vec1) x (vec2 - vec1), not normalised.
    static engine::Vector3 Vector3Normal(engine::Vector3 vec1, engine::Vector3 vec2, engine::Vector3 vec3);

    // v1 below 0, v2 above 1.
    static engine::Vector3 Lerp(engine::Vector3 v1, engine::Vector3 v2, float value);
    static engine::Vector3 Sinerp(engine::Vector3 from, engine::Vector3 to, float value);
    // From `forward` towards a random point of the unit sphere by the fraction `spread`.
    static engine::Vector3 RandomDirection(float spread, engine::Vector3 forward);
    // Strictly within `range`.
    static bool Approx(engine::Vector3 val, engine::Vector3 about, float range);
    // The nearest element (the first of equally near ones); zero for an empty span.
    static engine::Vector3 SelectClosest(engine::Vector3 v, std::span<const engine::Vector3> others);

    static engine::Vector3 Abs(engine::Vector3 v);
    static engine::Vector3 Ceil(engine::Vector3 v);
    // Component-wise floor; `nearest` takes no part.
    static engine::Vector3 Floor(engine::Vector3 v, float nearest);
    // Divided by its largest component (at least 0); a vector without a positive component is the
    // caller's to avoid.
    static engine::Vector3 Maxamize(engine::Vector3 vector);
};

}  // namespace Gravik
