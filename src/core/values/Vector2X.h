#pragma once
#include <span>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"

namespace Gravik {

// Operations on 2D vectors; those named as in Vector3X behave the same on x and y.
struct Vector2X {
    static engine::Vector2 WithX(engine::Vector2 vec2, float x) { return {x, vec2.y}; }
    static engine::Vector2 WithY(engine::Vector2 vec2, float y) { return {vec2.x, y}; }

    static engine::Vector2 Snap(engine::Vector2 v, float nearest);
    // Unlike the 3D form the vector is not normalised first: components below 0.5 in magnitude
    // give zero, and on a diagonal the larger input component wins (x is dropped on a tie).
    static engine::Vector2 SnapDirection(engine::Vector2 v);
    static engine::Vector2 SnapDirectionNoZero(engine::Vector2 v);

    static float Angle360(engine::Vector2 direction);
    static float Angle360(engine::Vector2 from, engine::Vector2 to);
    // Unsigned angle in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(engine::Vector2 from, engine::Vector2 to);
    // The signed angle from +x, in (-180, 180].
    static float Angle(engine::Vector2 direction);
    static engine::Vector2 Clamp(engine::Vector2 v, float min, float max);

    static engine::Vector3 ToVector3(engine::Vector2 v) { return {v.x, v.y, 0.0f}; }
    // Components truncated towards zero.
    static engine::Vector2Int ToVector2Int(engine::Vector2 v);
    static engine::Vector3Int ToVector3Int(engine::Vector2 v);
    // Turned clockwise: (1, 0) by 90 is (0, -1).
    static engine::Vector2 Rotate(engine::Vector2 v, float degrees);

    // Random values come from the shared generator.
    static engine::Vector2 RandomOnUnitCircle();
    // `v` takes no part.
    static engine::Vector2 RandomRangeXY(engine::Vector2 v, float rangeMinX, float rangeMaxX, float rangeMinY,
                                         float rangeMaxY);
    // In [x, y].
    static float RandomFloat(engine::Vector2 vector2);
    // From x to y - 1, both truncated first; x when they are equal.
    static int RandomInt(engine::Vector2 vector2);

    // The nearest by squared distance, the first of equals; (0, 0) for an empty span.
    static engine::Vector2 GetClosest(engine::Vector2 position,
                                      std::span<const engine::Vector2> otherPositions);
    static engine::Vector2 SelectClosest(engine::Vector2 v, std::span<const engine::Vector2> others);

    static engine::Vector2 NearestPoint(engine::Vector2 lineStart, engine::Vector2 lineEnd,
                                        engine::Vector2 point);
    static engine::Vector2 NearestPointStrict(engine::Vector2 lineStart, engine::Vector2 lineEnd,
                                              engine::Vector2 point);
    // closestPoint as in Vector3X: FirstEnd, SecondEnd or InnerPoint.
    static float SqrLineDistance(engine::Vector2 point, engine::Vector2 lineP1, engine::Vector2 lineP2,
                                 int& closestPoint);
    static bool CalculateLineLineIntersection(engine::Vector2 line1Point1, engine::Vector2 line1Point2,
                                              engine::Vector2 line2Point1, engine::Vector2 line2Point2,
                                              engine::Vector2& resultSegmentPoint1,
                                              engine::Vector2& resultSegmentPoint2);

    static engine::Vector2 Lerp(engine::Vector2 v1, engine::Vector2 v2, float value);
    static engine::Vector2 Sinerp(engine::Vector2 from, engine::Vector2 to, float value);
    static float SqrDistance(engine::Vector2 first, engine::Vector2 second) {
        return (first - second).sqrMagnitude();
    }
    static engine::Vector2 MidPoint(engine::Vector2 first, engine::Vector2 second) {
        return (first + second) * 0.5f;
    }
    static engine::Vector2 Center(engine::Vector2 vec1, engine::Vector2 vec2) { return MidPoint(vec1, vec2); }
    static engine::Vector2 Center(std::span<const engine::Vector2> points);
    static bool Approx(engine::Vector2 val, engine::Vector2 about, float range);
    static engine::Vector2 Abs(engine::Vector2 v);
    static engine::Vector2 Ceil(engine::Vector2 v);
    static engine::Vector2 Floor(engine::Vector2 v, float nearest);
    static bool IsWholeVector(engine::Vector2 v);
    static float Dot(engine::Vector2 a, engine::Vector2 b) { return a.x * b.x + a.y * b.y; }
    // NaN when x * y is, so also for an infinite component times a zero one.
    static bool IsNaN(engine::Vector2 vec);
};

}  // namespace Gravik
