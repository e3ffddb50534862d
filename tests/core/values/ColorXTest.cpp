/*
 * Checks colour conversion, blending and channel helpers with values worked out by hand. Hue is a
 * fraction of a full turn, so 1/6 stands for 60 degrees. Tables cover single conversions, and
 * round trips then confirm that the two directions undo each other. The edge cases fix what
 * happens to colours without a hue, hues out of range and channels above 1 or below 0.
 */
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/values/ColorX.h"
#include "core/values/HSVColor.h"

using namespace engine;
using namespace Gravik;

TEST(HSVColor, FromColorTable) {
    struct Case {
        Color color;
        float h, s, v;
    };
    // For (1, 0, 0.5) red is the largest channel and (0 - 0.5) / 1 x 60 = -30 degrees, which wraps
    // to 330, or 11/12. Grey has no hue of its own and gives 0.
    const Case cases[] = {
        {{1, 0, 0, 1}, 0, 1, 1},
        {{1, 1, 0, 1}, 1.0f / 6, 1, 1},
        {{0, 1, 1, 1}, 0.5f, 1, 1},
        {{0, 1, 0, 1}, 1.0f / 3, 1, 1},
        {{0, 0, 1, 1}, 2.0f / 3, 1, 1},
        {{1, 0, 1, 1}, 5.0f / 6, 1, 1},
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},
        {{1, 0, 0.5f, 1}, 11.0f / 12, 1, 1},
        {{0.5f, 0.25f, 0, 1}, 1.0f / 12, 1, 0.5f},
    };
    for (const auto& c : cases) {
        HSVColor hsv = HSVColor::FromColor(c.color);
        EXPECT_NEAR(hsv.H, c.h, 1e-6f) << c.color;
        EXPECT_NEAR(hsv.S, c.s, 1e-6f) << c.color;
        EXPECT_NEAR(hsv.V, c.v, 1e-6f) << c.color;
    }
    // Saturation is a ratio to the largest channel, which is 0 here, so black needs its own
    // result. Alpha is still carried over.
    HSVColor black(Color(0, 0, 0, 0.25f));
    EXPECT_EQ(black.H, 0.0f);
    EXPECT_EQ(black.S, 0.0f);
    EXPECT_EQ(black.V, 0.0f);
    EXPECT_EQ(black.A, 0.25f);
}

TEST(HSVColor, ToColorTableAndEdges) {
    ExpectNear(HSVColor(1, 1, 1).ToColor(), {1, 0, 0, 1});  // 360 degrees: the last row
    ExpectNear(HSVColor(1.0f / 3, 1, 1).ToColor(), {0, 1, 0, 1});
    ExpectNear(HSVColor(0.25f, 0, 0.4f, 0.5f).ToColor(), {0.4f, 0.4f, 0.4f, 0.5f});
    ExpectNear(HSVColor(1.01f, 1, 1).ToColor(), {0, 0, 0, 1});  // past a full turn: black
    ExpectNear(HSVColor(-0.1f, 1, 1).ToColor(), {1, 0, 0, 1});  // below 0: the first row, clamped
    // Value 2 at saturation 0.5 gives channels between 2 x (1 - 0.5) = 1 and 2, so after clamping
    // all three are 1.
    ExpectNear(HSVColor(0.5f, 0.5f, 2).ToColor(), {1, 1, 1, 1});
}

TEST(HSVColor, RoundTripsThroughRgb) {
    const Color colors[] = {{1, 0, 0, 1},          {0.2f, 0.4f, 0.6f, 0.5f}, {0.9f, 0.1f, 0.3f, 1},
                            {0.3f, 0.8f, 0.1f, 0}, {0.05f, 0.05f, 0.7f, 1},  {0.6f, 0.6f, 0.2f, 1},
                            {0.5f, 0.5f, 0.5f, 1}, {0.0f, 0.0f, 0.0f, 1}};
    for (const Color& c : colors) {
        ExpectNear(HSVColor::FromColor(c).ToColor(), c);
        ExpectNear(HSVColor::ToColor(HSVColor(c)), c);
    }
    // Goes round the circle in steps of 15 degrees. Saturation and value stay above 0, as the hue
    // could not be recovered otherwise.
    for (float h = 0; h < 1; h += 1.0f / 24) {
        HSVColor hsv(h, 0.75f, 0.5f, 1);
        HSVColor back = HSVColor::FromColor(hsv.ToColor());
        EXPECT_NEAR(back.H, h, 1e-5f);
        EXPECT_NEAR(back.S, 0.75f, 1e-5f);
        EXPECT_NEAR(back.V, 0.5f, 1e-5f);
    }
}

