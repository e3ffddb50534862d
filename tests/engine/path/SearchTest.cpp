#include <gtest/gtest.h>

#include <queue>
#include <random>
#include <string>
#include <vector>

#include "GridMaps.h"
#include "engine/base/Format.h"
#include "engine/path/GridSearch.h"

using namespace engine;

namespace {

constexpr uint64_t S = GridCosts::StraightCost, D = GridCosts::DiagonalCost;

// Dijkstra without a heuristic or pruning, as the reference optimum; ~0 when unreachable.
uint64_t Reference(const GridGraph& g, uint32_t start, uint32_t goal, uint32_t mask,
                   const std::array<uint32_t, 32>* tagPenalty) {
    std::vector<uint64_t> dist(g.nodeCount(), ~0ull);
    using Item = std::pair<uint64_t, uint32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [d, n] = open.top();
        open.pop();
        if (d != dist[n]) continue;
        const GridNode& a = g.nodes()[n];
        for (int k = 0; k < 8; ++k) {
            if (!a.HasConnection(k)) continue;
            const GridNode& b = *g.GetNode(a.x + GridDirections::dx[k], a.y + GridDirections::dy[k]);
            if (!b.HasTag(mask)) continue;
            const uint64_t nd = d + (k >= 4 ? D : S) + b.penalty + (tagPenalty ? (*tagPenalty)[b.tag] : 0);
            if (nd < dist[b.index]) {
                dist[b.index] = nd;
                open.push({nd, b.index});
            }
        }
    }
    return dist[goal];
}

// Searches q and checks the answer against the reference: no path where it has none, else its
// cost, by a path of links through nodes the query may enter that costs what the search says.
GridSearchResult CheckAgainstReference(GridSearch& search, const GridGraph& graph, const GridQuery& q,
                                       const std::string& where) {
    const uint64_t expect = Reference(graph, q.start, q.goal, q.traversableTags, q.tagPenalties);
    std::vector<uint32_t> path;
    const GridSearchResult r = search.Find(graph, q, path);
    if (expect == ~0ull) {
        EXPECT_EQ(r.status, GridSearchStatus::NoPath) << where;
        return r;
    }
    EXPECT_EQ(r.status, GridSearchStatus::Found) << where;
    if (r.status != GridSearchStatus::Found) return r;
    EXPECT_EQ(r.cost, expect) << where << (r.usedJumpPoints ? " pruned" : " plain");
    EXPECT_EQ(WalkCost(graph, path, q.tagPenalties), r.cost) << where;
    for (uint32_t n : path) EXPECT_TRUE(graph.nodes()[n].HasTag(q.traversableTags)) << where;
    return r;
}

struct MapCase {
    const char* name;
    std::vector<std::string> rows;
    uint32_t mask;
    std::vector<std::pair<int, uint32_t>> tagPenalties;
    GridSearchStatus status;
    uint64_t cost;
};

class SearchTable : public ::testing::TestWithParam<MapCase> {};

