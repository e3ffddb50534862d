// Our grid A* beside Boost.Graph's A* on the same generated grids (random obstacles, rooms,
// mazes at 256x256 and 512x512, 1,000 connected start and goal pairs each), with the same
// integer step costs and octile heuristic: Boost on a compressed sparse row graph, with its
// working maps reset only where a search touched them, as a tuned user of it would. Every pair
// is solved by both before timing and the costs compared: one difference and the program exits
// 1. Each grid is searched three ways: every node open to the search ("all"), the game's walk
// mask (tags 1 and 2 left out: pits a diagonal may pass but a search not enter), and "cold": a tower-sized
// block built or pulled down before each search, so the search pays for bringing its copy of the graph up to
// date (Boost's graph takes the same change as edge weights). At the end the ratio of the medians (or of the
// single runs) is printed per grid. A grid is made and checked when the first benchmark of it runs.
//
// Also: path agents with avoidance heading for the hero and the towers of a 128x128 level, per
// frame, with the heap allocations of the timed frames ("allocs/frame", aim: none).
//
// Boost.Graph is used here only (Debian libboost-graph-dev, header-only). GRAVIK_BENCH_SMOKE set
// makes the grids 256x256 only, with 50 pairs, for the test run's smoke check.
// GRAVIK_BENCH_SEARCHES=N runs each search benchmark for exactly N searches (the same pairs and
// towers every run), for instruction counts:
// GRAVIK_BENCH_SEARCHES=1000 valgrind --tool=callgrind --toggle-collect='*TimedSearch*'
// bench_path_search --benchmark_filter='Ours/all/random/256$'
// (1,000 is each grid's pairs once; 128, each tower built and pulled down once.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/property_map/property_map.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CountAllocations.h"
#include "Smoke.h"
#include "engine/base/Format.h"
#include "engine/path/Avoidance.h"
#include "engine/path/GridSearch.h"
#include "engine/path/PathAgent.h"
#include "engine/path/PathSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

enum class Kind { Random, Rooms, Maze };
const char* KindName(Kind k) {
    return k == Kind::Random ? "random" : k == Kind::Rooms ? "rooms" : "maze";
}

// '#' blocked; row-major, y = 0 first.
std::vector<char> Generate(Kind kind, int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<char> cells(static_cast<size_t>(n) * n, '.');
    const auto at = [&](int x, int y) -> char& { return cells[static_cast<size_t>(y) * n + x]; };
    if (kind == Kind::Random) {
        std::bernoulli_distribution wall(0.3);
        for (char& c : cells) c = wall(rng) ? '#' : '.';
    } else if (kind == Kind::Rooms) {
        // Rooms of 16x16 with walls between and two to four doors of width 2 each.
        const int room = 16;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (x % room == 0 || y % room == 0) at(x, y) = '#';
        std::uniform_int_distribution<int> door(2, room - 3);
        for (int ry = 0; ry < n / room; ++ry) {
            for (int rx = 0; rx < n / room; ++rx) {
                const int x0 = rx * room, y0 = ry * room;
                if (rx > 0) {
                    const int d = y0 + door(rng);
                    at(x0, d) = at(x0, d + 1) = '.';
                }
                if (ry > 0) {
                    const int d = x0 + door(rng);
                    at(d, y0) = at(d + 1, y0) = '.';
                }
            }
        }
        // Some furniture inside the rooms.
        std::bernoulli_distribution block(0.04);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (at(x, y) == '.' && x % room > 1 && y % room > 1 && block(rng)) at(x, y) = '#';
    } else {
        // A maze of corridors two cells wide (cells of 3 with walls of 1), carved depth first.
        const int cell = 3, m = n / cell;
        std::fill(cells.begin(), cells.end(), '#');
        std::vector<char> seen(static_cast<size_t>(m) * m, 0);
        std::vector<std::pair<int, int>> stack{{0, 0}};
        seen[0] = 1;
        const auto carve = [&](int cx, int cy) {
            for (int y = 0; y < cell - 1; ++y)
                for (int x = 0; x < cell - 1; ++x) at(cx * cell + x, cy * cell + y) = '.';
        };
        carve(0, 0);
        while (!stack.empty()) {
            auto [cx, cy] = stack.back();
            int options[4], count = 0;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                const int nx = cx + dx[d], ny = cy + dy[d];
                if (nx >= 0 && ny >= 0 && nx < m && ny < m && !seen[static_cast<size_t>(ny) * m + nx])
                    options[count++] = d;
            }
            if (count == 0) {
                stack.pop_back();
                continue;
            }
            const int d = options[rng() % static_cast<uint32_t>(count)];
            const int nx = cx + dx[d], ny = cy + dy[d];
            seen[static_cast<size_t>(ny) * m + nx] = 1;
            carve(nx, ny);
            // Open the wall between the two cells.
            for (int k = 0; k < cell - 1; ++k) {
                if (dx[d] != 0)
                    at(std::max(cx, nx) * cell - 1, cy * cell + k) = '.';
                else
                    at(cx * cell + k, std::max(cy, ny) * cell - 1) = '.';
            }
            stack.push_back({nx, ny});
        }
    }
    return cells;
}

