/*
 * Runs tables of inputs through the Mathf functions and compares the results with values worked
 * out by hand. The rows favour the places where such functions tend to differ: negative input,
 * wrap-around, ties, equal ends and values that do not fit an int. SmoothDamp is instead run step
 * by step, because its rules concern the whole path and not a single result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>

#include "engine/base/Mathf.h"

using namespace engine;

namespace {

// Two inputs and the expected result; Case4 adds a third input. Functions with one input leave b
// unused.
struct Case3 {
    float a, b, expected;
};
struct Case4 {
    float a, b, c, expected;
};

}  // namespace

TEST(Mathf, RepeatWrapsIntoRangeIncludingNegatives) {
    // A negative input is lifted by whole lengths until it is in range: -725 + 3 * 360 = 355. The
    // length itself wraps to 0.
    const Case3 cases[] = {
        {5.5f, 2.0f, 1.5f}, {-0.5f, 2.0f, 1.5f},      {4.0f, 2.0f, 0.0f},        {-4.0f, 2.0f, 0.0f},
        {0.0f, 3.0f, 0.0f}, {359.0f, 360.0f, 359.0f}, {-725.0f, 360.0f, 355.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Repeat(" << c.a << ", " << c.b << ")");
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-5f);
    }
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    // The full period is twice the length. With length 2, 3 is on the way back and gives 4 - 3 =
    // 1, while 5.5 first wraps to 1.5.
    const Case3 cases[] = {
        {0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, {2.0f, 2.0f, 2.0f},  {3.0f, 2.0f, 1.0f},
        {4.0f, 2.0f, 0.0f}, {5.5f, 2.0f, 1.5f}, {-1.0f, 2.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "PingPong(" << c.a << ", " << c.b << ")");
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f);
    }
}

TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
    // From 350 to 10 the plain difference is -340, which wraps to 20. A half turn gives +180
    // whichever sign the target has.
    const Case3 cases[] = {
        {0.0f, 90.0f, 90.0f},      {0.0f, 270.0f, -90.0f},  {350.0f, 10.0f, 20.0f},  {10.0f, 350.0f, -20.0f},
        {-170.0f, 170.0f, -20.0f}, {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f}, {720.0f, 30.0f, 30.0f},
        {30.0f, -330.0f, 0.0f},    {-90.0f, -45.0f, 45.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DeltaAngle(" << c.a << ", " << c.b << ")");
        float delta = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(delta, c.expected, 1e-4f);
        EXPECT_GE(delta, -180.0f);
        EXPECT_LE(delta, 180.0f);
    }
}

TEST(Mathf, LerpAngleCrossesZeroTheShortWayAndClampsT) {
    // The result is not wrapped back into 0 to 360: halfway from 350 to 10 is 350 + 20 * 0.5 =
    // 360.
    const Case4 cases[] = {
        {350.0f, 10.0f, 0.5f, 360.0f}, {10.0f, 350.0f, 0.5f, 0.0f}, {0.0f, 270.0f, 0.5f, -45.0f},
        {0.0f, 90.0f, 2.0f, 90.0f},    {0.0f, 90.0f, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "LerpAngle(" << c.a << ", " << c.b << ", " << c.c << ")");
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.c), c.expected, 1e-4f);
    }
}

TEST(Mathf, MoveTowardsStopsAtTheTarget) {
    const Case4 cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, 10.0f, 20.0f, 10.0f}, {10.0f, 0.0f, 3.0f, 7.0f},
        {5.0f, 5.0f, 1.0f, 5.0f},  {0.0f, 10.0f, -2.0f, -2.0f},  // a negative step moves away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "MoveTowards(" << c.a << ", " << c.b << ", " << c.c << ")");
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected);
    }
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The gap is 20 degrees, so a step of 30 lands on the target as it was given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, velocity, smoothTime, deltaTime;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.0f, 0.3f, 1.0f / 60.0f},
        {10.0f, -5.0f, 0.0f, 0.3f, 1.0f / 60.0f},
        {0.0f, 1.0f, 0.0f, 0.05f, 0.1f},  // step longer than the smoothing time
        {0.0f, 100.0f, 0.0f, 1.0f, 0.02f},
        {0.0f, 1.0f, 40.0f, 0.3f, 0.02f},  // arriving fast: the spring alone would fly past
        {5.0f, 0.0f, -30.0f, 0.5f, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " velocity " << c.velocity);
        float value = c.from, velocity = c.velocity;
        // Multiplying by the direction lets the same two checks serve rising and falling runs.
        float direction = c.to > c.from ? 1.0f : -1.0f;
        for (int i = 0; i < 2000; ++i) {
            // The call updates velocity, which carries the motion into the next step, so the same
            // variable must be passed throughout a run.
            float next = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, Mathf::Infinity, c.deltaTime);
            // ASSERT stops at the first bad step; otherwise one fault could print thousands of
            // failures.
            ASSERT_LE((next - c.to) * direction, 0.0f) << "overshot at step " << i;
            ASSERT_GE((next - value) * direction, 0.0f) << "moved away at step " << i;
            value = next;
        }
        EXPECT_NEAR(value, c.to, 1e-3f);
    }
}

TEST(Mathf, SmoothDampHonoursMaxSpeedAndIgnoresZeroDeltaTime) {
    float value = 0.0f, velocity = 0.0f;
    const float dt = 0.02f, maxSpeed = 2.0f;
    for (int i = 0; i < 50; ++i) {
        float next = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, maxSpeed, dt);
        // The cap allows 2 * 0.02 = 0.04 per step, and the factor 1.01 leaves room for rounding.
        EXPECT_LE(next - value, maxSpeed * dt * 1.01f);
        value = next;
    }
    EXPECT_GT(value, 0.0f);

    float v = 3.0f;
    // With no time passed, both value and velocity must stay as they were; dividing by the zero
    // step would spoil the velocity.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, v, 0.2f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(v, 3.0f);
    EXPECT_FALSE(std::isnan(Mathf::SmoothDamp(5.0f, 5.0f, v, 0.2f, Mathf::Infinity, 0.0f)));
}

TEST(Mathf, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative tolerance
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // A purely relative tolerance shrinks to nothing near zero, so the cases with 0 pin a small
    // absolute one: it admits Epsilon but not 1e-6.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_FALSE(Mathf::Approximately(-1.0f, 1.0f));
}

TEST(Mathf, RoundingTiesGoToEvenAndSignOfZeroIsPositive) {
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. Rounding halves away from zero
    // would give 3 for the latter.
    const Case3 cases[] = {{0.5f, 0, 0},  {1.5f, 0, 2},   {2.5f, 0, 2},
                           {-0.5f, 0, 0}, {-1.5f, 0, -2}, {2.6f, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Round(" << c.a << ")");
        EXPECT_EQ(Mathf::Round(c.a), c.expected);
        EXPECT_EQ(Mathf::RoundToInt(c.a), static_cast<int>(c.expected));
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    // Casting a float that does not fit an int is undefined in C++, so these results must be
    // chosen before the cast: the nearest limit, or 0 for NaN.
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
}

TEST(Mathf, InverseLerpClampsAndHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // Reversed ends work by the same formula: (12 - 20) / (10 - 20) = 0.8. Equal ends would divide
    // zero by zero, so they give 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Min({3, -2, 7}), -2);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value, next, closest;
        bool isPower;
    };
    // A value midway goes up: 3 gives 4 and 96 gives 128, while 5 is nearer to 4. In the last row
    // the next power, 2^31, does not fit an int, so the result stays at 2^30, below the input.
    const Case cases[] = {
        {-5, 1, 1, false},
        {0, 1, 1, false},
        {1, 1, 1, true},
        {2, 2, 2, true},
        {3, 4, 4, false},
        {5, 8, 4, false},
        {6, 8, 8, false},
        {100, 128, 128, false},
        {96, 128, 128, false},
        {1024, 1024, 1024, true},
        {(1 << 30) + 1, 1 << 30, 1 << 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower);
    }
}
