/*
 * These tests fix how float and integer ranges draw, hold, average, print, compare and store
 * values, and how a comparison chosen at run time is applied. The draws come from the shared
 * random generator, so tests reseed it and repeat the same call to predict a result. Some checks
 * also look at how far a draw moves the generator, because an extra or missing draw would change
 * each random result after it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "core/collections/ComparisonX.h"
#include "core/collections/FloatRange.h"
#include "core/collections/IntRange.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Codec.h"

using engine::LogCapture;
using engine::LogType;
using engine::Random;

using namespace Gravik;

TEST(Ranges, ValueIsHeldUntilNextValue) {
    Random::InitState(9);
    FloatRange f(0.0f, 100.0f);
    // The first Value() draws and keeps the result; later calls return it until NextValue() draws
    // again.
    float held = f.Value();
    EXPECT_EQ(f.Value(), held);
    float next = f.NextValue();
    EXPECT_NE(next, held);
    EXPECT_EQ(f.Value(), next);

    IntRange i(0, 1000000);
    int heldInt = i.Value();
    EXPECT_EQ(i.Value(), heldInt);
    int nextInt = i.NextValue();
    EXPECT_EQ(i.Value(), nextInt);

    // Setting a value moves both bounds onto it, so even a fresh draw can only give 5.
    f.SetValue(5);
    EXPECT_EQ(f.Min, 5);
    EXPECT_EQ(f.Max, 5);
    EXPECT_TRUE(f.IsValid());
    EXPECT_EQ(f.NextValue(), 5);
    i.SetValue(5);
    EXPECT_EQ(i.NextValue(), 5);
}

TEST(Ranges, FloatDrawsIncludeBothEndsAndIntDrawsIncludeMax) {
    // The float draw is the shared generator's float range, taken even when the bounds are equal.
    for (uint32_t seed : {1u, 2u, 3u}) {
        Random::InitState(seed);
        float expected = Random::Range(1.0f, 2.0f);
        Random::InitState(seed);
        EXPECT_EQ(FloatRange(1.0f, 2.0f).Value(), expected);

        Random::InitState(seed);
        // Spends one draw, so the value read next shows where the generator stands after exactly
        // one.
        Random::Range(0.0f, 1.0f);
        float afterOneDraw = Random::value();
        Random::InitState(seed);
        EXPECT_EQ(FloatRange(3.0f).Value(), 3.0f);
        EXPECT_EQ(Random::value(), afterOneDraw) << "equal float bounds still draw once";

        // The integer draw is [Min, Max + 1) of the shared generator; equal bounds draw nothing.
        Random::InitState(seed);
        // The upper bound 3 is excluded, so this draws 1 or 2, the same as the inclusive range 1
        // to 2.
        int expectedInt = Random::Range(1, 3);
        Random::InitState(seed);
        EXPECT_EQ(IntRange(1, 2).Value(), expectedInt);

        Random::InitState(seed);
        // The first value after seeding; seeing it again below proves that the equal integer
        // bounds used no draw.
        float untouched = Random::value();
        Random::InitState(seed);
        EXPECT_EQ(IntRange(3, 3).Value(), 3);
        EXPECT_EQ(Random::value(), untouched);
    }

    Random::InitState(4);
    std::set<int> seen;
    IntRange small(1, 2);
    // With two possible values, a hundred draws from a fixed seed are ample to show both ends.
    for (int n = 0; n < 100; ++n) seen.insert(small.NextValue());
    EXPECT_EQ(seen, (std::set<int>{1, 2}));

    // Max at the top of the integers must not overflow Max + 1.
    IntRange top(INT_MAX - 1, INT_MAX);
    std::set<int> topSeen;
    for (int n = 0; n < 100; ++n) topSeen.insert(top.NextValue());
    EXPECT_EQ(topSeen, (std::set<int>{INT_MAX - 1, INT_MAX}));
    // The span is 2^32 values, one more than 32 bits can count. Any int is within the bounds, so
    // there is no result to compare; the draw just has to complete.
    IntRange full(INT_MIN, INT_MAX);
    full.NextValue();
}

TEST(Ranges, AverageBoundsAndText) {
    IntRange r(1, 2);
    EXPECT_FLOAT_EQ(r.Avg(), 1.5f);
    // Avg follows the held value as well as the bounds: the fresh range gave 1.5, and once 2 is
    // held the same range gives 2. The loop draws until that state is reached.
    while (r.NextValue() != 2) {
    }
    EXPECT_FLOAT_EQ(r.Avg(), 2.0f);
    // Adding the two bounds as ints would overflow, so the average must be worked out in a wider
    // type.
    EXPECT_FLOAT_EQ(IntRange(INT_MAX, INT_MAX).Avg(), static_cast<float>(INT_MAX));

    EXPECT_EQ(IntRange(1, 4).ToString(), "[1 - 4]");
    EXPECT_EQ(FloatRange(0.5f, 2.0f).ToString(), "[0.5 - 2]");

    EXPECT_TRUE(FloatRange(1, 2).ContainsValue(1));
    EXPECT_TRUE(FloatRange(1, 2).ContainsValue(2));
    EXPECT_FALSE(FloatRange(1, 2).ContainsValue(2.01f));
    EXPECT_TRUE(IntRange(2, 3).IsInsideRange(IntRange(1, 5)));
    EXPECT_TRUE(IntRange(1, 5).ContainsRange(IntRange(2, 3)));
    EXPECT_FALSE(IntRange(2, 3).ContainsRange(IntRange(1, 5)));
}

TEST(Ranges, InvertedBoundsAreLoggedAndRejected) {
    LogCapture log;
    FloatRange bad(2, 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "The min value cannot be greater than the max value"));
    EXPECT_EQ(bad.Min, 2);
    EXPECT_EQ(bad.Max, 1);
    EXPECT_FALSE(bad.IsValid());
    // 1.5 lies between the two numbers, yet an inverted range contains nothing.
    EXPECT_FALSE(bad.ContainsValue(1.5f));
    FloatRange wide(0, 10);
    // Both 2 and 1 lie within 0 to 10, so a test of the ends alone would pass; validity has to be
    // checked too.
    EXPECT_FALSE(wide.ContainsRange(bad));
    EXPECT_FALSE(bad.IsInsideRange(wide));
    IntRange badInt(5, 4);
    // One error from each inverted constructor; the queries in between add none.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_FALSE(badInt.IsValid());
}

TEST(Ranges, StoreMinAndMaxOnly) {
    Random::InitState(1);
    IntRange r(3, 9);
    // Draws a value first, so the check below shows that the held value stays out of the JSON.
    r.Value();
    nlohmann::json stored = engine::Encode(r);
    EXPECT_EQ(stored, (nlohmann::json{{"Min", 3}, {"Max", 9}}));

    // 0.25 and 0.75 are exact in binary, so the bounds can be compared with ==.
    FloatRange f = engine::DecodeAs<FloatRange>(nlohmann::json{{"Min", 0.25}, {"Max", 0.75}});
    EXPECT_EQ(f.Min, 0.25f);
    EXPECT_EQ(f.Max, 0.75f);
    EXPECT_TRUE(f.ContainsValue(f.Value()));
}

TEST(ComparisonX, AppliesTheChosenOperator) {
    struct Case {
        Comparison op;
        int a, b;
        bool expected;
    };
    // The last row uses 6, one past the six operators, and must give false even for equal operands
    // instead of falling through to some comparison.
    const Case cases[] = {
        {Comparison::EqualTo, 3, 3, true},
        {Comparison::EqualTo, 3, 4, false},
        {Comparison::GreaterThan, 4, 3, true},
        {Comparison::GreaterThan, 3, 3, false},
        {Comparison::GreaterThanEqualTo, 3, 3, true},
        {Comparison::LessThan, 2, 3, true},
        {Comparison::LessThanEqualTo, 4, 3, false},
        {Comparison::NotEqualTo, 3, 3, false},
        {Comparison::NotEqualTo, 3, 4, true},
        {static_cast<Comparison>(6), 3, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComparisonX::Compare(c.op, c.a, c.b), c.expected)
            << static_cast<int>(c.op) << " " << c.a << " " << c.b;
    // Operands need not be numbers; strings are compared by their own ordering.
    EXPECT_TRUE(ComparisonX::Compare(Comparison::LessThan, std::string("abc"), std::string("abd")));
}