struct EdgeCost {
    uint64_t weight;
};
using BoostGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeCost>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;
// An edge weight that no path takes while another exists: a blocked node's edges in the cold runs.
constexpr uint64_t kBlockedWeight = 1ull << 50;

struct FoundGoal {};

// Stops at the goal and notes every vertex reached, so that only those are reset afterwards.
class GoalVisitor : public boost::default_astar_visitor {
public:
    GoalVisitor(Vertex goal, std::vector<Vertex>* touched) : goal_(goal), touched_(touched) {}
    void discover_vertex(Vertex v, const BoostGraph&) const { touched_->push_back(v); }
    void examine_vertex(Vertex v, const BoostGraph&) const {
        if (v == goal_) throw FoundGoal{};
    }

private:
    Vertex goal_;
    std::vector<Vertex>* touched_;
};

class Octile : public boost::astar_heuristic<BoostGraph, uint64_t> {
public:
    Octile(int width, Vertex goal)
        : width_(width), gx_(static_cast<int>(goal) % width), gy_(static_cast<int>(goal) / width) {}
    uint64_t operator()(Vertex v) const {
        return GridCosts::Heuristic(gx_ - static_cast<int>(v) % width_, gy_ - static_cast<int>(v) / width_);
    }

private:
    int width_, gx_, gy_;
};

// The game's walk mask: tags 1 (pits) and 2 left out.
constexpr uint32_t kWalkMask = ~((1u << 1) | (1u << 2));

enum class Mode { All, Walk, Cold };
const char* ModeName(Mode m) {
    return m == Mode::All ? "all" : m == Mode::Walk ? "walk" : "cold";
}

// One side's A* state over a Boost graph.
struct BoostSide {
    BoostGraph graph;
    std::vector<Vertex> predecessor;
    std::vector<uint64_t> distance, rank;
    std::vector<boost::default_color_type> color;
    std::vector<Vertex> touched;

    // Edges into nodes that `enter` refuses are left out.
    template <typename Enter>
    void Build(const GridGraph& g, Enter&& enter) {
        std::vector<std::pair<Vertex, Vertex>> edges;
        std::vector<EdgeCost> costs;
        const int n = g.width();
        for (const GridNode& node : g.nodes()) {
            if (!enter(node)) continue;
            for (int d = 0; d < 8; ++d) {
                if (!node.HasConnection(d)) continue;
                const uint32_t to = static_cast<uint32_t>((node.y + GridDirections::dy[d]) * n + node.x +
                                                          GridDirections::dx[d]);
                if (!enter(g.nodes()[to])) continue;
                edges.push_back({node.index, to});
                costs.push_back({d >= 4 ? GridCosts::DiagonalCost : GridCosts::StraightCost});
            }
        }
        graph = BoostGraph(boost::edges_are_sorted, edges.begin(), edges.end(), costs.begin(), g.nodeCount());
        predecessor.resize(g.nodeCount());
        distance.assign(g.nodeCount(), ~0ull);
        rank.assign(g.nodeCount(), ~0ull);
        color.assign(g.nodeCount(), boost::white_color);
    }

