/*
 * Pins down the arithmetic of the float and integer vector types by comparing small hand-worked
 * inputs with their results. Every test builds its own values and shares no state, so the order of
 * the tests does not matter. Simple results are compared with the vectors' own ==, which tolerates
 * slight float noise, while angles and lengths that go through roots or trigonometry get an
 * explicit tolerance. The integer tests cover the way in from floats, the way back, and use as a
 * hash key.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <unordered_set>

#include "engine/base/Math.h"

using namespace engine;

TEST(Vector, NormalizedOfATinyVectorIsZero) {
    // Lengths of 1e-6 and about 7.1e-6 count as zero, while 1e-4 still gives a unit vector, so the
    // cutoff has to lie between them.
    EXPECT_EQ(Vector2(1e-6f, 0.0f).normalized(), Vector2::zero());
    EXPECT_EQ(Vector3(0.0f, 5e-6f, 5e-6f).normalized(), Vector3::zero());
    EXPECT_EQ(Vector2(1e-4f, 0.0f).normalized(), Vector2(1.0f, 0.0f));
    Vector3 v(0.0f, 3.0f, 4.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.magnitude(), 1.0f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(Vector, EqualityToleratesFloatNoiseOnly) {
    // Brackets the tolerance of ==: noise of 1e-6 in two components is equal, a difference of 1e-3
    // in one is not.
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f + 1e-6f, 2.0f, 3.0f - 1e-6f));
    EXPECT_NE(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.001f, 2.0f, 3.0f));
    EXPECT_EQ(Vector2(0.1f + 0.2f, 0.0f), Vector2(0.3f, 0.0f));
}

TEST(Vector, ConversionsDropOrZeroTheExtraComponent) {
    Vector2 flat = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(flat, Vector2(1.0f, 2.0f));
    Vector3 raised = Vector2(4.0f, 5.0f);
    EXPECT_EQ(raised.z, 0.0f);
    Vector4 wide = Vector3(1.0f, 2.0f, 3.0f);
    // w becomes 0, not the 1 of a homogeneous point, so code that needs a point must set w itself.
    EXPECT_EQ(wide.w, 0.0f);
    Vector3 narrow = Vector4(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(narrow, Vector3(1.0f, 2.0f, 3.0f));
}

TEST(Vector, AngleIsUnsignedAndZeroForZeroVectors) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    // The last row is geometrically 90 degrees, but 1e-20 squared is 1e-40, below float's normal
    // range, so the vector is expected to count as zero and give 0.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90.0f},     {{1, 0, 0}, {-1, 0, 0}, 180.0f}, {{1, 0, 0}, {1, 1, 0}, 45.0f},
        {{0, 1, 0}, {1, 0, 0}, 90.0f},     {{2, 0, 0}, {5, 0, 0}, 0.0f},    {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1e-20f, 0, 0}, {0, 1, 0}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-3f);
        // The Vector3 values convert to Vector2 by dropping z, which is 0 in every row, so both
        // forms share one expected angle.
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), c.expected, 1e-3f);
    }
}

TEST(Vector, SignedAngleIsCounterClockwisePositive) {
    struct Case {
        Vector2 from, to;
        float expected;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90.0f},  {{1, 0}, {0, -1}, -90.0f}, {{0, 1}, {1, 0}, -90.0f},
        {{0, 1}, {-1, 1}, 45.0f}, {{-1, 0}, {0, -1}, 90.0f}, {{1, 0}, {-1, 0}, 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.expected, 1e-3f);
        // About +z the 3D form agrees with the 2D one; about -z it flips.
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::forward()), c.expected, 1e-3f);
        // Opposite vectors have a zero cross product, which leaves the axis no sign to decide, so
        // the half turn is not checked about -z.
        if (c.expected != 180.0f) {
            EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::back()), -c.expected, 1e-3f);
        }
    }
}

TEST(Vector, MoveTowardsAndClampMagnitudeNeverPassTheLimit) {
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {10, 0}, 3.0f), Vector2(3, 0));
    // The target is only 1.41 away, so a step of 10 lands on it. With zero distance, as in the
    // next check, dividing by the distance would give NaN.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {1, 1}, 10.0f), Vector2(1, 1));
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 1.0f), Vector3(1, 1, 1));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5.0f), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5.0f), Vector3(0, 0.6f, 0.8f));
}

TEST(Vector, ReflectAndPerpendicular) {
    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up()), Vector2(1, 1));
    // v - 2(v.n)n with v.n = -3 turns z from -3 into -3 + 6 = 3.
    EXPECT_EQ(Vector3::Reflect({1, 2, -3}, Vector3::forward()), Vector3(1, 2, 3));
    EXPECT_EQ(Vector2::Perpendicular({2, 1}), Vector2(-1, 2));
}

TEST(Vector, ProjectionOntoAxisAndPlane) {
    // The axis need not be a unit vector: the dot product 8 over the squared length 4 gives 2, and
    // 2 * (0, 2, 0) is (0, 4, 0).
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
}

TEST(Vector, SlerpTurnsDirectionAndLerpsLength) {
    Vector3 mid = Vector3::Slerp({1, 0, 0}, {0, 2, 0}, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 1.5f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, {1, 0, 0}), 45.0f, 1e-3f);
    // A factor of 7 is clamped to 1 and gives the end vector.
    EXPECT_EQ(Vector3::Slerp({1, 0, 0}, {0, 2, 0}, 7.0f), Vector3(0, 2, 0));

    // Opposite directions have no unique plane; the result must still be a sensible vector.
    Vector3 half = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(half, {1, 0, 0}), 90.0f, 1e-3f);
}

TEST(Vector, RotateTowardsStepsByAngleAndLength) {
    Vector3 step = Vector3::RotateTowards({1, 0, 0}, {0, 3, 0}, Mathf::PI / 4.0f, 0.5f);
    EXPECT_NEAR(Vector3::Angle(step, {1, 0, 0}), 45.0f, 1e-3f);
    EXPECT_NEAR(step.magnitude(), 1.5f, 1e-5f);
    // Both limits exceed what is left, 10 radians and 10 units of length, so the result is the
    // target itself.
    EXPECT_EQ(Vector3::RotateTowards({1, 0, 0}, {0, 3, 0}, 10.0f, 10.0f), Vector3(0, 3, 0));
    // Straight opposite: any turning plane will do, but the step must still be taken.
    Vector3 opposite = Vector3::RotateTowards({1, 0, 0}, {-1, 0, 0}, 0.5f, 0.0f);
    EXPECT_NEAR(Vector3::Angle(opposite, {1, 0, 0}), 0.5f * Mathf::Rad2Deg, 1e-3f);
    EXPECT_NEAR(opposite.magnitude(), 1.0f, 1e-5f);
}

TEST(Vector, SmoothDampReachesTheTargetWithoutPassingIt) {
    Vector2 position(0, 0), velocity;
    const Vector2 target(3, -4);
    for (int i = 0; i < 600; ++i) {
        position = Vector2::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        // The offset still to go points against the target, so this dot product starts at -25 and
        // rises to 0; a positive value means an overshoot.
        ASSERT_LE(Vector2::Dot(position - target, target), 1e-4f) << "passed the target at step " << i;
    }
    EXPECT_NEAR(Vector2::Distance(position, target), 0.0f, 1e-3f);

    Vector3 p3(0, 0, 0), v3;
    for (int i = 0; i < 10; ++i) {
        Vector3 next = Vector3::SmoothDamp(p3, {100, 0, 0}, v3, 0.1f, 1.0f, 0.1f);
        EXPECT_LE(Vector3::Distance(next, p3), 0.1f * 1.01f);  // maxSpeed * deltaTime
        p3 = next;
    }
}

TEST(Vector, TextFormHasTwoDecimals) {
    std::ostringstream out;
    out << Vector3(1.0f, -2.5f, 3.14159f);
    EXPECT_EQ(out.str(), "(1.00, -2.50, 3.14)");
    EXPECT_EQ(Vector3Int(1, -2, 3).ToString(), "(1, -2, 3)");
}

TEST(VectorInt, RoundingFromFloatVectors) {
    Vector2 v(-0.5f, 2.5f);
    EXPECT_EQ(Vector2Int::FloorToInt(v), Vector2Int(-1, 2));
    EXPECT_EQ(Vector2Int::CeilToInt(v), Vector2Int(0, 3));
    // Both components are ties and go to the even neighbour: -0.5 to 0 and 2.5 to 2, where
    // rounding away from zero would give -1 and 3.
    EXPECT_EQ(Vector2Int::RoundToInt(v), Vector2Int(0, 2));
    EXPECT_EQ(Vector3Int::FloorToInt({-1.1f, 0.0f, 1.9f}), Vector3Int(-2, 0, 1));
}

TEST(VectorInt, ClampHashAndConversions) {
    Vector3Int cell(-5, 3, 9);
    cell.Clamp({0, 0, 0}, {4, 4, 4});
    EXPECT_EQ(cell, Vector3Int(0, 3, 4));

    std::unordered_set<Vector2Int> cells{{0, 1}, {1, 0}, {0, 1}};
    // The repeated (0, 1) collapses, while (1, 0) stays a separate key.
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells.count({1, 0}));

    Vector3 world = Vector3Int(1, 2, 3);
    EXPECT_EQ(world, Vector3(1, 2, 3));
    Vector3Int raised = Vector2Int(7, 8);
    EXPECT_EQ(raised, Vector3Int(7, 8, 0));
    EXPECT_FLOAT_EQ(Vector2Int::Distance({0, 0}, {3, 4}), 5.0f);
}
