/*
 * Pins the numeric results of the interpolation, easing and comparison helpers. Inputs outside the
 * normal range matter most here, because the clamped and unclamped forms differ only there.
 * Results are compared with a float tolerance where rounding can enter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/values/BoolX.h"
#include "core/values/MathX.h"

using namespace Gravik;

TEST(MathX, ClampedInterpolations) {
    EXPECT_FLOAT_EQ(MathX::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(MathX::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(MathX::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(MathX::LerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);

    struct Case {
        float from, to, value, expected;
    };
    // The second row runs backwards: 7.5 gives (7.5 - 10) / (0 - 10) = 0.25, and 15 gives -0.5,
    // which clamps to 0.
    const Case inverse[] = {{0, 10, 15, 1}, {0, 10, -5, 0}, {0, 10, 2.5f, 0.25f},
                            {10, 0, 15, 0}, {10, 0, -5, 1}, {10, 0, 7.5f, 0.25f}};
    for (const auto& c : inverse) {
        EXPECT_FLOAT_EQ(MathX::InverseLerp(c.from, c.to, c.value), c.expected)
            << c.from << ".." << c.to << " " << c.value;
    }
    EXPECT_FLOAT_EQ(MathX::InverseLerpUnclamped(0, 10, 15), 1.5f);

    EXPECT_FLOAT_EQ(MathX::SmoothStep(0, 10, 0.5f), 5.0f);
    // The fraction is clamped before the curve. Unclamped, 3t² - 2t³ at 2 is 12 - 16 = -4, hence
    // -40 below.
    EXPECT_FLOAT_EQ(MathX::SmoothStep(0, 10, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(MathX::SmoothStepUnclamped(0, 10, 2.0f), -40.0f);

    // Maps [from2, to2] onto [from, to]; the clamp works for a reversed source range too.
    EXPECT_FLOAT_EQ(MathX::SuperLerp(0, 100, 10, 20, 15), 50.0f);
    EXPECT_FLOAT_EQ(MathX::SuperLerp(0, 100, 10, 20, 30), 100.0f);
    // (5 - 20) / (10 - 20) = 1.5, clamped to 1.
    EXPECT_FLOAT_EQ(MathX::SuperLerp(0, 100, 20, 10, 5), 100.0f);
    EXPECT_FLOAT_EQ(MathX::SuperLerpUnclamped(0, 100, 10, 20, 30), 200.0f);
}

TEST(MathX, EasesStartAndEndOnTheirEnds) {
    // The Hermite fraction is clamped, not the value: at 2 it is 4 * (3 - 4) = -4, so 0.
    EXPECT_FLOAT_EQ(MathX::Hermite(0, 1, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(MathX::Hermite(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(MathX::Sinerp(0, 10, 1.0f), 10.0f);
    EXPECT_NEAR(MathX::Coserp(0, 10, 1.0f), 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(MathX::Berp(2, 5, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(MathX::Berp(2, 5, 1.0f), 5.0f);
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i) peak = std::fmax(peak, MathX::Berp(0, 1, i / 100.0f));
    EXPECT_GT(peak, 1.0f);  // overshoots before it settles
    EXPECT_FLOAT_EQ(MathX::Bounce(1.0f), 0.0f);
    // 6.28 is slightly less than a full turn, so this start value is about 0.003 rather than 0.
    EXPECT_NEAR(MathX::Bounce(0.0f), std::fabs(std::sin(6.28f)), 1e-6f);
    // Even at distance zero the falloff is about 0.943, not 1.
    EXPECT_FLOAT_EQ(MathX::GaussFalloff(0.0f, 5.0f), std::pow(360.0f, -0.01f));
    EXPECT_LT(MathX::GaussFalloff(10.0f, 5.0f), 0.001f);
}

TEST(MathX, ClerpTakesTheShorterWayRound) {
    // The way from 350 up to 10 is +20 degrees, so halfway is 360. The result is not wrapped back
    // to 0.
    EXPECT_FLOAT_EQ(MathX::Clerp(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(MathX::Clerp(10, 350, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(MathX::Clerp(10, 90, 0.5f), 50.0f);
}

TEST(MathX, ComparisonsAndSmallHelpers) {
    EXPECT_EQ(MathX::Clamp(5, 0, 3), 3);
    EXPECT_EQ(MathX::Clamp(-1, 0, 3), 0);
    // Clamp needs only an ordering, so strings work as well as numbers.
    EXPECT_EQ(MathX::Clamp(std::string("m"), std::string("a"), std::string("k")), "k");
    EXPECT_TRUE(MathX::Approx(1.0f, 1.05f, 0.1f));
    // As floats, 1.1 - 1 is slightly more than 0.1, so this row does not settle whether the limit
    // is inclusive.
    EXPECT_FALSE(MathX::Approx(1.0f, 1.1f, 0.1f));
    EXPECT_TRUE(MathX::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(MathX::Approximately(1.0f, 1.01f));
    EXPECT_TRUE(MathX::Approximately(1.0f, 1.01f, 0.02f));
    EXPECT_EQ(BoolX::AsInt(true), 1);
    EXPECT_EQ(BoolX::AsInt(false), 0);
}