    // Blocks every edge into `to` by its weight, or gives the edges their step costs again.
    void SetBlocked(const GridGraph& g, uint32_t to, bool blocked) {
        const GridNode& node = g.nodes()[to];
        for (int d = 0; d < 8; ++d) {
            const GridNode* from = g.GetNode(node.x - GridDirections::dx[d], node.y - GridDirections::dy[d]);
            if (!from) continue;
            auto [e, end] = boost::out_edges(static_cast<Vertex>(from->index), graph);
            for (; e != end; ++e)
                if (boost::target(*e, graph) == to)
                    graph[*e].weight = blocked  ? kBlockedWeight
                                       : d >= 4 ? GridCosts::DiagonalCost
                                                : GridCosts::StraightCost;
        }
    }

    // ~0 when there is no path.
    uint64_t Search(int width, Vertex start, Vertex goal) {
        const auto index = boost::get(boost::vertex_index, graph);
        distance[start] = 0;
        rank[start] = Octile(width, goal)(start);
        uint64_t found = ~0ull;
        try {
            boost::astar_search_no_init(
                graph, start, Octile(width, goal), GoalVisitor(goal, &touched),
                boost::make_iterator_property_map(predecessor.begin(), index),
                boost::make_iterator_property_map(rank.begin(), index),
                boost::make_iterator_property_map(distance.begin(), index),
                boost::get(&EdgeCost::weight, graph), boost::make_iterator_property_map(color.begin(), index),
                index, std::less<uint64_t>(), boost::closed_plus<uint64_t>(~0ull), ~0ull, uint64_t{0});
        } catch (const FoundGoal&) {
            found = distance[goal];
        }
        for (Vertex v : touched) {
            distance[v] = rank[v] = ~0ull;
            color[v] = boost::white_color;
        }
        distance[start] = rank[start] = ~0ull;
        color[start] = boost::white_color;
        touched.clear();
        return found >= kBlockedWeight ? ~0ull : found;
    }
};

// A tower-sized block of open nodes (2 x 2, as a maze's corridors are two wide) that leaves a
// timed pair connected when built.
struct Tower {
    uint32_t corner;
    size_t pair;
};

// One generated grid in both forms, with its pairs and the working arrays of both searches.
struct Case {
    int n;
    GridGraph graph;
    BoostSide all, walk;
    std::vector<std::pair<uint32_t, uint32_t>> pairs, walkPairs;
    std::vector<Tower> towers;
    GridSearch ours;
    std::vector<uint32_t> path;
    uint64_t expanded = 0;
    bool towerBuilt = false;
    size_t nextTower = 0;

    Case(Kind kind, int size, size_t pairCount) : n(size) {
        graph.center = Vector3(n * 0.5f, n * 0.5f, 0);
        graph.SetDimensions(n, n, 1.0f);
        const uint32_t seed = static_cast<uint32_t>(n) * 31 + static_cast<uint32_t>(kind);
        const std::vector<char> cells = Generate(kind, n, seed);
        // Pits (tag 1) and tag 2 on a few open nodes, which only the walk mask leaves out.
        std::mt19937 tagRng(seed + 1);
        std::uniform_int_distribution<int> tagRoll(0, 99);
        for (GridNode& node : graph.nodes()) {
            node.walkable = cells[node.index] == '.';
            const int roll = tagRoll(tagRng);
            node.tag = static_cast<uint8_t>(roll < 3 ? 1 : roll < 5 ? 2 : 0);
        }
        graph.RecalculateConnections();
        all.Build(graph, [](const GridNode& node) { return node.walkable; });
        walk.Build(graph, [](const GridNode& node) { return node.HasTag(kWalkMask); });
        std::mt19937 rng(static_cast<uint32_t>(n) + 7u * static_cast<uint32_t>(kind));
        // Pairs in the largest part only: an unconnected pair is answered at once here while
        // Boost floods the start's part, which would say nothing about either search.
        PickPairs(rng, ~0u, pairCount, pairs);
        PickPairs(rng, kWalkMask, pairCount, walkPairs);
        PickTowers(rng);
    }

