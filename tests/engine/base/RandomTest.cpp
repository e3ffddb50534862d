/*
 * Checks the ranges, the repeatability and the exact output of the random generator. Range tests
 * draw many times and look at what was seen; repeatability tests compare whole sequences, because
 * a draw advances the state that later draws depend on. Fixed seeds make a failure repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/base/Random.h"

using namespace engine;

TEST(Random, IntegerRangeNeverYieldsItsTop) {
    struct Case {
        int min, max;
        std::set<int> values;
    };
    const Case cases[] = {
        {0, 3, {0, 1, 2}}, {-2, 1, {-2, -1, 0}}, {0, 1, {0}},
        {5, 5, {5}},       {5, 2, {3, 4, 5}},  // reversed: (max, min]
    };
    Rng rng(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
        // Comparing sets catches both a value that should not occur and one that never came up.
        // Equal bounds give that bound.
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(rng.Range(c.min, c.max));
        EXPECT_EQ(seen, c.values);
    }
    for (int i = 0; i < 1000; ++i) {
        // The distance between these bounds is 2^32 - 1, too large for an int.
        int v = rng.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeStaysInsideAndIncludesBothEnds) {
    Rng rng(11);
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = rng.Range(-3.0f, 7.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LE(v, 7.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float reversed = rng.Range(7.0f, -3.0f);
        ASSERT_GE(reversed, -3.0f);
        ASSERT_LE(reversed, 7.0f);
    }
    // The last 0.01 of a range of 10 should receive about 20 of the 20000 draws.
    EXPECT_LT(lo, -2.99f);
    EXPECT_GT(hi, 6.99f);

    // Two adjacent floats: both must come up, nothing beside them.
    const float a = 1.0f, b = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(rng.Range(a, b));
    EXPECT_EQ(seen, (std::set<float>{a, b}));

    EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, SameSeedGivesSameSequence) {
    // Mixing integer, float and circle draws also checks that they use up the generator in the
    // same way.
    auto draw = [](Rng& rng) {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(rng.Range(0, 1000)));
            values.push_back(rng.Value());
            values.push_back(rng.InsideUnitCircle().x);
        }
        return values;
    };
    Rng a(1234), b(1234), c(1235);
    EXPECT_EQ(draw(a), draw(b));
    EXPECT_NE(draw(a), draw(c));
    // By now a has drawn more than b, so they match again only if Seed resets the whole state.
    a.Seed(99);
    b.Seed(99);
    EXPECT_EQ(draw(a), draw(b));

    Random::InitState(42);
    int first = Random::Range(0, 1 << 30);
    float second = Random::value();
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
    EXPECT_EQ(Random::value(), second);
}

TEST(Random, SequenceIsPinnedForRecordedSeeds) {
    // Runs replayed with --seed depend on these exact draws; changing the algorithm breaks them.
    Rng rng(5489);
    EXPECT_EQ(rng.Engine()(), 3499211612u);  // the generator's standard first output
    rng.Seed(5489);
    // The pinned 2 matches the remainder of the first output, 3499211612 % 10; scaling it into the
    // range would give 8.
    EXPECT_EQ(rng.Range(0, 10), 2);
    rng.Seed(5489);
    // Dividing by 2^32 - 1 lets the largest output reach exactly 1.
    EXPECT_FLOAT_EQ(rng.Value(), static_cast<float>(3499211612.0 / 4294967295.0));
}

TEST(Random, UnitCircleAndSphereMagnitudes) {
    Rng rng(3);
    float largest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        float circle = rng.InsideUnitCircle().magnitude();
        ASSERT_LE(circle, 1.0f);
        largest = std::max(largest, circle);
        ASSERT_LE(rng.InsideUnitSphere().magnitude(), 1.0f);
        ASSERT_NEAR(rng.OnUnitSphere().magnitude(), 1.0f, 1e-5f);
        Quaternion q = rng.Rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Draws must also come close to the rim, not just stay inside it.
    EXPECT_GT(largest, 0.95f);
}
