/*
 * Checks rectangle overlap, centring and splitting with small numbers that floats hold exactly in
 * most rows. Splits return the pieces in order from the rectangle's own origin, and a piece count
 * below 1 gives an empty list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/values/RectX.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace Gravik;

TEST(RectX, IntersectsNeedsPositiveArea) {
    Rect a(0, 0, 2, 2);
    EXPECT_FALSE(RectX::Intersects(a, Rect(2, 0, 2, 2)));  // shared edge
    EXPECT_FALSE(RectX::Intersects(a, Rect(2, 2, 1, 1)));  // shared corner
    EXPECT_TRUE(RectX::Intersects(a, Rect(1.9f, 1.9f, 1, 1)));
    EXPECT_TRUE(RectX::Intersects(a, Rect(0.5f, 0.5f, 0.1f, 0.1f)));
    EXPECT_FALSE(RectX::Intersects(a, Rect(-3, 0, 1, 2)));
}

TEST(RectX, CenterAndSplits) {
    // Only the size of the first rectangle matters; its position 50, 50 is replaced by (10 - 2) /
    // 2 = 4 and (10 - 4) / 2 = 3.
    EXPECT_EQ(RectX::CenterInsideOf(Rect(50, 50, 2, 4), Rect(0, 0, 10, 10)), Rect(4, 3, 2, 4));

    Rect r(0, 0, 4, 2);
    EXPECT_EQ(RectX::SplitHorizontally(r), (std::vector<Rect>{{0, 0, 4, 1}, {0, 1, 4, 1}}));
    EXPECT_EQ(RectX::SplitVertically(r), (std::vector<Rect>{{0, 0, 2, 2}, {2, 0, 2, 2}}));
    // A horizontal split divides the height: 6 / 3 = 2, so the pieces start at y 2, 4 and 6.
    EXPECT_EQ(RectX::SplitHorizontally(Rect(1, 2, 3, 6), 3),
              (std::vector<Rect>{{1, 2, 3, 2}, {1, 4, 3, 2}, {1, 6, 3, 2}}));
    EXPECT_EQ(RectX::SplitVertically(Rect(1, 2, 8, 1), 4),
              (std::vector<Rect>{{1, 2, 2, 1}, {3, 2, 2, 1}, {5, 2, 2, 1}, {7, 2, 2, 1}}));
    EXPECT_TRUE(RectX::SplitVertically(r, 0).empty());

    LogCapture log;
    EXPECT_TRUE(RectX::SplitHorizontally(r, -2).empty());
    // The logged error must name the rejected count.
    EXPECT_TRUE(log.Contains(LogType::Error, "-2"));
}
