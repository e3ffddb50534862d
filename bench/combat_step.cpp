// A fight at the size the game reaches: 100 crossbow turrets (the game's template) and 1,000
// monster healths on a 128 x 128 level with walls, each turret choosing a target every 0.2 s and
// firing at it. The figure is one headless 1/60 s World::Step in steady state: its mean and 99th
// percentile, and the heap allocations per step (aim: under 1 ms at the 99th percentile); the same
// level without turrets gives what the monsters' healths cost alone. Then the cost of one
// line-of-sight check on that level.
//
// Run from the repository root (or set GRAVIK_CONTENT_DIR): the turret comes from the content.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "CountAllocations.h"
#include "FightLevel.h"
#include "Smoke.h"
#include "ai/LineOfSightX.h"
#include "combat/Attack.h"
#include "combat/Health.h"
#include "engine/app/FrameStats.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"

using namespace engine;
using namespace Gravik;

namespace {

struct Fight {
    World world;
    std::vector<FireProjectile*> launchers;

    explicit Fight(int turrets) {
        Physics2D::LoadLayerCollisions();
        SceneObject::Create("Level");
        Walls();
        Rng rng(11);
        for (int i = 0; i < 1000; ++i)
            Monster({rng.Range(2.0f, kSide - 2.0f), rng.Range(2.0f, kSide - 2.0f)});
        const SceneObject* turret = Resources::Load<SceneObject>("Prefabs/Towers/CrossbowTurretTemplate");
        if (!turret) return;
        // Built one after another, as a player builds them, over a choice's 0.2 s: the turrets
        // choose in different frames.
        for (int i = 0; i < turrets; ++i) {
            const Vector3 at((i % 10) * 12.8f + 6.4f, (i / 10) * 12.8f + 6.4f, 0);
            SceneObject* copy = Instantiate(*turret, at, Quaternion::identity());
            launchers.push_back(copy->GetComponentInChildren<FireProjectile>());
            if (i % 9 == 8) world.Step(kFrame);
        }
    }
    bool Armed() const { return !launchers.empty() && launchers.front(); }
};

void BM_FightStep(benchmark::State& state) {
    UseContent();
    const int turrets = static_cast<int>(state.range(0));
    Fight fight(turrets);
    if (turrets > 0 && !fight.Armed()) {
        state.SkipWithError("no turret template: run from the repository root");
        return;
    }
    // Every attack has chosen, and arrows fly and land in steady numbers.
    for (int i = 0, warm = BenchSmoke() ? 50 : 180; i < warm; ++i) fight.world.Step(kFrame);
    // Monsters inside the turrets' rings when the measured steps begin: what the choices weigh.
    int inRings = 0;
    for (Attack* a : EntityManager::GetAll<Attack>()) inRings += static_cast<int>(a->Targets().size());
    FrameStats stats;
    int inFlight = 0;
    const int64_t before = bench::Allocations();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        fight.world.Step(kFrame);
        stats.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.0);
    }
    const double steps = static_cast<double>(state.iterations());
    for (const FireProjectile* f : fight.launchers) inFlight += f->NumProjectiles();
    const FrameStats::Summary step = stats.Summarize(FrameStats::Part::Frame);
    state.counters["mean_ms"] = step.mean;
    state.counters["p99_ms"] = step.p99;
    state.counters["allocs/step"] = static_cast<double>(bench::Allocations() - before) / steps;
    state.counters["arrows_in_flight"] = inFlight;
    state.counters["monsters_in_rings"] = inRings;
    if (turrets > 0 && inFlight == 0) state.SkipWithError("no arrows in flight: the turrets do not fire");
}
// Without turrets: the 1,000 monster healths alone, what the fight adds to.
BENCHMARK(BM_FightStep)
    ->ArgName("turrets")
    ->Arg(100)
    ->Arg(0)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Iterations(BenchSmoke() ? 10 : 1200); })
    ->Unit(benchmark::kMillisecond);

// One check between two points 2 to 12 units apart on the fight's level, against a monster as
// the target: full sight asked, with and without pivoting.
void BM_LineOfSight(benchmark::State& state) {
    UseContent();
    World world;
    Physics2D::LoadLayerCollisions();
    Walls();
    Rng rng(3);
    std::vector<std::pair<Vector3, SceneObject*>> pairs;
    for (int i = 0; i < 256; ++i) {
        const Vector2 from(rng.Range(4.0f, kSide - 16.0f), rng.Range(4.0f, kSide - 16.0f));
        const Vector2 to = from + Vector2(rng.Range(2.0f, 10.0f), rng.Range(-2.0f, 8.0f));
        SceneObject* target = SceneObject::Create("Target");
        target->SetLayer(13);
        target->transform().SetPosition({to.x, to.y, 0});
        target->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        pairs.emplace_back(Vector3(from.x, from.y, 0), target);
    }
    world.Step(kFrame);
    const bool pivot = state.range(0) != 0;
    size_t i = 0, seen = 0;
    for (auto _ : state) {
        const auto& [from, target] = pairs[i];
        seen += LineOfSightX::HasLineOfSight(from, target->transform(), 13, 0.5f, true, pivot);
        if (++i == pairs.size()) i = 0;
    }
    state.counters["seen_share"] = static_cast<double>(seen) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LineOfSight)->ArgName("pivot")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
