// Our grid A* beside Boost.Graph's astar_search on the same generated grids (random obstacles,
// rooms, mazes at 256x256 and 512x512; 1,000 start and goal pairs each), with the same integer
// step costs and octile heuristic. Before timing, every pair is solved by both and the costs
// compared: one difference and the program exits 1. At the end the time ratio per grid is
// printed. Also: 200 path agents with avoidance walking a 128x128 level, per frame.
//
// Boost.Graph is used here only (Debian libboost-graph-dev, header-only).
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/property_map/property_map.hpp>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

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

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, uint64_t>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
public:
    explicit GoalVisitor(Vertex goal) : goal_(goal) {}
    void examine_vertex(Vertex v, const BoostGraph&) const {
        if (v == goal_) throw FoundGoal{};
    }

private:
    Vertex goal_;
};

class Octile : public boost::astar_heuristic<BoostGraph, uint64_t> {
public:
    Octile(const GridGraph& g, Vertex goal) : g_(&g), goal_(goal) {}
    uint64_t operator()(Vertex v) const {
        const GridNode &a = g_->nodes()[v], &b = g_->nodes()[goal_];
        return GridCosts::Heuristic(b.x - a.x, b.y - a.y);
    }

private:
    const GridGraph* g_;
    Vertex goal_;
};

// One generated grid in both forms, with its pairs and the working arrays of both searches.
struct Case {
    GridGraph graph;
    BoostGraph boost;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    GridSearch ours;
    std::vector<uint32_t> path;
    std::vector<Vertex> predecessor;
    std::vector<uint64_t> distance, rank;
    std::vector<boost::default_color_type> color;
    uint64_t expanded = 0;

    Case(Kind kind, int n) {
        graph.center = Vector3(n * 0.5f, n * 0.5f, 0);
        graph.SetDimensions(n, n, 1.0f);
        const std::vector<char> cells =
            Generate(kind, n, static_cast<uint32_t>(n) * 31 + static_cast<uint32_t>(kind));
        for (GridNode& node : graph.nodes()) node.walkable = cells[node.index] == '.';
        graph.RecalculateConnections();
        boost = BoostGraph(graph.nodeCount());
        for (const GridNode& node : graph.nodes())
            for (int d = 0; d < 8; ++d)
                if (node.HasConnection(d)) {
                    const uint32_t to = static_cast<uint32_t>((node.y + GridDirections::dy[d]) * n + node.x +
                                                              GridDirections::dx[d]);
                    boost::add_edge(node.index, to,
                                    d >= 4 ? GridCosts::DiagonalCost : GridCosts::StraightCost, boost);
                }
        predecessor.resize(graph.nodeCount());
        distance.resize(graph.nodeCount());
        rank.resize(graph.nodeCount());
        color.resize(graph.nodeCount());
        std::mt19937 rng(static_cast<uint32_t>(n) + 7u * static_cast<uint32_t>(kind));
        std::vector<uint32_t> open;
        for (const GridNode& node : graph.nodes())
            if (node.walkable) open.push_back(node.index);
        std::uniform_int_distribution<size_t> pick(0, open.size() - 1);
        while (pairs.size() < 1000) pairs.push_back({open[pick(rng)], open[pick(rng)]});
    }

    // ~0 when there is no path.
    uint64_t Ours(size_t i) {
        const GridSearchResult r = ours.Find(graph, {pairs[i].first, pairs[i].second, ~0u, nullptr}, path);
        expanded += r.expanded;
        return r.status == GridSearchStatus::Found ? r.cost : ~0ull;
    }