    void PickPairs(std::mt19937& rng, uint32_t mask, size_t count,
                   std::vector<std::pair<uint32_t, uint32_t>>& out) {
        std::vector<uint32_t> open;
        for (const GridNode& node : graph.nodes())
            if (node.HasTag(mask)) open.push_back(node.index);
        std::uniform_int_distribution<size_t> pick(0, open.size() - 1);
        while (out.size() < count) {
            const uint32_t a = open[pick(rng)], b = open[pick(rng)];
            if (Ours(a, b, mask) != ~0ull) out.push_back({a, b});
        }
    }

    void PickTowers(std::mt19937& rng) {
        std::uniform_int_distribution<int> at(1, n - 3);
        for (int attempt = 0; towers.size() < 64 && attempt < 100000; ++attempt) {
            const size_t pair = towers.size() % pairs.size();
            const int x0 = at(rng), y0 = at(rng);
            bool open = true;
            for (int y = y0; y < y0 + 2; ++y)
                for (int x = x0; x < x0 + 2; ++x) {
                    const uint32_t i = static_cast<uint32_t>(y * n + x);
                    open = open && graph.nodes()[i].walkable && i != pairs[pair].first &&
                           i != pairs[pair].second;
                }
            if (!open) continue;
            const Tower t{static_cast<uint32_t>(y0 * n + x0), pair};
            SetTower(t, true);
            const bool connected = Ours(pairs[pair].first, pairs[pair].second, ~0u) != ~0ull;
            SetTower(t, false);
            if (connected) towers.push_back(t);
        }
    }

    // Builds or pulls down a tower on both sides.
    void SetTower(const Tower& t, bool built) {
        const int x0 = static_cast<int>(t.corner) % n, y0 = static_cast<int>(t.corner) / n;
        const GridRegion region{x0, y0, x0 + 1, y0 + 1};
        for (int y = y0; y < y0 + 2; ++y)
            for (int x = x0; x < x0 + 2; ++x) {
                graph.GetNode(x, y)->walkable = !built;
                const uint32_t i = static_cast<uint32_t>(y * n + x);
                all.SetBlocked(graph, i, built);
            }
        graph.RecalculateConnections(region.Grown(1));
        graph.NodesChanged(region);
    }

    // ~0 when there is no path.
    uint64_t Ours(uint32_t a, uint32_t b, uint32_t mask) {
        const GridSearchResult r = ours.Find(graph, {a, b, mask, nullptr}, path);
        expanded += r.expanded;
        return r.status == GridSearchStatus::Found ? r.cost : ~0ull;
    }

    uint64_t Boost(BoostSide& side, uint32_t a, uint32_t b) { return side.Search(n, a, b); }

    // Builds the next tower, or pulls down the one built; the pair to search then.
    std::pair<uint32_t, uint32_t> ToggleTower() {
        const Tower& t = towers[nextTower];
        towerBuilt = !towerBuilt;
        SetTower(t, towerBuilt);
        if (!towerBuilt) nextTower = (nextTower + 1) % towers.size();
        return pairs[t.pair];
    }

    // The i-th search of a mode on our side or Boost's (in the cold mode, of the pair that
    // ToggleTower gave).
    uint64_t Run(Mode mode, bool boost, size_t i, std::pair<uint32_t, uint32_t> coldPair = {}) {
        if (mode == Mode::Walk) {
            const auto [a, b] = walkPairs[i % walkPairs.size()];
            return boost ? Boost(walk, a, b) : Ours(a, b, kWalkMask);
        }
        const auto [a, b] = mode == Mode::Cold ? coldPair : pairs[i % pairs.size()];
        return boost ? Boost(all, a, b) : Ours(a, b, ~0u);
    }
};

std::string CaseName(Kind k, int n) {
    return Format("{0}/{1}", KindName(k), n);
}

int& Mismatches() {
    static int count = 0;
    return count;
}

// The lines saying, per grid and mode, that both sides agree and how far our search looks.
std::vector<std::string>& CheckLines() {
    static std::vector<std::string> lines;
    return lines;
}

