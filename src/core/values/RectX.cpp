/*
 * Computes overlap, centring and equal division of rectangles from their corner and size, leaving
 * the inputs untouched. The counted splits first pass their count through one shared check, then
 * walk a running offset along the divided axis.
 */
#include "core/values/RectX.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

using namespace engine;

namespace Gravik {

namespace {

// Zero passes without a log entry: the callers then divide by 0.0f, but the result goes unused
// because their loops do not run. A negative count has to stop here, since the cast to size_t
// would turn it into a huge reserve.
bool CheckCount(int splitCount) {
    if (splitCount >= 0) return true;
    Log::Error(Format("A rectangle cannot be split into {0} parts.", splitCount));
    return false;
}

}  // namespace

bool RectX::Intersects(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && a.xMax() > b.x && a.y < b.yMax() && a.yMax() > b.y;
}

// A source larger than the target starts outside it: width 6 in a target at x 0 with width 4 gives
// x -1.
Rect RectX::CenterInsideOf(const Rect& source, const Rect& target) {
    return {target.x + (target.width - source.width) / 2.0f,
            target.y + (target.height - source.height) / 2.0f, source.width, source.height};
}

std::vector<Rect> RectX::SplitHorizontally(const Rect& rect) {
    float half = rect.height / 2.0f;
    return {Rect(rect.x, rect.y, rect.width, half), Rect(rect.x, rect.y + half, rect.width, half)};
}

std::vector<Rect> RectX::SplitHorizontally(const Rect& rect, int splitCount) {
    std::vector<Rect> bands;
    if (!CheckCount(splitCount)) return bands;
    bands.reserve(static_cast<size_t>(splitCount));
    float height = rect.height / static_cast<float>(splitCount);
    float y = rect.y;
    // Height 9 in 3 parts from y 0 gives offsets 0, 3 and 6. The offset is summed, so rounding may
    // leave the last edge slightly off yMax.
    for (int i = 0; i < splitCount; ++i, y += height) bands.emplace_back(rect.x, y, rect.width, height);
    return bands;
}

std::vector<Rect> RectX::SplitVertically(const Rect& rect) {
    float half = rect.width / 2.0f;
    return {Rect(rect.x, rect.y, half, rect.height), Rect(rect.x + half, rect.y, half, rect.height)};
}

std::vector<Rect> RectX::SplitVertically(const Rect& rect, int splitCount) {
    std::vector<Rect> bands;
    if (!CheckCount(splitCount)) return bands;
    bands.reserve(static_cast<size_t>(splitCount));
    float width = rect.width / static_cast<float>(splitCount);
    float x = rect.x;
    for (int i = 0; i < splitCount; ++i, x += width) bands.emplace_back(x, rect.y, width, rect.height);
    return bands;
}

}  // namespace Gravik