    uint64_t Boost(size_t i) {
        const Vertex start = pairs[i].first, goal = pairs[i].second;
        try {
            boost::astar_search(boost, start, Octile(graph, goal),
                                boost::visitor(GoalVisitor(goal))
                                    .predecessor_map(boost::make_iterator_property_map(
                                        predecessor.begin(), boost::get(boost::vertex_index, boost)))
                                    .distance_map(boost::make_iterator_property_map(
                                        distance.begin(), boost::get(boost::vertex_index, boost)))
                                    .rank_map(boost::make_iterator_property_map(
                                        rank.begin(), boost::get(boost::vertex_index, boost)))
                                    .color_map(boost::make_iterator_property_map(
                                        color.begin(), boost::get(boost::vertex_index, boost)))
                                    .distance_inf(~0ull)
                                    .distance_zero(uint64_t{0}));
        } catch (const FoundGoal&) {
            return distance[goal];
        }
        return ~0ull;
    }
};

std::map<std::string, Case*>& Cases() {
    static std::map<std::string, Case*> cases;
    return cases;
}

std::string CaseName(Kind k, int n) {
    return Format("{0}/{1}", KindName(k), n);
}

void BM_Ours(benchmark::State& state, Case* c) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c->Ours(i));
        i = (i + 1) % c->pairs.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Boost(benchmark::State& state, Case* c) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c->Boost(i));
        i = (i + 1) % c->pairs.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// 200 agents with avoidance on a 128x128 rooms level, each walking to random points; one frame
// of the World (searches, steering, avoidance) per iteration.
void BM_Agents(benchmark::State& state) {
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
    std::vector<PathAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = SceneObject::Create("Agent");
        o->transform().SetPosition(g.nodes()[open[pick(rng)]].position);
        auto* agent = o->AddComponent<PathAgent>();
        agent->maxSpeed = 3.0f;
        agent->repathRate = 1.0f;
        o->AddComponent<AvoidanceAgent>()->radius = 0.3f;
        agents.push_back(agent);
    }
    const auto retarget = [&] {
        for (PathAgent* a : agents)
            if (!a->HasDestination() || a->reachedEndOfPath())
                a->destination = g.nodes()[open[pick(rng)]].position;
    };
    retarget();
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        retarget();
        world.Step(1.0f / 60.0f);
    }
    state.counters["agents"] = 200;
}
BENCHMARK(BM_Agents)->Unit(benchmark::kMicrosecond);

// Prints, after the usual table, our time against Boost's for each grid.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nBoost time / our time, per search (1,000 pairs each):\n");
        for (const auto& [name, ours] : times_) {
            if (name.rfind("Ours/", 0) != 0) continue;
            const auto boost = times_.find(Format("Boost/{0}", name.substr(5)));
            if (boost != times_.end() && ours > 0)
                std::printf("  %-12s ours %10.2f us  boost %10.2f us  ratio %6.2fx\n", name.substr(5).c_str(),
                            ours, boost->second, boost->second / ours);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::unique_ptr<Case>> owned;
    int mismatches = 0;
    for (int n : {256, 512}) {
        for (Kind k : {Kind::Random, Kind::Rooms, Kind::Maze}) {
            owned.push_back(std::make_unique<Case>(k, n));
            Case* c = owned.back().get();
            int found = 0;
            for (size_t i = 0; i < c->pairs.size(); ++i) {
                const uint64_t a = c->Ours(i), b = c->Boost(i);
                found += a != ~0ull;
                if (a != b && ++mismatches <= 10)
                    std::fprintf(stderr, "%s pair %zu: our cost %llu, Boost's %llu\n", CaseName(k, n).c_str(),
                                 i, static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
            }
            std::printf("%s: %d of %zu pairs connected, costs equal: %s, %.0f nodes expanded a search\n",
                        CaseName(k, n).c_str(), found, c->pairs.size(), mismatches ? "NO" : "yes",
                        static_cast<double>(c->expanded) / static_cast<double>(c->pairs.size()));
            Cases()[CaseName(k, n)] = c;
            benchmark::RegisterBenchmark(Format("Ours/{0}", CaseName(k, n)).c_str(), BM_Ours, c)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(Format("Boost/{0}", CaseName(k, n)).c_str(), BM_Boost, c)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    if (mismatches) {
        std::fprintf(stderr, "%d pairs differ in cost: the searches disagree, no timing\n", mismatches);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