// A grid made, and each of its modes checked, only when a benchmark of it runs, so that a run of
// some benchmarks (the agents, one grid) does not wait for all of them.
struct LazyCase {
    Kind kind;
    int n;
    size_t pairCount;
    std::unique_ptr<Case> built;
    std::array<int, 3> checked{-1, -1, -1};  // per mode: -1 not yet, else the searches that differ

    LazyCase(Kind k, int size, size_t pairs) : kind(k), n(size), pairCount(pairs) {}

    // The grid, with the mode's searches solved by both sides and their costs compared; none
    // when they differ.
    Case* Checked(Mode mode) {
        if (!built) built = std::make_unique<Case>(kind, n, pairCount);
        int& differ = checked[static_cast<size_t>(mode)];
        if (differ < 0) differ = Check(*built, mode);
        return differ == 0 ? built.get() : nullptr;
    }

    int Check(Case& c, Mode mode) {
        c.expanded = 0;
        const size_t count = mode == Mode::Cold ? 2 * c.towers.size() : c.pairs.size();
        int differ = 0;
        for (size_t i = 0; i < count; ++i) {
            const auto cold = mode == Mode::Cold ? c.ToggleTower() : std::pair<uint32_t, uint32_t>{};
            const uint64_t a = c.Run(mode, false, i, cold), b = c.Run(mode, true, i, cold);
            if (a != b && ++differ <= 5)
                std::fprintf(stderr, "%s %s search %zu: our cost %llu, Boost's %llu\n",
                             CaseName(kind, n).c_str(), ModeName(mode), i, static_cast<unsigned long long>(a),
                             static_cast<unsigned long long>(b));
        }
        Mismatches() += differ;
        CheckLines().push_back(Format("{0} {1}: {2} searches, costs equal: {3}, {4} nodes expanded a search",
                                      CaseName(kind, n), ModeName(mode), count, differ ? "NO" : "yes",
                                      c.expanded / std::max<uint64_t>(count, 1)));
        return differ;
    }
};

// One timed search (after the tower's change, in the cold mode). Out of line so that a profile
// counts the timed searches apart from the checks and the pairs' choice.
[[gnu::noinline]] uint64_t TimedSearch(Case& c, Mode mode, bool boost, size_t i) {
    const auto cold = mode == Mode::Cold ? c.ToggleTower() : std::pair<uint32_t, uint32_t>{};
    return c.Run(mode, boost, i, cold);
}

void BM_Search(benchmark::State& state, LazyCase* lazy, Mode mode, bool boost) {
    Case* c = lazy->Checked(mode);
    if (!c) {
        state.SkipWithError("the searches disagree in cost");
        return;
    }
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(TimedSearch(*c, mode, boost, i++));
    state.SetItemsProcessed(state.iterations());
}

// Out of line so that a profile can count the timed frames apart from the warm-up:
// valgrind --tool=callgrind --toggle-collect='*TimedFrame*' bench_path_search --benchmark_filter=Agents
template <typename Retarget>
[[gnu::noinline]] void TimedFrame(World& world, Retarget& retarget) {
    retarget();
    world.Step(1.0f / 60.0f);
}

