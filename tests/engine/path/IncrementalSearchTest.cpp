#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GridMaps.h"
#include "engine/path/GridSearch.h"

using namespace engine;

namespace {

// A random map where towers come and go: a search that keeps its copy of the graph across the
// changes answers every query exactly as one that copies the graph afresh, and it never copies
// the whole graph again for a change inside a region. Changes come one to twenty at a time (past
// what a jump grid keeps waiting one by one), and the queries of a round use one mask, the other
// or both, so that each grid is brought up to date after changes it did not see one by one.
TEST(IncrementalSearchTest, RegionChangesAnswerAsAWholeRebuild) {
    std::mt19937 rng(21);
    for (int map = 0; map < 4; ++map) {
        // Up to 127 x 113: rows of several bit words and parts across several sectors.
        const int w = 40 + 29 * map, d = 36 + 27 * map;
        GridGraph graph;
        FillGrid(graph, RandomRows(rng, w, d, 0.12 + 0.04 * map, map % 2 ? 0.05 : 0.0, '2'));
        GridSearch kept, keptPlain;
        keptPlain.allowJumpPoints = false;
        std::uniform_int_distribution<int> px(0, w - 1), py(0, d - 1), size(1, 3), kind(0, 5);
        std::uniform_int_distribution<uint32_t> node(0, static_cast<uint32_t>(graph.nodeCount() - 1));
        for (int change = 0; change < 30; ++change) {
            for (int batch = change % 6 == 5 ? 20 : 1 + change % 3; batch > 0; --batch) {
                // A tower-sized block: built, pulled down, tagged or given a penalty.
                const int x0 = px(rng), y0 = py(rng), s = size(rng), k = kind(rng);
                const GridRegion region{x0, y0, std::min(x0 + s - 1, w - 1), std::min(y0 + s - 1, d - 1)};
                for (int y = region.yMin; y <= region.yMax; ++y) {
                    for (int x = region.xMin; x <= region.xMax; ++x) {
                        GridNode& n = *graph.GetNode(x, y);
                        if (k <= 1) n.walkable = false;
                        if (k == 2) n.walkable = true;
                        if (k == 3) n.tag = static_cast<uint8_t>(n.tag == 0 ? 2 : 0);
                        if (k == 4) n.penalty = n.penalty == 0 ? 1500 : 0;
                    }
                }
                if (k <= 2) graph.RecalculateConnections(region.Grown(1));
                graph.NodesChanged(region);
            }
            GridSearch fresh, freshPlain;
            freshPlain.allowJumpPoints = false;
            const int masks = change % 3;  // both, only the walk-like mask, or only every tag
            for (int q = 0; q < 40; ++q) {
                const uint32_t mask = (masks == 0 ? q % 3 == 0 : masks == 1) ? ~(1u << 2) : ~0u;
                const GridQuery query{node(rng), node(rng), mask, nullptr};
                for (GridSearch* search : {&kept, &keptPlain}) {
                    GridSearch& other = search == &kept ? fresh : freshPlain;
                    std::vector<uint32_t> a, b;
                    const GridSearchResult ra = search->Find(graph, query, a);
                    const GridSearchResult rb = other.Find(graph, query, b);
                    ASSERT_EQ(ra.status, rb.status) << "map " << map << " change " << change;
                    EXPECT_EQ(ra.cost, rb.cost) << "map " << map << " change " << change;
                    EXPECT_EQ(ra.usedJumpPoints, rb.usedJumpPoints);
                    EXPECT_EQ(a, b) << "map " << map << " change " << change;
                }
            }
        }
        EXPECT_EQ(kept.rebuildCount(), 1u) << "only the first search copies the whole graph";
        EXPECT_EQ(keptPlain.rebuildCount(), 1u);
    }
}

// A change anywhere, or more changes than the graph remembers, copies the graph again.
TEST(IncrementalSearchTest, UnboundedChangesCopyTheGraphAgain) {
    GridGraph graph;
    FillGrid(graph, {"S...", "..#.", "...G"});
    GridSearch search;
    std::vector<uint32_t> path;
    const GridQuery q{0, 11, ~0u, nullptr};
    search.Find(graph, q, path);
    graph.NodesChanged();
    search.Find(graph, q, path);
    EXPECT_EQ(search.rebuildCount(), 2u);
    for (int i = 0; i < 200; ++i) graph.NodesChanged({1, 1, 1, 1});
    search.Find(graph, q, path);
    EXPECT_EQ(search.rebuildCount(), 3u);
    graph.NodesChanged({1, 1, 1, 1});
    search.Find(graph, q, path);
    EXPECT_EQ(search.rebuildCount(), 3u);
}

}  // namespace