TEST(HSVColor, LerpTakesTheShorterArc) {
    HSVColor red(0, 1, 1), blue(2.0f / 3, 1, 1);
    // From 0 to 240 degrees the short way is 120 backwards, so the middle is -60, that is 300
    // degrees or 5/6.
    EXPECT_NEAR(HSVColor::Lerp(red, blue, 0.5f).H, 5.0f / 6, 1e-6f);  // through magenta
    // Across red the angle reaches 360, which stays a full turn rather than wrapping to 0.
    EXPECT_NEAR(HSVColor::Lerp(HSVColor(0.9f, 1, 1), HSVColor(0.1f, 1, 1), 0.5f).H, 1.0f, 1e-6f);
    // From 324 to 36 degrees is 72 forwards; three quarters of that reaches 378, which wraps to
    // 18, or 0.05.
    EXPECT_NEAR(HSVColor::Lerp(HSVColor(0.9f, 1, 1), HSVColor(0.1f, 1, 1), 0.75f).H, 0.05f, 1e-6f);
    // t is clamped.
    EXPECT_NEAR(HSVColor::Lerp(red, blue, 2).H, 2.0f / 3, 1e-6f);
    EXPECT_NEAR(HSVColor::Lerp(red, blue, -1).H, 0.0f, 1e-6f);

    // A black end takes hue and saturation from the other; a grey end takes its hue.
    HSVColor black(0.3f, 0.2f, 0, 0);
    // Value and alpha are still blended: a quarter of the way from 0 to 1 is 0.25. The hue and
    // saturation stored in the black end are ignored.
    HSVColor lerped = HSVColor::Lerp(black, blue, 0.25f);
    EXPECT_FLOAT_EQ(lerped.H, blue.H);
    EXPECT_FLOAT_EQ(lerped.S, blue.S);
    EXPECT_FLOAT_EQ(lerped.V, 0.25f);
    EXPECT_FLOAT_EQ(lerped.A, 0.25f);
    HSVColor grey(0.1f, 0, 0.5f);
    // Only the hue is taken over here. Saturation runs from 0 to 1 and value from 0.5 to 1, so
    // halfway they are 0.5 and 0.75.
    lerped = HSVColor::Lerp(grey, blue, 0.5f);
    EXPECT_FLOAT_EQ(lerped.H, blue.H);
    EXPECT_FLOAT_EQ(lerped.S, 0.5f);
    EXPECT_FLOAT_EQ(lerped.V, 0.75f);

    // A hue far out of range is brought back by whole turns, not by stepping through them (a
    // float that large does not change when 360 is subtracted, so steps would never end).
    float far = HSVColor::Lerp(HSVColor(1e30f, 1, 1), red, 0.5f).H;
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
}

TEST(HSVColor, TextShowsHueSaturationAndValue) {
    // Alpha is left out of the text.
    EXPECT_EQ(HSVColor(0.5f, 1, 0.25f, 0.1f).ToString(), "H:0.5 S:1 V:0.25");
}

TEST(ColorX, ChannelsAndConversions) {
    Color c(0.2f, 0.4f, 0.6f, 0.5f);
    // Inverting does not flip alpha but sets it to 1.
    ExpectNear(ColorX::Inverted(c), {0.8f, 0.6f, 0.4f, 1});
    ExpectNear(ColorX::WithA(c, 0.9f), {0.2f, 0.4f, 0.6f, 0.9f});
    ExpectNear(ColorX::WithG32(c, 255), {0.2f, 1, 0.6f, 0.5f});
    // The 32 forms take a channel from 0 to 255, so 51 is 51 / 255 = 0.2 and leaves this colour
    // unchanged.
    ExpectNear(ColorX::WithR32(c, 51), {0.2f, 0.4f, 0.6f, 0.5f});
    // Mix is the plain average of both colours, alpha included.
    ExpectNear(ColorX::Mix(Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1)), {0.5f, 0.25f, 0, 0.5f});

    // The hue, saturation and value forms return an opaque colour.
    Color half(1, 0, 0, 0.5f);
    ExpectNear(ColorX::WithV(half, 0.5f), {0.5f, 0, 0, 1});
    ExpectNear(ColorX::WithH(half, 1.0f / 3), {0, 1, 0, 1});
    ExpectNear(ColorX::WithS(half, 0), {1, 1, 1, 1});
    EXPECT_NEAR(ColorX::GetH(Color(0, 1, 1, 1)), 0.5f, 1e-6f);
    EXPECT_NEAR(ColorX::GetS(Color(1, 0.5f, 0.5f, 1)), 0.5f, 1e-6f);
    EXPECT_NEAR(ColorX::GetV(Color(0.3f, 0.7f, 0.1f, 1)), 0.7f, 1e-6f);

    std::vector<Color> colors{{0, 0, 0, 0}, {1, 1, 1, 0.5f}};
    // Taken before Invert changes the list in place, so that the two forms can be compared.
    std::vector<Color> inverted = ColorX::Inverted(colors);
    ColorX::Invert(colors);
    ASSERT_EQ(inverted.size(), 2u);
    for (size_t i = 0; i < colors.size(); ++i) ExpectNear(colors[i], inverted[i]);
    ExpectNear(colors[0], {1, 1, 1, 1});
    ExpectNear(colors[1], {0, 0, 0, 1});
}

TEST(ColorX, ValidityNeedsEveryChannelNonNegative) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(ColorX::IsValid({0, 0, 0, 0}));
    // Channels above 1 are accepted; only the lower end is limited.
    EXPECT_TRUE(ColorX::IsValid({2, 0, 0, 1}));
    EXPECT_FALSE(ColorX::IsValid({-0.1f, 0, 0, 1}));
    EXPECT_FALSE(ColorX::IsValid({0, 0, 0, -1}));
    // NaN is not below 0 either, so a test for negative channels alone would let it through.
    EXPECT_FALSE(ColorX::IsValid({0, nan, 0, 1}));
}
