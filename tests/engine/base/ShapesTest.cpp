/*
 * Checks which edges belong to rectangles, boxes and cell ranges, and how colours convert. Rect,
 * RectInt and BoundsInt leave out their maximum edge, so neighbours share no point or cell, while
 * Bounds includes its faces and counts touching as intersecting. The colour tests convert there
 * and back, so that rounding, clamping and hue wrap show up as a changed colour.
 */
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include <limits>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"

using namespace engine;

TEST(Rect, ContainsMinEdgesButNotMaxEdges) {
    Rect r(1, 2, 3, 4);  // x 1..4, y 2..6
    struct Case {
        Vector2 point;
        bool inside;
    };
    // The corner (1, 2) is inside and the opposite corner (4, 6) is not; a point on either maximum
    // edge is outside too.
    const Case cases[] = {
        {{1, 2}, true},  {{2.5f, 4}, true},    {{3.999f, 5.999f}, true}, {{4, 3}, false},
        {{2, 6}, false}, {{0.999f, 3}, false}, {{4, 6}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(r.Contains(c.point), c.inside);
    }
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), r);
    EXPECT_EQ(r.center(), Vector2(2.5f, 4));
}

TEST(Rect, TouchingRectsDoNotOverlap) {
    Rect a(0, 0, 2, 2);
    EXPECT_FALSE(a.Overlaps(Rect(2, 0, 1, 1)));   // shares the right edge
    EXPECT_FALSE(a.Overlaps(Rect(0, -1, 2, 1)));  // shares the bottom edge
    EXPECT_TRUE(a.Overlaps(Rect(1.9f, 1.9f, 1, 1)));
    EXPECT_TRUE(a.Overlaps(Rect(0.5f, 0.5f, 0.5f, 0.5f)));  // inside

    RectInt cells(0, 0, 3, 3);
    // A width of 3 from 0 covers cells 0 to 2, so 3 belongs to the neighbour.
    EXPECT_TRUE(cells.Contains({2, 2}));
    EXPECT_FALSE(cells.Contains({3, 0}));
    EXPECT_FALSE(cells.Overlaps(RectInt(3, 0, 2, 2)));
    EXPECT_TRUE(cells.Overlaps(RectInt(2, 2, 2, 2)));
}

