/*
 * Exercises number helpers together with a few from MathX: random rolls, rounding, remainders, bit
 * masks, parity, equal division, time texts and Base64. Tables carry the boundary values, and each
 * failure prints its input. Rejected input is checked twice, through the return value and through
 * the log, so a LogCapture must exist before the failing call. Only the roll test touches the
 * random generator, and it seeds it first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/values/MathX.h"
#include "core/values/NumberX.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace engine;
using namespace Gravik;

TEST(NumberX, RollComparesInclusiveAgainstTheDraw) {
    // A fixed seed makes the sequence of draws, and so the hit count, repeatable.
    Random::InitState(7);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_TRUE(NumberX::Roll(1.0f));
        EXPECT_FALSE(NumberX::Roll(-0.1f));
        hits += NumberX::Roll(0.25f) ? 1 : 0;
    }
    // For 2000 draws at 0.25 the standard deviation is about 0.01, so 0.05 leaves ample room while
    // still catching a wrong probability.
    EXPECT_NEAR(hits / 2000.0, 0.25, 0.05);
}

TEST(NumberX, RoundToNearestTakesHalvesAwayFromZero) {
    struct Case {
        float number, nearest, expected;
    };
    // 1.25 / 0.5 = 2.5 rounds to 3 steps, giving 1.5; rounding halves to even would give 1. A step
    // of 0 returns the number unchanged instead of dividing by it.
    const Case cases[] = {
        {1.25f, 0.5f, 1.5f},  {-1.25f, 0.5f, -1.5f}, {7.0f, 0.0f, 7.0f},   {0.5f, 1.0f, 1.0f},
        {-0.5f, 1.0f, -1.0f}, {2.5f, 1.0f, 3.0f},    {-2.5f, 1.0f, -3.0f}, {0.74f, 0.25f, 0.75f},
        {10.0f, 4.0f, 12.0f}, {1.2f, 0.0f, 1.2f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(NumberX::RoundToNearest(c.number, c.nearest), c.expected)
            << c.number << " to " << c.nearest;
    }
}

TEST(NumberX, RoundToDecimalsCutsTowardZero) {
    // 199.9 hundredths are cut to 199; rounding would give 2.
    EXPECT_FLOAT_EQ(NumberX::RoundToDecimals(1.999f, 2), 1.99f);
    EXPECT_FLOAT_EQ(NumberX::RoundToDecimals(-1.999f, 2), -1.99f);
    EXPECT_FLOAT_EQ(NumberX::RoundToDecimals(3.7f, 0), 3.0f);
}

TEST(NumberX, RemaindersStayNonNegativeForPositiveDivisors) {
    struct Case {
        int number, mod, expected;
    };
    // The C++ remainder keeps the sign of the dividend: -1 % 3 is -1, and adding 3 gives 2. An
    // exact multiple must stay 0, not become 3. Divisor 0 returns 0, and INT32_MIN with -1 must
    // not reach the plain operator, where the quotient overflows.
    const Case ints[] = {{-1, 3, 2},
                         {5, 0, 0},
                         {7, 3, 1},
                         {-6, 3, 0},
                         {-7, 3, 2},
                         {INT32_MIN, -1, 0},
                         {2147483647, 2147483646, 1}};
    for (const auto& c : ints)
        EXPECT_EQ(MathX::Mod(c.number, c.mod), c.expected) << c.number << " mod " << c.mod;
    EXPECT_FLOAT_EQ(NumberX::Mod(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(NumberX::Mod(-0.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(NumberX::Mod(7.5f, 2.0f), 1.5f);
}

TEST(NumberX, BitsAreIndexedModulo32) {
    // 33 modulo 32 is 1, so bit 1 is set.
    EXPECT_EQ(NumberX::WithBit(0, 33, true), 2);
    EXPECT_EQ(NumberX::WithBit(7, 1, false), 5);
    // Bit 31 is the sign bit, so setting it alone gives the smallest int.
    EXPECT_EQ(NumberX::WithBit(0, 31, true), INT32_MIN);
    EXPECT_TRUE(NumberX::GetBit(5, 2));
    EXPECT_FALSE(NumberX::GetBit(5, 1));
    // Index -1 wraps to 31.
    EXPECT_TRUE(NumberX::GetBit(INT32_MIN, -1));
    EXPECT_EQ(NumberX::WithBitFlipped(5, 0), 4);
    EXPECT_EQ(NumberX::WithBitFlipped(5, 1), 7);
    // 35 wraps to 3, which is already present. The bits are combined with OR, so the repeat
    // changes nothing: 1 + 8 = 9.
    const std::vector<int> bits{0, 3, 35};
    EXPECT_EQ(NumberX::ToMask(bits), 9 | 8);
    EXPECT_EQ(NumberX::ToMask({}), 0);

    // The byte forms cut the mask to 8 bits.
    EXPECT_FALSE(NumberX::GetBit(uint8_t{255}, 8));
    EXPECT_TRUE(NumberX::GetBit(uint8_t{255}, 7));
    // Index 8 means 256, which is lost in the cut to a byte; it does not wrap round to bit 0.
    EXPECT_EQ(NumberX::WithBit(uint8_t{0}, 8, true), 0);
    EXPECT_EQ(NumberX::WithBit(uint8_t{0}, 7, true), 128);
    // 40 modulo 32 is 8, again outside the byte, so nothing is cleared.
    EXPECT_EQ(NumberX::WithBit(uint8_t{255}, 40, false), 255);
}

TEST(NumberX, ParityAndWholeness) {
    // Odd means not even: 2.5 leaves 0.5 after division by 2, so it counts as odd.
    EXPECT_TRUE(NumberX::IsOdd(2.5f));
    EXPECT_FALSE(NumberX::IsEven(2.5f));
    EXPECT_TRUE(NumberX::IsEven(-4.0f));
    // -3 % 2 is -1 in C++, so a comparison with 1 alone would miss negative odd numbers.
    EXPECT_TRUE(NumberX::IsOdd(-3));
    EXPECT_TRUE(NumberX::IsEven(0));
    EXPECT_TRUE(NumberX::IsWholeNumber(3.0f));
    EXPECT_FALSE(NumberX::IsWholeNumber(3.5f));
    EXPECT_TRUE(NumberX::IsWholeNumber(-2.0f));
}

TEST(NumberX, DivideEquallyByGivesRunningMarksOrNothing) {
    // Four parts have five marks, because both 0 and the full value are included.
    auto marks = NumberX::DivideEquallyBy(1.0f, 4);
    ASSERT_TRUE(marks.has_value());
    const std::vector<float> expected{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_EQ(marks->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ((*marks)[i], expected[i]);

    LogCapture log;
    EXPECT_FALSE(NumberX::DivideEquallyBy(1.0f, 0).has_value());
    EXPECT_FALSE(NumberX::DivideEquallyBy(1.0f, -3).has_value());
    // Each rejected count logs one error. The assertion also guards the index on the next line.
    ASSERT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_EQ(log.Messages(LogType::Error)[0], "Count cannot be smaller than 1! (Count: 0)");
}

TEST(NumberX, TimeTexts) {
    struct Case {
        int seconds;
        const char* minutesAndSeconds;
        const char* words;
    };
    // Zero parts are left out of the words, so 60 has no seconds and 0 gives an empty text. The
    // singular is used for exactly 1. Negative input counts as zero in both forms.
    const Case cases[] = {
        {0, "0:00", ""},
        {1, "0:01", "1 second"},
        {59, "0:59", "59 seconds"},
        {60, "1:00", "1 minute"},
        {61, "1:01", "1 minute 1 second"},
        {120, "2:00", "2 minutes"},
        {125, "2:05", "2 minutes 5 seconds"},
        {600, "10:00", "10 minutes"},
        {-61, "0:00", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberX::TimeFromSeconds(c.seconds), c.minutesAndSeconds) << c.seconds;
        EXPECT_EQ(MathX::ConvertSeconds(c.seconds), c.words) << c.seconds;
    }
}

TEST(NumberX, Base64OfKnownVectors) {
    struct Case {
        const char* text;
        const char* base64;
    };
    // The test vectors of the Base64 standard: every padding length.
    const Case cases[] = {{"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        std::string text = c.text;
        // Built from the string's range, so the terminating zero is not encoded.
        std::vector<uint8_t> bytes(text.begin(), text.end());
        EXPECT_EQ(NumberX::ToBase64String(bytes), c.base64);
    }
    const std::vector<uint8_t> high{0xFF, 0xFE, 0x00, 0xFB};
    // Bytes above 127 and a zero in the middle must survive; this input also produces both
    // non-alphanumeric symbols, '/' and '+'.
    EXPECT_EQ(NumberX::ToBase64String(high), "//4A+w==");

    LogCapture log;
    EXPECT_EQ(NumberX::ToBase64String({}), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "Bytes array has a length of 0."));
}
