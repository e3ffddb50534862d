#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/path/GridComponents.h"
#include "engine/path/GridGraph.h"
#include "engine/path/RadixHeap.h"

namespace engine {

// Step costs of a search: a straight step costs StraightCost, a diagonal one DiagonalCost, and
// entering a node adds its penalty and its tag's penalty. Integer costs keep every comparison
// exact, so two optimal searches agree on the cost to the unit.
struct GridCosts {
    static constexpr uint32_t StraightCost = 1000;
    static constexpr uint32_t DiagonalCost = 1414;
    // The octile distance in those units: never more than the true cost (penalties are >= 0).
    static uint64_t Heuristic(int dx, int dy) {
        const uint64_t ax = static_cast<uint64_t>(dx < 0 ? -dx : dx),
                       ay = static_cast<uint64_t>(dy < 0 ? -dy : dy);
        const uint64_t lo = ax < ay ? ax : ay, hi = ax < ay ? ay : ax;
        return lo * DiagonalCost + (hi - lo) * StraightCost;
    }
};

struct GridQuery {
    uint32_t start = 0;
    uint32_t goal = 0;
    uint32_t traversableTags = ~0u;
    // Added on entering a node with that tag; none means zeros.
    const std::array<uint32_t, 32>* tagPenalties = nullptr;
};

GRAVIK_ENUM(GridSearchStatus, int, (Found, 0), (NoPath, 1), (StartNotTraversable, 2),
            (GoalNotTraversable, 3));

struct GridSearchResult {
    GridSearchStatus status = GridSearchStatus::NoPath;
    uint64_t cost = 0;
    // Nodes taken from the heap and expanded (for tests and benchmarks).
    uint32_t expanded = 0;
    bool usedJumpPoints = false;
    // The costs passed what 32 bits hold, and the search kept them in 64.
    bool wideCosts = false;
};

// A* over one grid graph. The working arrays are sized to the graph once and reused: a search
// in steady state allocates nothing beyond growing the caller's output vector. Where every
// node the query may enter costs the same and the connections follow plain walkability (no
// elevations or custom links), the search prunes with jump points; the costs stay optimal.
// A query that leaves out tags in use (the walk mask and its pits) prunes too: a node it may
// not enter but that is walkable still lets a diagonal step pass its corner, as the links say,
// and the jumps stop where that opens a way the straight lines miss.
//
// The search keeps a compact copy of what it reads of the graph (links, tags, penalties, the
// jump points' stops and the connected parts). After a change confined to a region of the
// graph (GridGraph::NodesChanged with a region) it brings up to date just what the region
// touches (the jump points' stops of a set of tags only when a search of those tags comes);
// after a change anywhere it copies the whole graph again.
class GridSearch {
public:
    // Fills `path` with the node indices from start to goal when a path exists.
    GridSearchResult Find(const GridGraph& graph, const GridQuery& query, std::vector<uint32_t>& path);
    // Brings the copy of the graph up to date now, but for the jump points' stops, which each
    // search brings up to date for its tags (Find does both).
    void Prepare(const GridGraph& graph);

    // Off forces the plain search (tests compare the two).
    bool allowJumpPoints = true;
    // How often the copy of the graph was made whole (for tests and benchmarks).
    uint32_t rebuildCount() const { return rebuilds_; }

private:
    // A node's working state for one search: its cost so far, generation << 1 | closed, and the
    // node it was reached from (kept beside the cost, so that reaching a node touches one cache
    // line). Costs are 32-bit wherever the graph bounds every path's cost below 2^32 (twelve
    // bytes a node), else 64-bit.
    template <typename Cost>
    struct State {
        Cost g;
        uint32_t mark;
        uint32_t parent;
    };
    // What a search reads of a node, eight bytes instead of the node's forty.
    struct Cell {
        uint32_t penalty;
        uint8_t links;
        uint8_t tag;
        bool walkable;
        // The links differ from what plain walkability gives.
        bool irregular;
    };