TEST_P(SearchTable, FindsTheOptimalCostOrTheRightFailure) {
    const MapCase& c = GetParam();
    GridGraph graph;
    FillGrid(graph, c.rows);
    std::array<uint32_t, 32> penalties{};
    for (auto [tag, p] : c.tagPenalties) penalties[static_cast<size_t>(tag)] = p;
    GridQuery q;
    q.start = FindChar(c.rows, 'S');
    q.goal = FindChar(c.rows, 'G');
    q.traversableTags = c.mask;
    q.tagPenalties = &penalties;
    // An unwalkable start or goal is marked by an 's' or 'g' over a wall.
    if (q.start == ~0u) {
        q.start = FindChar(c.rows, 's');
        graph.nodes()[q.start].walkable = false;
        graph.RecalculateConnections();
    }
    if (q.goal == ~0u) {
        q.goal = FindChar(c.rows, 'g');
        graph.nodes()[q.goal].walkable = false;
        graph.RecalculateConnections();
    }
    for (bool jump : {false, true}) {
        GridSearch search;
        search.allowJumpPoints = jump;
        std::vector<uint32_t> path;
        const GridSearchResult r = search.Find(graph, q, path);
        ASSERT_EQ(r.status, c.status) << (jump ? "with" : "without") << " jump points";
        if (c.status != GridSearchStatus::Found) {
            EXPECT_TRUE(path.empty());
            continue;
        }
        EXPECT_EQ(r.cost, c.cost) << (jump ? "with" : "without") << " jump points";
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), q.start);
        EXPECT_EQ(path.back(), q.goal);
        EXPECT_EQ(WalkCost(graph, path, &penalties), r.cost);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallMaps, SearchTable,
    ::testing::Values(
        MapCase{"StraightLine", {"S...G"}, ~0u, {}, GridSearchStatus::Found, 4 * S},
        MapCase{"Diagonal", {"S...", "....", "...G"}, ~0u, {}, GridSearchStatus::Found, 2 * D + S},
        MapCase{"AroundAWall",
                {"S.#..", "..#..", "..#.G", "....."},
                ~0u,
                {},
                GridSearchStatus::Found,
                2 * D + 4 * S},
        // Diagonal steps never squeeze between two blocked corners, nor past one.
        MapCase{"NoSqueezeBetweenCorners", {"S#", "#G"}, ~0u, {}, GridSearchStatus::NoPath, 0},
        MapCase{"NoCutPastOneCorner", {"S.", "#G"}, ~0u, {}, GridSearchStatus::Found, 2 * S},
        MapCase{"WalledOff", {"S.#..", "..#.G", "..#.."}, ~0u, {}, GridSearchStatus::NoPath, 0},
        // Tag 2 is left out of the mask: the corridor through it is closed, the long way open.
        MapCase{"TagExcludedByMask", {"S2G", ".#.", "..."}, ~(1u << 2), {}, GridSearchStatus::Found, 6 * S},
        MapCase{"TagExcludedNoWayRound", {"S2G"}, ~(1u << 2), {}, GridSearchStatus::NoPath, 0},
        MapCase{"TagAllowedByMask", {"S2G", ".#.", "..."}, ~0u, {}, GridSearchStatus::Found, 2 * S},
        // A tag penalty of 5000 on the short way (now 7000) makes the detour (6000) cheaper.
        MapCase{"TagPenaltyDetours", {"S1G", ".#.", "..."}, ~0u, {{1, 5000}}, GridSearchStatus::Found, 6 * S},
        MapCase{"SmallTagPenaltyGoesThrough",
                {"S1G", ".#.", "..."},
                ~0u,
                {{1, 100}},
                GridSearchStatus::Found,
                2 * S + 100},
        MapCase{"StartOnAWall", {"s..G"}, ~0u, {}, GridSearchStatus::StartNotTraversable, 0},
        MapCase{"GoalOnAWall", {"S..g"}, ~0u, {}, GridSearchStatus::GoalNotTraversable, 0},
        MapCase{"StartTagExcluded", {"S..G", "...."}, ~1u, {}, GridSearchStatus::StartNotTraversable, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchTest, NodePenaltiesAreAddedOnEntry) {
    const std::vector<std::string> rows = {"S.G", "..."};
    GridGraph graph;
    FillGrid(graph, rows);
    graph.GetNode(1, 0)->penalty = 3000;  // the straight way now costs 5000, the way round 4828
    graph.NodesChanged();
    GridSearch search;
    std::vector<uint32_t> path;
    const auto r = search.Find(graph, {FindChar(rows, 'S'), FindChar(rows, 'G'), ~0u, nullptr}, path);
    ASSERT_EQ(r.status, GridSearchStatus::Found);
    EXPECT_EQ(r.cost, 2 * D);
    EXPECT_FALSE(r.usedJumpPoints) << "penalties rule out jump points";
}

// Random maps of every kind: the plain search and the pruned one both match the reference on
// cost, and their paths are made of links and cost what they say.
TEST(SearchTest, MatchesTheReferenceOnRandomMaps) {
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        GridGraph graph;
        const int w = 20 + round % 17, d = 15 + round % 11;
        std::vector<std::string> rows(static_cast<size_t>(d), std::string(static_cast<size_t>(w), '.'));
        const double density = 0.1 + 0.05 * (round % 7);
        std::bernoulli_distribution wall(density), tagged(round % 3 == 0 ? 0.2 : 0.0);
        for (auto& row : rows)
            for (char& c : row) c = wall(rng) ? '#' : tagged(rng) ? '1' : '.';
        FillGrid(graph, rows);
        const bool penalised = round % 4 == 1;
        if (penalised)
            for (auto& n : graph.nodes()) n.penalty = static_cast<uint32_t>(rng() % 3) * 700;
        // Elevations break plain links on some maps, which must turn the pruning off.
        if (round % 5 == 2) {
            for (int y = 0; y < d; ++y) graph.GetNode(w / 2, y)->elevation = (y % 3 == 0) ? -1 : 1;
            graph.RecalculateConnections();
        }
        graph.NodesChanged();
        std::array<uint32_t, 32> tagPenalty{};
        tagPenalty[1] = round % 6 == 3 ? 2500 : 0;
        const uint32_t mask = round % 6 == 0 ? ~(1u << 1) : ~0u;
        GridSearch plain, pruned;
        plain.allowJumpPoints = false;
        std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(graph.nodeCount() - 1));
        for (int k = 0; k < 30; ++k) {
            const GridQuery q{pick(rng), pick(rng), mask, &tagPenalty};
            if (!graph.nodes()[q.start].HasTag(mask) || !graph.nodes()[q.goal].HasTag(mask) ||
                q.start == q.goal)
                continue;
            for (GridSearch* s : {&plain, &pruned})
                CheckAgainstReference(*s, graph, q, Format("round {0}", round));
        }
    }
}

