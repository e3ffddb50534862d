#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/path/GridComponents.h"

using namespace engine;

namespace {

// Walkability with the one-cell blocked border GridComponents reads.
struct PaddedGrid {
    int width, depth;
    std::vector<uint8_t> open;

    PaddedGrid(int w, int d) : width(w), depth(d), open(static_cast<size_t>(w + 2) * (d + 2), 0) {}
    uint8_t& at(int x, int y) { return open[static_cast<size_t>(y + 1) * (width + 2) + (x + 1)]; }

    // Parts by flood fill over straight steps: 0 blocked, else one number per part.
    std::vector<uint32_t> Flood() {
        std::vector<uint32_t> part(static_cast<size_t>(width) * depth, 0);
        uint32_t next = 0;
        std::vector<std::pair<int, int>> stack;
        for (int y = 0; y < depth; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!at(x, y) || part[static_cast<size_t>(y) * width + x]) continue;
                part[static_cast<size_t>(y) * width + x] = ++next;
                stack.assign(1, {x, y});
                while (!stack.empty()) {
                    const auto [cx, cy] = stack.back();
                    stack.pop_back();
                    const int nx[4] = {cx - 1, cx + 1, cx, cx}, ny[4] = {cy, cy, cy - 1, cy + 1};
                    for (int k = 0; k < 4; ++k) {
                        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width || ny[k] >= depth || !at(nx[k], ny[k]))
                            continue;
                        uint32_t& p = part[static_cast<size_t>(ny[k]) * width + nx[k]];
                        if (p == 0) {
                            p = next;
                            stack.push_back({nx[k], ny[k]});
                        }
                    }
                }
            }
        }
        return part;
    }
};

// Two cells share a part exactly when the flood fill joins them; blocked cells are in part 0.
void ExpectSameParts(const GridComponents& parts, PaddedGrid& grid, const char* where) {
    const std::vector<uint32_t> flood = grid.Flood();
    // The first cell seen of each flood part names the part the labelling must give them all.
    std::vector<uint32_t> expected(flood.size() + 1, ~0u);
    std::vector<char> taken;
    int wrong = 0;
    for (uint32_t c = 0; c < flood.size() && wrong < 5; ++c) {
        const uint32_t got = parts.Part(c);
        if (flood[c] == 0) {
            if (got != 0) ++wrong, ADD_FAILURE() << where << ": blocked cell " << c << " in part " << got;
            continue;
        }
        uint32_t& want = expected[flood[c]];
        if (want == ~0u) {
            // A part number seen for a second flood part would join two parts.
            if (got >= taken.size()) taken.resize(got + 1, 0);
            if (got == 0 || taken[got])
                ++wrong, ADD_FAILURE() << where << ": cell " << c << " joined wrongly";
            if (got < taken.size()) taken[got] = 1;
            want = got;
        } else if (got != want) {
            ++wrong, ADD_FAILURE() << where << ": cell " << c << " split from its part";
        }
    }
}

// Random walls at every density (at 0.4 to 0.6 most parts are small and wind across sector
// borders), on grids whose sides are and are not multiples of the 32-cell sectors, then random
// blocks walled or opened and the parts refreshed in their region alone.
TEST(GridComponentsTest, PartsMatchAFloodFillAfterRegionChanges) {
    std::mt19937 rng(5);
    for (int map = 0; map < 12; ++map) {
        const int w = 1 + (map * 37) % 97, d = 1 + (map * 53) % 89;
        PaddedGrid grid(std::max(w, 2), std::max(d, 2));
        std::bernoulli_distribution wall(0.1 * (map % 7));
        for (int y = 0; y < grid.depth; ++y)
            for (int x = 0; x < grid.width; ++x) grid.at(x, y) = wall(rng) ? 0 : 1;
        GridComponents parts;
        parts.Build(grid.open.data(), grid.width, grid.depth);
        ExpectSameParts(parts, grid, "built");
        std::uniform_int_distribution<int> px(0, grid.width - 1), py(0, grid.depth - 1), size(1, 6),
            kind(0, 2);
        for (int change = 0; change < 40; ++change) {
            const int x0 = px(rng), y0 = py(rng), s = size(rng), k = kind(rng);
            const GridRegion region{x0, y0, std::min(x0 + s - 1, grid.width - 1),
                                    std::min(y0 + s - 1, grid.depth - 1)};
            for (int y = region.yMin; y <= region.yMax; ++y)
                for (int x = region.xMin; x <= region.xMax; ++x)
                    grid.at(x, y) = k == 0 ? 0 : k == 1 ? 1 : static_cast<uint8_t>(rng() & 1u);
            parts.Refresh(grid.open.data(), region);
            ExpectSameParts(parts, grid, "refreshed");
            if (HasFailure()) return;
        }
    }
}

}  // namespace