// Agents with avoidance on a 128x128 rooms level: a third heading for the hero, who walks a
// loop, the rest for one of ten towers, each picking a new tower or following the hero once
// there. One frame of the World (searches, steering, avoidance) per iteration, a fixed number
// of them after the warm-up: crowds grow at the goals as the frames go by, so a run timed for a
// given length would measure a later, dearer state on a faster machine. The long warm-up (40 s
// of play) times that later state: the agents pressing round the hero and the towers, where
// none can reach the goal itself.
//
// With `stop` set, agents do as the game's monsters do: one within attack range of its goal, or
// touching an agent of the same goal that has stopped there (the crowd round the goal), drops
// its path and stands; a hero's follower walks again once the hero has left it behind, and a
// tower's crowd stays.
constexpr int kAgentFrames = 240;
constexpr float kAttackRange = 1.0f;
void BM_Agents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    auto* system = SceneObject::Create("Path")->AddComponent<PathSystem>();
    GridGraph& g = system->AddGridGraph();
    const int n = 128;
    g.center = Vector3(n * 0.5f, n * 0.5f, 0);
    g.SetDimensions(n, n, 1.0f);
    const std::vector<char> cells = Generate(Kind::Rooms, n, 99);
    for (GridNode& node : g.nodes()) node.walkable = cells[node.index] == '.';
    g.RecalculateConnections();
    AvoidanceSimulator::Current().RebuildGraphObstacles(g);
    std::vector<uint32_t> open;
    for (const GridNode& node : g.nodes())
        if (node.walkable) open.push_back(node.index);
    std::mt19937 rng(5);
    std::uniform_int_distribution<size_t> pick(0, open.size() - 1);
    std::vector<Vector3> towers;
    for (int i = 0; i < 10; ++i) towers.push_back(g.nodes()[open[pick(rng)]].position);
    // The hero walks between the towers along paths of its own.
    SceneObject* hero = SceneObject::Create("Hero");
    hero->transform().SetPosition(towers[0]);
    auto* heroAgent = hero->AddComponent<PathAgent>();
    heroAgent->maxSpeed = 2.0f;
    size_t heroTower = 0;
    std::vector<PathAgent*> agents;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = SceneObject::Create("Agent");
        o->transform().SetPosition(g.nodes()[open[pick(rng)]].position);
        auto* agent = o->AddComponent<PathAgent>();
        agent->maxSpeed = 3.0f;
        agent->repathRate = 1.0f;
        o->AddComponent<AvoidanceAgent>()->radius = 0.3f;
        agents.push_back(agent);
    }
    std::uniform_int_distribution<size_t> tower(0, towers.size() - 1);
    const bool stop = state.range(2) != 0;
    // Per agent: its goal (the hero, or a tower by number) and whether it stands in its crowd.
    constexpr int kHero = -1;
    std::vector<int> goal(agents.size(), kHero);
    std::vector<char> standing(agents.size(), 0);
    for (size_t i = 0; i < agents.size(); ++i)
        if (i % 3 != 0) goal[i] = static_cast<int>(tower(rng));
    const auto flat = [](const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy;
    };
    // The crowds by goal, found by touching a standing agent of the same goal: the agents of a
    // goal in one list, so that each asks only its own crowd.
    std::map<int, std::vector<size_t>> crowds;
    const auto stopInCrowds = [&](const Vector3& heroAt) {
        for (auto& [key, members] : crowds) members.clear();
        for (size_t i = 0; i < agents.size(); ++i)
            if (standing[i]) crowds[goal[i]].push_back(i);
        const float touch = 2.0f * 0.3f + 0.1f;
        for (size_t i = 0; i < agents.size(); ++i) {
            PathAgent* a = agents[i];
            const Vector3 at = a->transform().position();
            const Vector3 target = goal[i] == kHero ? heroAt : towers[static_cast<size_t>(goal[i])];
            const bool inRange = flat(at, target) <= kAttackRange * kAttackRange;
            if (standing[i]) {
                // A follower left behind walks again; a tower's crowd stays.
                if (goal[i] == kHero && flat(at, target) > 9.0f * kAttackRange * kAttackRange) {
                    standing[i] = 0;
                    a->destination = target;
                }
                continue;
            }
            bool join = inRange;
            for (size_t k = 0; !join && k < crowds[goal[i]].size(); ++k)
                join = flat(at, agents[crowds[goal[i]][k]]->transform().position()) <= touch * touch;
            if (join) {
                standing[i] = 1;
                a->ClearPath();
                a->destination = Vector3::positiveInfinity();
            }
        }
    };
    const auto retarget = [&] {
        if (!heroAgent->HasDestination() || heroAgent->reachedDestination()) {
            heroTower = (heroTower + 1) % towers.size();
            heroAgent->destination = towers[heroTower];
        }
        const Vector3 heroAt = hero->transform().position();
        if (stop) {
            for (size_t i = 0; i < agents.size(); ++i)
                if (!standing[i])
                    agents[i]->destination = goal[i] == kHero ? heroAt : towers[static_cast<size_t>(goal[i])];
            return;
        }
        for (size_t i = 0; i < agents.size(); ++i) {
            PathAgent* a = agents[i];
            if (i % 3 == 0)
                a->destination = heroAt;
            else if (!a->HasDestination() || a->reachedEndOfPath())
                a->destination = towers[tower(rng)];
        }
    };
    retarget();
    for (int warm = 0, frames = static_cast<int>(state.range(1)); warm < frames; ++warm) {
        if (stop) stopInCrowds(hero->transform().position());
        retarget();
        world.Step(1.0f / 60.0f);
    }
    // The crowd test stands for the monsters' own range checks, which are not the path module's
    // work: it is left out of the time and of the allocations.
    int64_t untimed = 0;
    const int64_t before = bench::Allocations();
    for (auto _ : state) {
        if (stop) {
            state.PauseTiming();
            const int64_t at = bench::Allocations();
            stopInCrowds(hero->transform().position());
            untimed += bench::Allocations() - at;
            state.ResumeTiming();
        }
        TimedFrame(world, retarget);
    }
    // The agents' mean speed after the last frame (at most 3): a check that they still get on.
    float speed = 0.0f;
    for (PathAgent* a : agents) speed += a->velocity().magnitude();
    state.counters["speed"] = speed / static_cast<float>(count);
    state.counters["standing"] = static_cast<double>(std::count(standing.begin(), standing.end(), 1));
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before - untimed) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_Agents)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->ArgNames({"agents", "warmup", "stop"});
        if (BenchSmoke())
            b->Args({50, 2, 1});
        else
            b->Args({200, 60, 0})
                ->Args({1000, 60, 0})
                ->Args({1000, 2400, 0})
                ->Args({1000, 60, 1})
                ->Args({1000, 2400, 1})
                ->Iterations(kAgentFrames);
    })
    ->Unit(benchmark::kMicrosecond);