// The walk mask leaves pits out: a search may not enter them, but a diagonal step passes their
// corners (the links follow walkability). The pruned search must find every way that opens,
// such as round a pit's corner where a wall would have closed it.
TEST(SearchTest, PrunesUnderAMaskThatLeavesTaggedNodesOut) {
    const uint32_t walk = ~((1u << 1) | (1u << 2));
    {
        // Only the diagonals past the pits' corners lead to the goal.
        const std::vector<std::string> rows = {"S1##", "1.1#", "#1.1", "##1G"};
        GridGraph graph;
        FillGrid(graph, rows);
        GridSearch pruned;
        std::vector<uint32_t> path;
        const auto r = pruned.Find(graph, {FindChar(rows, 'S'), FindChar(rows, 'G'), walk, nullptr}, path);
        ASSERT_EQ(r.status, GridSearchStatus::Found);
        EXPECT_TRUE(r.usedJumpPoints);
        EXPECT_EQ(r.cost, 3 * D);
        EXPECT_EQ(WalkCost(graph, path, nullptr), r.cost);
    }
    std::mt19937 rng(11);
    int pruned = 0;
    for (int round = 0; round < 80; ++round) {
        GridGraph graph;
        const int w = 24 + round % 19, d = 18 + round % 13;
        const double walls = 0.05 + 0.05 * (round % 6), pits = 0.03 + 0.04 * (round % 7);
        std::vector<std::string> rows(static_cast<size_t>(d), std::string(static_cast<size_t>(w), '.'));
        std::bernoulli_distribution wall(walls), pit(pits), other(0.5);
        for (auto& row : rows)
            for (char& c : row) c = wall(rng) ? '#' : pit(rng) ? (other(rng) ? '1' : '2') : '.';
        FillGrid(graph, rows);
        GridSearch search;
        std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(graph.nodeCount() - 1));
        for (int k = 0; k < 40; ++k) {
            const GridQuery q{pick(rng), pick(rng), walk, nullptr};
            if (!graph.nodes()[q.start].HasTag(walk) || !graph.nodes()[q.goal].HasTag(walk)) continue;
            const auto r = CheckAgainstReference(search, graph, q, Format("round {0} query {1}", round, k));
            pruned += r.status == GridSearchStatus::Found && r.usedJumpPoints;
        }
    }
    EXPECT_GT(pruned, 1000);
}

