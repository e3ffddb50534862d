// The monsters of a wave at full size: 1,000 slimes from the game's template (behaviour trees, path
// agents with avoidance, bites, AI variables, status effects, animators) going for the hero and 100
// crossbow turrets on a 256 x 256 level with walls. The figure is one headless 1/60 s World::Step
// in steady state: its mean and 99th percentile and the heap allocations per step (aim: 2 ms at the
// 99th percentile). Then 200 monsters repathing when the hero moves: the cost of each of the frames
// after the move, as the path budget spreads the searches over them.
//
// Run from the repository root (or set GRAVIK_CONTENT_DIR): the templates come from the content.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "CountAllocations.h"
#include "Smoke.h"
#include "combat/Health.h"
#include "engine/app/FrameStats.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/path/Avoidance.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSide = 256;

void UseContent() {
    if (const char* dir = std::getenv("GRAVIK_CONTENT_DIR"))
        Content::SetRoot(dir);
    else
        Content::SetRoot("content");
    Content::Install();
    Log::SetHandler([](const LogEntry&) {});
}

// A wall box, in physics and on the path graph.
void Wall(GridGraph& graph, Vector2 at, Vector2 size) {
    SceneObject* wall = SceneObject::Create("Wall");
    wall->SetLayer(14);
    wall->transform().SetPosition({at.x, at.y, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize(size);
    for (int x = static_cast<int>(at.x - size.x / 2); x < static_cast<int>(at.x + size.x / 2 + 0.5f); ++x)
        for (int y = static_cast<int>(at.y - size.y / 2); y < static_cast<int>(at.y + size.y / 2 + 0.5f); ++y)
            if (GridNode* n = graph.GetNode(std::clamp(x, 0, kSide - 1), std::clamp(y, 0, kSide - 1)))
                n->walkable = false;
}

// A monster that never dies, so that the fight stays as big as it starts.
void Undying(SceneObject& monster) {
    if (Health* h = EntityManager::Get<Health>(monster)) {
        h->MaxHealth = Health::MaxHealthCapacity;
        h->HealTo(Health::MaxHealthCapacity);
    }
}

struct Level {
    World world;
    SceneObject* hero = nullptr;
    std::vector<SceneObject*> monsters;

    Level(int monsterCount, int turrets) {
        Physics2D::LoadLayerCollisions();
        SceneObject::Create("Level");
        GridGraph& graph = SceneObject::Create("Pathfinding")->AddComponent<PathSystem>()->AddGridGraph();
        graph.center = Vector3(kSide / 2.0f, kSide / 2.0f, 0);
        graph.SetDimensions(kSide, kSide, 1.0f);
        Rng rng(7);
        for (int i = 0; i < 120; ++i) {
            const bool across = rng.Range(0, 2) == 0;
            Wall(graph, {rng.Range(8.0f, kSide - 8.0f), rng.Range(8.0f, kSide - 8.0f)},
                 across ? Vector2(8, 1) : Vector2(1, 8));
        }
        graph.RecalculateConnections();
        AvoidanceSimulator::Current().RebuildGraphObstacles(graph);
        const auto* heroTemplate = Resources::Load<SceneObject>("Prefabs/Characters/HeroTemplate");
        const auto* slime = Resources::Load<SceneObject>("Prefabs/Monsters/SlimeTemplate");
        const auto* turret = Resources::Load<SceneObject>("Prefabs/Towers/CrossbowTurretTemplate");
        if (!heroTemplate || !slime || !turret) return;
        hero = Instantiate(*heroTemplate, Vector3(kSide / 2.0f + 0.5f, kSide / 2.0f + 0.5f, 0),
                           Quaternion::identity());
        hero->SetName("Hero");
        Undying(*hero);
        for (int i = 0; i < turrets; ++i) {
            const Vector3 at((i % 10) * 25.6f + 12.5f, (i / 10) * 25.6f + 12.5f, 0);
            Undying(*Instantiate(*turret, at, Quaternion::identity()));
            if (i % 9 == 8) world.Step(kFrame);
        }
        for (int i = 0; i < monsterCount; ++i) {
            Vector3 at(rng.Range(2.0f, kSide - 2.0f), rng.Range(2.0f, kSide - 2.0f), 0);
            if (const GridNode* n = graph.GetNode(at); n && !n->walkable) at.x += 1.5f;
            SceneObject* m = Instantiate(*slime, at, Quaternion::identity());
            Undying(*m);
            monsters.push_back(m);
            if (i % 50 == 49) world.Step(kFrame);
        }
    }
    bool Ready() const { return hero != nullptr && !monsters.empty(); }
};

void Measure(benchmark::State& state, Level& level, FrameStats& stats) {
    const auto start = std::chrono::steady_clock::now();
    level.world.Step(kFrame);
    stats.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.0);
    (void)state;
}

void BM_MonsterStep(benchmark::State& state) {
    UseContent();
    Level level(BenchSmoke() ? 50 : static_cast<int>(state.range(0)), BenchSmoke() ? 5 : 100);
    if (!level.Ready()) {
        state.SkipWithError("no templates: run from the repository root");
        return;
    }
    // The monsters have set off, found their paths and reached their crowds.
    for (int i = 0, warm = BenchSmoke() ? 30 : 600; i < warm; ++i) level.world.Step(kFrame);
    FrameStats stats;
    const int64_t before = bench::Allocations();
    for (auto _ : state) Measure(state, level, stats);
    const FrameStats::Summary step = stats.Summarize(FrameStats::Part::Frame);
    state.counters["mean_ms"] = step.mean;
    state.counters["p99_ms"] = step.p99;
    state.counters["allocs/step"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MonsterStep)
    ->ArgName("monsters")
    ->Arg(1000)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Iterations(BenchSmoke() ? 5 : 600); })
    ->Unit(benchmark::kMillisecond);

// 200 monsters on their way; the hero steps 6 units aside, every monster's next search heads for the
// new goal, and the frames after it carry the searches.
void BM_RepathOnHeroMove(benchmark::State& state) {
    UseContent();
    Level level(BenchSmoke() ? 20 : 200, 0);
    if (!level.Ready()) {
        state.SkipWithError("no templates: run from the repository root");
        return;
    }
    for (int i = 0, warm = BenchSmoke() ? 20 : 240; i < warm; ++i) level.world.Step(kFrame);
    FrameStats stats;
    float side = 6.0f;
    for (auto _ : state) {
        Vector3 at = level.hero->transform().position();
        level.hero->transform().SetPosition(Vector3(at.x + side, at.y, 0));
        side = -side;
        for (int frame = 0; frame < 30; ++frame) Measure(state, level, stats);
    }
    const FrameStats::Summary step = stats.Summarize(FrameStats::Part::Frame);
    state.counters["frame_mean_ms"] = step.mean;
    state.counters["frame_p99_ms"] = step.p99;
    state.counters["frame_worst_ms"] = step.worst;
}
BENCHMARK(BM_RepathOnHeroMove)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Iterations(BenchSmoke() ? 1 : 20); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