    // What the jumps read for one set of enterable nodes, per padded cell: which ones a search
    // may enter (none kept when that is every walkable node: open_ says it), per padded row (and
    // column) one bit per cell where a straight jump in each direction must stop (a cell it may
    // not enter or a forced neighbour), found by bit scans so that long open stretches cost a few
    // word reads, and flags: whether the straight jump from the cell in each direction ends on a
    // jump point (bit d for direction d < 4, the goal aside), so that a diagonal jump reads one
    // byte a step, and where a diagonal jump must stop beside a node it may pass but not enter
    // (bit 4 + quadrant; only where such nodes, pits, exist).
    struct JumpGrid {
        std::vector<uint8_t> enter;
        std::vector<uint64_t> stopRight, stopLeft, stopUp, stopDown;
        std::vector<uint8_t> flags;
        uint32_t mask = 0;
        bool built = false;
        // Regions changed since the grid was last brought up to date (a search brings it).
        std::vector<GridRegion> pending;
        // Some node it may pass but not enter exists (or did since it was made whole).
        bool pits = false;
    };

    void Rebuild(const GridGraph& graph);
    void Refresh(const GridGraph& graph, const GridRegion& region);
    void RefreshStops(JumpGrid& grid, int px, int py);
    // The straight jumps' flags of every padded row and column the region (grown by one) meets.
    void SweepHits(JumpGrid& grid, const GridRegion& region);
    // The jump grid of a query's tags, up to date: every walkable node, or those of the tags it
    // may enter.
    JumpGrid& GridFor(uint32_t traversableTags);
    static constexpr size_t kPending = 16;
    void Defer(JumpGrid& grid, const GridRegion& region);
    void BringUpToDate(JumpGrid& grid);
    bool Uniform(const GridQuery& query) const;
    // Above any cost a search of the query can push (a path's cost plus the heuristic): whether
    // 32-bit costs serve.
    uint64_t CostBound(const GridQuery& query) const;
    template <typename Cost>
    GridSearchResult Search(const GridQuery& query, bool jump);
    template <typename Cost, bool Masked, bool TagCosts>
    GridSearchResult Plain(const GridQuery& query);
    template <typename Cost, bool Pits>
    GridSearchResult Jump(const GridQuery& query, const JumpGrid& grid);
    template <typename Cost>
    std::vector<State<Cost>>& States();
    template <typename Cost>
    BasicRadixHeap<Cost>& Heap();

    // The 32-bit and 64-bit states, each sized on its first search.
    std::vector<State<uint32_t>> narrow_;
    std::vector<State<uint64_t>> wide_;
    BasicRadixHeap<uint32_t> narrowHeap_;
    BasicRadixHeap<uint64_t> wideHeap_;
    uint32_t generation_ = 0;

    // The graph the copy is of, and its change count when the copy was last brought up to date.
    const GridGraph* graph_ = nullptr;
    uint64_t seenChange_ = 0;
    uint32_t rebuilds_ = 0;
    int width_ = 0, depth_ = 0;
    std::vector<Cell> cells_;
    // Walkable nodes per tag, walkable nodes with a penalty, nodes with irregular links.
    std::array<uint32_t, 32> tagCount_{};
    uint32_t tagsInUse_ = 0;
    uint32_t penalised_ = 0;
    uint32_t irregular_ = 0;
    // At least the highest penalty of a walkable node (it falls only when none is left).
    uint32_t maxPenalty_ = 0;
    // Walkability with a one-cell blocked border, (width + 2) x (depth + 2), for the jumps.
    std::vector<uint8_t> open_;
    int rowWords_ = 0, colWords_ = 0;
    // Every walkable node enterable; and the latest query tags that leave out tags in use.
    JumpGrid walls_, masked_;
    // Connected parts of the walkable nodes: with plain links (which go both ways), nodes in
    // different parts have no path under any tag mask, which is answered without a search.
    GridComponents components_;
};

}  // namespace engine