// Prints, after the usual table, our time against Boost's for each grid and mode: medians
// where the run had repetitions, else the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Iteration && !medians_.count(name))
                singles_[name] = r.GetAdjustedCPUTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians_[name] = r.GetAdjustedCPUTime();
                repetitions_ = r.repetitions;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const std::string& line : CheckLines()) std::printf("%s\n", line.c_str());
        const bool median = !medians_.empty();
        const auto& times = median ? medians_ : singles_;
        std::printf("\nBoost CPU time / our CPU time per search, %s:\n",
                    median ? Format("medians of {0} repetitions", repetitions_).c_str() : "single runs");
        for (const auto& [name, ours] : times) {
            if (name.rfind("Ours/", 0) != 0) continue;
            const auto boost = times.find(Format("Boost/{0}", name.substr(5)));
            if (boost != times.end() && ours > 0)
                std::printf("  %-18s ours %10.2f us  boost %10.2f us  ratio %6.2fx\n", name.substr(5).c_str(),
                            ours, boost->second, boost->second / ours);
        }
    }

private:
    std::map<std::string, double> medians_, singles_;
    int64_t repetitions_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = BenchSmoke();
    const char* searches = std::getenv("GRAVIK_BENCH_SEARCHES");
    const int fixed = searches ? std::atoi(searches) : 0;
    std::vector<std::unique_ptr<LazyCase>> cases;
    const std::vector<int> sizes = smoke ? std::vector<int>{256} : std::vector<int>{256, 512};
    for (int n : sizes) {
        for (Kind k : {Kind::Random, Kind::Rooms, Kind::Maze}) {
            cases.push_back(std::make_unique<LazyCase>(k, n, smoke ? 50 : 1000));
            for (Mode mode : {Mode::All, Mode::Walk, Mode::Cold})
                for (bool boost : {false, true}) {
                    auto* b = benchmark::RegisterBenchmark(
                        Format("{0}/{1}/{2}", boost ? "Boost" : "Ours", ModeName(mode), CaseName(k, n))
                            .c_str(),
                        BM_Search, cases.back().get(), mode, boost);
                    b->Unit(benchmark::kMicrosecond);
                    if (fixed > 0) b->Iterations(fixed);
                }
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (Mismatches() != 0) {
        std::fprintf(stderr, "%d searches differ in cost: the searches disagree\n", Mismatches());
        return 1;
    }
    return 0;
}