TEST(Bounds, ContainmentAndIntersectionIncludeTheFaces) {
    // The second argument is the full size; extents are half of it, so this box reaches from -1 to
    // 1 in x.
    Bounds b({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_TRUE(b.Contains({1, 2, 3}));
    EXPECT_TRUE(b.Contains({-1, -2, -3}));
    EXPECT_FALSE(b.Contains({1.001f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // faces touch
    // Centre 2.5 with size 0.5 begins at 2.25, beyond the face at 1.
    EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0, 0}, {0.5f, 2, 2})));
}

TEST(Bounds, EncapsulateExpandAndDistances) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    // Growing towards the point moves only the near face: x now runs from -1 to 3, which also
    // shifts the centre.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
    EXPECT_EQ(b.max(), Vector3(3, 5.5f, 1));
    // The amount is added to the full size, 1 on either side: (4, 6.5, 2) becomes (6, 8.5, 4).
    b.Expand(2.0f);
    EXPECT_EQ(b.size(), Vector3(6, 8.5f, 4));

    Bounds unit({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(unit.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(unit.ClosestPoint({4, 0.5f, -9}), Vector3(1, 0.5f, -1));
    // The nearest point is (1, 1, 0), so the offsets are 3 and 4. Inside the box the distance is
    // 0.
    EXPECT_FLOAT_EQ(unit.SqrDistance({4, 5, 0}), 9.0f + 16.0f);
    EXPECT_FLOAT_EQ(unit.SqrDistance({0.9f, 0, 0}), 0.0f);
}

TEST(BoundsInt, ContainsExcludesTheMaxFaces) {
    // Covers x 1 to 2, y 1 to 3 and the single layer z 0.
    BoundsInt b({1, 1, 0}, {2, 3, 1});
    EXPECT_TRUE(b.Contains({1, 1, 0}));
    EXPECT_TRUE(b.Contains({2, 3, 0}));
    EXPECT_FALSE(b.Contains({3, 1, 0}));
    EXPECT_FALSE(b.Contains({1, 4, 0}));
    EXPECT_FALSE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({0, 1, 0}));

    // A negative size reaches the other way; min and max stay ordered.
    BoundsInt back({5, 5, 0}, {-2, 1, 1});
    EXPECT_EQ(back.min(), Vector3Int(3, 5, 0));
    EXPECT_EQ(back.max(), Vector3Int(5, 6, 1));
    EXPECT_TRUE(back.Contains({3, 5, 0}));
    // The box covers x 3 and 4, so its own starting position falls on the excluded side.
    EXPECT_FALSE(back.Contains({5, 5, 0}));
}

TEST(BoundsInt, AllPositionsWithinRunXThenYThenZ) {
    std::vector<Vector3Int> cells;
    // The order is part of the contract: x changes fastest and z slowest.
    for (const Vector3Int& cell : BoundsInt({1, 2, 0}, {2, 2, 2}).allPositionsWithin()) cells.push_back(cell);
    const std::vector<Vector3Int> expected = {
        {1, 2, 0}, {2, 2, 0}, {1, 3, 0}, {2, 3, 0}, {1, 2, 1}, {2, 2, 1}, {1, 3, 1}, {2, 3, 1},
    };
    EXPECT_EQ(cells, expected);

    int flatCount = 0;
    for ([[maybe_unused]] auto cell : BoundsInt({0, 0, 0}, {3, 3, 0}).allPositionsWithin()) ++flatCount;
    EXPECT_EQ(flatCount, 0);  // no z layer, no cells
    BoundsInt negative({0, 0, 0}, {-2, 1, 1});
    // begin and end come from separate calls, so the copy stops only if iterators from both agree
    // on the end position.
    std::vector<Vector3Int> mirrored(negative.allPositionsWithin().begin(),
                                     negative.allPositionsWithin().end());
    EXPECT_EQ(mirrored, (std::vector<Vector3Int>{{-2, 0, 0}, {-1, 0, 0}}));
}

TEST(Color, Color32ConversionRoundsAndClamps) {
    // 0.5 * 255 = 127.5 rounds to 128 and 0.498 * 255 = 126.99 to 127; cutting off the fraction
    // would give 127 and 126.
    Color32 c = Color(0.5f, 0.498f, 1.7f, -0.2f);
    EXPECT_EQ(c, Color32(128, 127, 255, 0));
    ExpectNear(Color32(255, 0, 51, 255), Color(1.0f, 0.0f, 0.2f, 1.0f));
    // All 256 byte values must survive the trip through float, which a conversion that truncates
    // could lower by one.
    for (int i = 0; i < 256; ++i) {
        uint8_t v = static_cast<uint8_t>(i);
        EXPECT_EQ(Color32(Color(Color32(v, v, v, v))), Color32(v, v, v, v));
    }
}

TEST(Color, HsvRoundTripAndHueWrap) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn, so green is 1/3. Greys have no hue and report 0, and black
    // also has saturation 0, where dividing by its brightness would fail. For the muted red,
    // saturation is (0.5 - 0.25) / 0.5 = 0.5.
    const Case cases[] = {
        {Color::red(), 0.0f, 1.0f, 1.0f},
        {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
        {Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
        {Color::gray(), 0.0f, 0.0f, 0.5f},
        {Color::black(), 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rgb.ToString());
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        // HSV carries no alpha, so the colour comes back opaque.
        ExpectNear(Color::HSVToRGB(h, s, v), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1.0f));
    }
    ExpectNear(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red());
    // A hue of -1/3 wraps to 2/3, which is blue, just as 1 wraps to 0.
    ExpectNear(Color::HSVToRGB(-1.0f / 3.0f, 1.0f, 1.0f), Color::blue());
    ExpectNear(Color::HSVToRGB(0.5f, 2.0f, -1.0f), Color::black());  // s and v clamped
    // A hue that is not a number (a colour read from a file, say) reads as hue 0.
    for (float hue : {std::numeric_limits<float>::quiet_NaN(), Mathf::Infinity, Mathf::NegativeInfinity})
        ExpectNear(Color::HSVToRGB(hue, 1.0f, 1.0f), Color::red());
}
