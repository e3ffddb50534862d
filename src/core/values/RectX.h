#pragma once
#include <vector>

#include "engine/base/Rect.h"

namespace Gravik {

struct RectX {
    // Overlap with positive area: rectangles that only share an edge do not intersect.
    static bool Intersects(const engine::Rect& a, const engine::Rect& b);
    // A rectangle of source's size centred in target.
    static engine::Rect CenterInsideOf(const engine::Rect& source, const engine::Rect& target);
    // Stacked upward from y: the two halves, or splitCount equal bands. A count of 0 or less
    // gives none (a negative count is logged).
    static std::vector<engine::Rect> SplitHorizontally(const engine::Rect& rect);
    static std::vector<engine::Rect> SplitHorizontally(const engine::Rect& rect, int splitCount);
    // Side by side from x.
    static std::vector<engine::Rect> SplitVertically(const engine::Rect& rect);
    static std::vector<engine::Rect> SplitVertically(const engine::Rect& rect, int splitCount);
};

}  // namespace Gravik
