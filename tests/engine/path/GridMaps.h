#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/path/GridGraph.h"
#include "engine/path/GridSearch.h"

// A grid graph from rows of characters, the first row being y = 0: '#' blocked, '.' walkable
// with tag 0, a digit walkable with that tag, 'S' and 'G' walkable start and goal (found back
// through Find). Node size 1, centred so that node (x, y) sits at (x + 0.5, y + 0.5).
inline void FillGrid(engine::GridGraph& graph, const std::vector<std::string>& rows) {
    const int w = static_cast<int>(rows.at(0).size()), d = static_cast<int>(rows.size());
    graph.center = engine::Vector3(w * 0.5f, d * 0.5f, 0.0f);
    graph.SetDimensions(w, d, 1.0f);
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            engine::GridNode& n = *graph.GetNode(x, y);
            n.walkable = c != '#';
            n.tag = static_cast<uint8_t>(c >= '0' && c <= '9' ? c - '0' : 0);
        }
    }
    graph.RecalculateConnections();
}

inline uint32_t FindChar(const std::vector<std::string>& rows, char c) {
    for (size_t y = 0; y < rows.size(); ++y) {
        const size_t x = rows[y].find(c);
        if (x != std::string::npos) return static_cast<uint32_t>(y * rows[0].size() + x);
    }
    return ~0u;
}

// The cost of a node path by the search costs, checking that every step is a link of the graph.
inline uint64_t WalkCost(const engine::GridGraph& g, const std::vector<uint32_t>& path,
                         const std::array<uint32_t, 32>* tagPenalty) {
    using engine::GridCosts, engine::GridDirections;
    uint64_t cost = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const engine::GridNode& a = g.nodes()[path[i - 1]];
        const engine::GridNode& b = g.nodes()[path[i]];
        int dir = -1;
        for (int d = 0; d < 8; ++d)
            if (a.x + GridDirections::dx[d] == b.x && a.y + GridDirections::dy[d] == b.y) dir = d;
        EXPECT_TRUE(dir >= 0 && a.HasConnection(dir)) << "step " << i << " is not a link";
        // Summed in 64 bits: a step's penalties alone may pass what 32 bits hold.
        cost += uint64_t{dir >= 4 ? GridCosts::DiagonalCost : GridCosts::StraightCost} + b.penalty +
                (tagPenalty ? (*tagPenalty)[b.tag] : 0);
    }
    return cost;
}

// Rows for FillGrid: each cell a wall with chance `walls`, else the tag character with chance
// `tagged`, else open.
inline std::vector<std::string> RandomRows(std::mt19937& rng, int width, int depth, double walls,
                                           double tagged, char tag) {
    std::vector<std::string> rows(static_cast<size_t>(depth), std::string(static_cast<size_t>(width), '.'));
    std::bernoulli_distribution wall(walls), tagRoll(tagged);
    for (auto& row : rows)
        for (char& c : row) c = wall(rng) ? '#' : tagRoll(rng) ? tag : '.';
    return rows;
}
