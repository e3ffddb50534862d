// The arsenal at the game's size: 100 towers of four weapons (fans of pellets, chained axes,
// chained lightning and lasers, 25 of each, the game's templates) against 1,000 monster healths
// on the fights' 128 x 128 level. The figure is one headless 1/60 s World::Step in steady state:
// its mean and 99th percentile, and the heap allocations per step (aim: the project's 2 ms at the
// 99th percentile). Then the sort of one shot's 20 projectile modifiers.
//
// Run from the repository root (or set GRAVIK_CONTENT_DIR): the towers come from the content.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CountAllocations.h"
#include "FightLevel.h"
#include "Smoke.h"
#include "engine/app/FrameStats.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "towers/FireProjectile.h"
#include "towers/ProjectileModifiers.h"

namespace {

const char* const kKinds[] = {"ScattershotTurret", "AxeTurret", "TeslaTurret", "SolarisTurret"};

struct Arsenal {
    World world;
    std::vector<FireProjectile*> launchers;

    Arsenal() {
        Physics2D::LoadLayerCollisions();
        SceneObject::Create("Level");
        Walls();
        Rng rng(11);
        for (int i = 0; i < 1000; ++i)
            Monster({rng.Range(2.0f, kSide - 2.0f), rng.Range(2.0f, kSide - 2.0f)});
        for (int i = 0; i < 100; ++i) {
            const std::string path = std::string("Prefabs/Towers/") + kKinds[i % 4] + "Template";
            const SceneObject* tower = Resources::Load<SceneObject>(path);
            if (!tower) return;
            const Vector3 at((i % 10) * 12.8f + 6.4f, (i / 10) * 12.8f + 6.4f, 0);
            SceneObject* copy = Instantiate(*tower, at, Quaternion::identity());
            launchers.push_back(copy->GetComponentInChildren<FireProjectile>());
            if (i % 9 == 8) world.Step(kFrame);
        }
    }
};

void BM_ArsenalStep(benchmark::State& state) {
    UseContent();
    Arsenal arsenal;
    if (arsenal.launchers.size() != 100) {
        state.SkipWithError("no tower templates: run from the repository root");
        return;
    }
    for (int i = 0, warm = BenchSmoke() ? 50 : 240; i < warm; ++i) arsenal.world.Step(kFrame);
    FrameStats stats;
    const int64_t before = bench::Allocations();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        arsenal.world.Step(kFrame);
        stats.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.0);
    }
    int live = 0;
    for (const FireProjectile* f : arsenal.launchers) live += f->NumProjectiles();
    const FrameStats::Summary step = stats.Summarize(FrameStats::Part::Frame);
    state.counters["mean_ms"] = step.mean;
    state.counters["p99_ms"] = step.p99;
    state.counters["allocs/step"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["shots_live"] = live;
}
BENCHMARK(BM_ArsenalStep)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Iterations(BenchSmoke() ? 10 : 1200); })
    ->Unit(benchmark::kMillisecond);

// One shot's 20 modifiers of mixed priorities, in the order upgrades added them, sorted afresh.
void BM_SortTwentyModifiers(benchmark::State& state) {
    using namespace Gravik::ProjectileModifiers;
    std::vector<std::unique_ptr<IProjectileModifier>> owned;
    for (int i = 0; i < 20; ++i) {
        switch (i % 5) {
            case 0:
                owned.push_back(std::make_unique<SpeedMod>());
                break;
            case 1:
                owned.push_back(std::make_unique<RangeMod>());
                break;
            case 2:
                owned.push_back(std::make_unique<PiercingMod>());
                break;
            case 3:
                owned.push_back(std::make_unique<EffectMod>());
                break;
            default:
                owned.push_back(std::make_unique<SpreadMod>());
                break;
        }
    }
    std::vector<IProjectileModifier*> added;
    for (auto& m : owned) added.push_back(m.get());
    std::vector<IProjectileModifier*> list;
    for (auto _ : state) {
        list = added;
        FireProjectile::SortProjectileModifiersByPriority(list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_SortTwentyModifiers)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
