/*
 * Checks quaternion construction, composition and interpolation mostly by rotating known vectors
 * or measuring the angle between two rotations. That suits the type, since q and -q describe the
 * same rotation and several Euler triples can do so too. Angles are in degrees, and the expected
 * directions fix the sign and order of the turns.
 */
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include <cmath>

#include "engine/base/Quaternion.h"

using namespace engine;

TEST(Quaternion, EulerZIsTheCounterClockwise2DRotation) {
    for (float degrees : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, -45.0f, 400.0f}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        float radians = degrees * Mathf::Deg2Rad;
        Vector3 rotated = Quaternion::Euler(0.0f, 0.0f, degrees) * Vector3(2.0f, 1.0f, 0.0f);
        // The plane formula x cos - y sin, x sin + y cos with x = 2 and y = 1. The 400 degree case
        // shows that more than a full turn is accepted.
        ExpectNear(rotated, {2.0f * std::cos(radians) - std::sin(radians),
                             2.0f * std::sin(radians) + std::cos(radians), 0.0f});
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Each case would land elsewhere under any other order.
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down());
    // Z takes right to up, and Y then leaves up alone. With Y first, right would swing to back and
    // Z would leave it there.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward());
    ExpectNear(Quaternion::Euler(Vector3(0, 90, 0)) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Angles come back wrapped, so -10 reads as 350 and 370 as 10. The X inputs stay within 90
    // degrees of zero; beyond that, another triple describes the same rotation and may be returned
    // instead.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},     {{0, 0, -90}, {0, 0, 270}}, {{-10, 370, -30}, {350, 10, 330}},
        {{45, 200, 300}, {45, 200, 300}}, {{0, 0, 0}, {0, 0, 0}},     {{0, 0, 359.9f}, {0, 0, 359.9f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.in);
        Vector3 angles = Quaternion::Euler(c.in).eulerAngles();
        ExpectNear(angles, c.out, 2e-3f);
    }
}

TEST(Quaternion, EulerAnglesAtTheGimbalPoleStillDescribeTheRotation) {
    // With X at 90 or -90, Y and Z turn about the same axis, so the input angles cannot be
    // recovered one by one. The test therefore rebuilds a rotation from the result and compares
    // that.
    for (Vector3 in : {Vector3(90, 30, 0), Vector3(-90, 10, 20), Vector3(89.99f, 50, 70)}) {
        SCOPED_TRACE(testing::Message() << "Euler" << in);
        Quaternion q = Quaternion::Euler(in);
        Vector3 angles = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
        }
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(angles)), 0.1f);
    }
}

TEST(Quaternion, AngleIgnoresTheDoubleCover) {
    Quaternion q = Quaternion::AngleAxis(30.0f, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 30.0f, 1e-3f);
    // Negating all four components leaves the rotation unchanged, so the angle must be 0 and not
    // 360.
    Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
    // A zero axis gives no direction to turn about, so the result is no rotation.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(20, 130, -70);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
    Vector3 point(1, 2, 3);
    ExpectNear(Quaternion::Inverse(q) * (q * point), point);
}

TEST(Quaternion, SlerpAndLerpTakeTheShortArc) {
    // The two are 20 degrees apart across zero, so the middle is the identity. The long way round
    // would pass through 180.
    Quaternion from = Quaternion::Euler(0, 0, 10);
    Quaternion to = Quaternion::Euler(0, 0, 350);
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(from, to, 0.5f), Quaternion::identity()), 0.01f);
    EXPECT_LT(Quaternion::Angle(Quaternion::Lerp(from, to, 0.5f), Quaternion::identity()), 0.01f);
    Quaternion quarter = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 0, 90), 0.5f);
    EXPECT_LT(Quaternion::Angle(quarter, Quaternion::Euler(0, 0, 45)), 0.01f);
    // A t above 1 is clamped, so 3 ends where 1 does.
    EXPECT_EQ(Quaternion::Slerp(from, to, 3.0f), Quaternion::Slerp(from, to, 1.0f));
}

TEST(Quaternion, RotateTowardsStepsAndStopsAtTheTarget) {
    Quaternion current = Quaternion::identity();
    Quaternion target = Quaternion::Euler(0, 0, 95);
    // Nine steps of 10 leave 5 of the 95 degrees. The tenth step is longer than that and must land
    // on the target without passing it.
    for (int i = 1; i <= 9; ++i) {
        current = Quaternion::RotateTowards(current, target, 10.0f);
        EXPECT_NEAR(Quaternion::Angle(current, target), 95.0f - 10.0f * i, 1e-2f);
    }
    current = Quaternion::RotateTowards(current, target, 10.0f);
    EXPECT_EQ(current, target);
}

TEST(Quaternion, FromToRotationIncludingOppositeDirections) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite vectors have a zero cross product and so no axis of their own; any perpendicular
    // one will do. For that reason only the place where the first vector lands is checked. The
    // lengths 2, 3 and 5 show that only direction counts.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 2}, {3, 0, 0}}, {{1, 0, 0}, {-1, 0, 0}},
        {{0, 1, 0}, {0, -5, 0}}, {{1, 1, 0}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectNear(q * c.from.normalized(), c.to.normalized());
    }
}

TEST(Quaternion, LookRotationAlignsForwardAndUp) {
    Quaternion q = Quaternion::LookRotation(Vector3::right(), Vector3::up());
    ExpectNear(q * Vector3::forward(), Vector3::right());
    ExpectNear(q * Vector3::up(), Vector3::up());

    // Here up is at right angles to forward, so both can be met exactly.
    Quaternion tilted = Quaternion::LookRotation({0, 0, 5}, {1, 1, 0});
    ExpectNear(tilted * Vector3::forward(), Vector3::forward());
    ExpectNear(tilted * Vector3::up(), Vector3(1, 1, 0).normalized());

    // Up parallel to forward: forward must still be honoured.
    ExpectNear(Quaternion::LookRotation(Vector3::up(), Vector3::up()) * Vector3::forward(), Vector3::up());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}
