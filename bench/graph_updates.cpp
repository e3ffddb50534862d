// Tag updates of a level's path graph and node lookups by position, as the hero's mover and the
// scene objects that tag the graph make them.
//
// BM_GateOverTowers: a 256x256 level with 100 tower-sized entities tagging their node as Tower on a
// 10x10 lattice, and a gate box over 20 of them (two lattice rows) set to Structure and taken off
// again: one pass is the gate's update, its notices (each tower under the box applies its tag again
// once per node the pass reaches) and the flush of every update it queued. Timed per pass (two per
// iteration: on and off).
// BM_NodeLookup: PathGraphUtility::GetNode over scattered positions; the "allocs" counter is the
// number of heap allocations per lookup (the aim is none).
#include <benchmark/benchmark.h>

#include <vector>

#include "CountAllocations.h"
#include "Smoke.h"
#include "ai/AStarTag.h"
#include "ai/GraphUpdateSceneEntity.h"
#include "ai/GraphUpdater.h"
#include "ai/PathGraphUtility.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;
using namespace Gravik;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

PathSystem& MakeLevel(int size) {
    PathSystem* paths = SceneObject::Create("Pathfinding")->AddComponent<PathSystem>();
    GridGraph& graph = paths->AddGridGraph();
    graph.center = Vector3(size / 2.0f + 0.5f, size / 2.0f + 0.5f, 0);
    graph.SetDimensions(size, size, 1.0f);
    return *paths;
}

void BM_GateOverTowers(benchmark::State& state) {
    World world;
    PathSystem& paths = MakeLevel(256);
    for (int i = 0; i < 100; ++i) {
        SceneObject* tower = SceneObject::Create("Tower");
        tower->transform().SetPosition(
            Vector3(static_cast<float>(20 + (i % 10) * 4), static_cast<float>(20 + (i / 10) * 4), 0));
        auto* entity = tower->AddComponent<GraphUpdateSceneEntity>();
        entity->AStarTag = AStarTag::Tower;
        entity->Size = Vector3(0.9f, 0.9f, 1);
    }
    world.Step(kFrame);
    world.Step(kFrame);
    paths.FlushGraphUpdates();
    // Lattice rows 0 and 1 (y 20 and 24), all ten columns (x 20 to 56).
    const Bounds gate(Vector3(38, 22, 0), Vector3(40, 6, 1));
    for (auto _ : state) {
        GraphUpdater::SetTag(gate, AStarTag::Structure, false);
        paths.FlushGraphUpdates();
        GraphUpdater::UnsetTag(gate);
        paths.FlushGraphUpdates();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["pass"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GateOverTowers)->Unit(benchmark::kMicrosecond);

void BM_NodeLookup(benchmark::State& state) {
    World world;
    MakeLevel(256);
    std::vector<Vector3> positions;
    for (int i = 0; i < 1024; ++i)
        positions.emplace_back(static_cast<float>((i * 37) % 256) + 0.5f * (i % 2),
                               static_cast<float>((i * 91) % 256), 0);
    size_t i = 0;
    const int64_t before = bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PathGraphUtility::GetNode(positions[i]));
        if (++i == positions.size()) i = 0;
    }
    state.counters["allocs"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NodeLookup);

}  // namespace

BENCHMARK_MAIN();