TEST(SearchTest, JumpPointsCutExpansionsOnOpenGround) {
    std::vector<std::string> rows(64, std::string(64, '.'));
    rows[0][0] = 'S';
    rows[63][63] = 'G';
    for (int y = 10; y < 54; ++y) rows[static_cast<size_t>(y)][32] = '#';
    GridGraph graph;
    FillGrid(graph, rows);
    GridSearch plain, pruned;
    plain.allowJumpPoints = false;
    std::vector<uint32_t> a, b;
    const GridQuery q{FindChar(rows, 'S'), FindChar(rows, 'G'), ~0u, nullptr};
    const auto ra = plain.Find(graph, q, a);
    const auto rb = pruned.Find(graph, q, b);
    ASSERT_TRUE(rb.usedJumpPoints);
    EXPECT_EQ(ra.cost, rb.cost);
    EXPECT_LT(rb.expanded * 4, ra.expanded) << "pruned " << rb.expanded << " vs plain " << ra.expanded;
}

// Tag and node penalties are 32-bit, so a path's cost can pass what 32 bits hold: such a graph
// is searched with 64-bit costs, and a cheap one with 32-bit costs, both at the optimum. The
// penalties sit near 2^31 and 2^32, where a cost kept in 32 bits would wrap and prefer the
// dearer way.
TEST(SearchTest, CostsPastThirtyTwoBitsStayOptimal) {
    std::mt19937 rng(23);
    int wide = 0;
    for (int round = 0; round < 30; ++round) {
        GridGraph graph;
        const int w = 16 + round % 9, d = 12 + round % 7;
        std::vector<std::string> rows(static_cast<size_t>(d), std::string(static_cast<size_t>(w), '.'));
        std::bernoulli_distribution wall(0.2), tagged(0.3), other(0.5);
        for (auto& row : rows)
            for (char& c : row) c = wall(rng) ? '#' : tagged(rng) ? (other(rng) ? '1' : '2') : '.';
        FillGrid(graph, rows);
        const bool huge = round % 3 != 0;
        if (round % 2 == 1)
            for (auto& n : graph.nodes())
                n.penalty = huge ? 0x7FFFFFFFu + static_cast<uint32_t>(rng() % 5) * 1000 : 0;
        graph.NodesChanged();
        std::array<uint32_t, 32> tagPenalty{};
        tagPenalty[1] = huge ? 0x80000000u : 500;
        tagPenalty[2] = huge ? 0xFFFFFFFFu : 900;
        const uint32_t mask = round % 4 == 2 ? ~(1u << 2) : ~0u;
        GridSearch search;
        std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(graph.nodeCount() - 1));
        for (int k = 0; k < 20; ++k) {
            const GridQuery q{pick(rng), pick(rng), mask, &tagPenalty};
            if (!graph.nodes()[q.start].HasTag(mask) || !graph.nodes()[q.goal].HasTag(mask)) continue;
            const auto r = CheckAgainstReference(search, graph, q, Format("round {0} query {1}", round, k));
            if (r.status != GridSearchStatus::Found) continue;
            EXPECT_EQ(r.wideCosts, huge) << "round " << round;
            wide += r.cost > 0xFFFFFFFFull;
        }
    }
    EXPECT_GT(wide, 50) << "too few paths cost more than 32 bits hold";
}

}  // namespace
