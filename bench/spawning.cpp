// Spawning at the sizes a level reaches. First, a level whose spawn pool makes 600 monsters (the
// game's slime template) as it starts: the time of the start-up step (aim: under 200 ms). Then 40
// spawners releasing monsters every half second while the oldest are killed so that 300 stay
// alive, and the dead go back to the pool 3 s later: one headless 1/60 s World::Step in steady
// state, its mean and 99th percentile, and the heap allocations per spawn (aim: none). The
// steady-state monsters are small ones made in code (an entity, a kinematic body, a trigger and a
// health), without the death that destroys an unpooled monster. The same level without spawners
// gives what a step costs without them.
//
// Run from the repository root (or set GRAVIK_CONTENT_DIR): the slime template and data come from
// the content.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchContent.h"
#include "CountAllocations.h"
#include "Smoke.h"
#include "combat/CharacterData.h"
#include "combat/Health.h"
#include "core/collections/RingQueue.h"
#include "engine/app/FrameStats.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"
#include "spawning/SpawnPooler.h"
#include "spawning/SpawnWaveData.h"
#include "spawning/SpawnerKinds.h"

using namespace engine;
using namespace Gravik;

namespace {

SpawnPooler* Pool(CombatCharacterType type, int size) {
    SceneObject* o = SceneObject::Create("SpawnPooler");
    o->SetActive(false);
    auto* pool = o->AddComponent<SpawnPooler>();
    pool->KeepPoolSizes = true;
    pool->PoolSizes[type] = size;
    o->SetActive(true);
    return pool;
}

void BM_PoolAtStart(benchmark::State& state) {
    UseContent();
    const int size = BenchSmoke() ? 20 : static_cast<int>(state.range(0));
    for (auto _ : state) {
        World world;
        Physics2D::LoadLayerCollisions();
        SceneObject::Create("Level");
        SpawnPooler* pool = Pool(CombatCharacterType::Slime, size);
        const auto start = std::chrono::steady_clock::now();
        world.Step(kFrame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (pool->PoolCount(CombatCharacterType::Slime) != size) {
            state.SkipWithError("the pool did not fill: run from the repository root");
            return;
        }
    }
}
BENCHMARK(BM_PoolAtStart)
    ->ArgName("monsters")
    ->Arg(600)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A small monster of the slime's type, as the steady state lends them.
SceneObject* SmallSlimeTemplate() {
    SceneObject* o = SceneObject::Create("SlimeTemplate");
    o->SetActive(false);
    o->AddComponent<Entity>();
    o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(0.4f);
    o->AddComponent<Health>()->MaxHealth = 5;
    return o;
}

struct Waves {
    World world;
    // The program's own list keeps its room too, so that what is counted is the game's.
    RingQueue<Handle<Health>> live;
    int64_t spawned = 0;

    Waves(int spawners, int poolSize) {
        Physics2D::LoadLayerCollisions();
        SceneObject::Create("Level");
        CombatCharacterData* data = CombatCharacterUtility::Instance().GetData(CombatCharacterType::Slime);
        if (!data) return;
        SceneObject* monsterTemplate = SmallSlimeTemplate();
        data->Template = monsterTemplate;
        Pool(CombatCharacterType::Slime, poolSize);
        for (int i = 0; i < spawners; ++i) {
            SceneObject* o = SceneObject::Create("Spawner");
            o->SetActive(false);
            o->transform().SetPosition(
                {static_cast<float>(i % 8) * 6.0f, static_cast<float>(i / 8) * 6.0f, 0});
            auto* spawner = o->AddComponent<LocationSpawner>();
            auto wave = std::make_shared<SpawnWaveData>();
            wave->Amount = IntRange(2000, 2000);  // 1,000 s of spawns
            wave->Delay = FloatRange(0.5f, 0.5f);
            wave->StartDelay = FloatRange(0.0125f * static_cast<float>(i), 0.0125f * static_cast<float>(i));
            wave->Spawns = {CombatCharacterType::Slime};
            wave->SpawnTemplates = {monsterTemplate};
            spawner->SpawnWaves = {wave};
            spawner->SpawnOnStart = true;
            spawner->Offset = FloatRange(0, 2);
            spawner->MonsterSpawned.Add([this](int32_t, int32_t id) {
                ++spawned;
                if (SceneObject* m = EntityManager::Get(id)) live.push_back(m->GetComponent<Health>());
            });
            o->SetActive(true);
        }
    }

    // Kills the oldest until `keep` are alive, then steps.
    void Step(size_t keep) {
        while (live.size() > keep) {
            if (Health* h = live.front().get()) h->Kill();
            live.pop_front();
        }
        world.Step(kFrame);
    }
};

void BM_WaveSteadyState(benchmark::State& state) {
    UseContent();
    const int spawners = static_cast<int>(state.range(0));
    const size_t keep = BenchSmoke() ? 30 : 300;
    Waves waves(spawners, 600);
    if (waves.spawned == 0 && !CombatCharacterUtility::Instance().GetData(CombatCharacterType::Slime)) {
        state.SkipWithError("no slime data: run from the repository root");
        return;
    }
    // Past the first returns (3 s after the first kills): lends, kills and returns in steady numbers.
    for (int i = 0, warm = BenchSmoke() ? 60 : 600; i < warm; ++i) waves.Step(keep);
    FrameStats stats;
    const int64_t before = bench::Allocations();
    const int64_t spawnedBefore = waves.spawned;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        waves.Step(keep);
        stats.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.0);
    }
    const FrameStats::Summary step = stats.Summarize(FrameStats::Part::Frame);
    const double spawns = static_cast<double>(waves.spawned - spawnedBefore);
    state.counters["mean_ms"] = step.mean;
    state.counters["p99_ms"] = step.p99;
    state.counters["spawns/step"] = spawns / static_cast<double>(state.iterations());
    state.counters["allocs/spawn"] =
        spawns > 0 ? static_cast<double>(bench::Allocations() - before) / spawns : 0.0;
    state.counters["allocs/step"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["live"] = static_cast<double>(waves.live.size());
    if (spawners > 0 && spawns == 0) state.SkipWithError("nothing spawned in steady state");
}
BENCHMARK(BM_WaveSteadyState)
    ->ArgName("spawners")
    ->Arg(40)
    ->Arg(0)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Iterations(BenchSmoke() ? 10 : 1200); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
