// Per-call costs of the entity registry: lookups by id (with and without the base-type walk), a
// miss, registering and unregistering, and a scan of every registration of one type.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace {

// Registers and unregisters itself as gameplay components do, so each run leaves the process-wide
// registry as it found it.
class Vitals : public Behaviour {
public:
    void Awake() override { EntityManager::Register(this); }
    void OnDestroy() override { EntityManager::Unregister(this); }
};
class HeroVitals : public Vitals {};

}  // namespace

GRAVIK_REFLECT(Vitals, "Bench.Vitals") {
    type.Base<Behaviour>();
}
GRAVIK_REFLECT(HeroVitals, "Bench.HeroVitals") {
    type.Base<Vitals>();
}

namespace {

// Entities, each with one Vitals registered under its id, as a level full of monsters has them.
std::vector<int32_t> MakeEntities(int count) {
    std::vector<int32_t> ids;
    for (int i = 0; i < count; ++i) {
        SceneObject* root = SceneObject::Create("Monster");
        root->AddComponent<Entity>();
        root->AddComponent<Vitals>();
        ids.push_back(root->InstanceId());
    }
    return ids;
}

template <typename T>
void BM_GetById(benchmark::State& state) {
    World world;
    const std::vector<int32_t> ids = MakeEntities(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EntityManager::Get<T>(ids[i]));
        if (++i == ids.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
// Vitals: the key of the asked type; HeroVitals: one step of the base-type walk first.
BENCHMARK(BM_GetById<Vitals>)->Arg(1000);
BENCHMARK(BM_GetById<HeroVitals>)->Arg(1000);

void BM_GetMiss(benchmark::State& state) {
    World world;
    MakeEntities(1000);
    for (auto _ : state) benchmark::DoNotOptimize(EntityManager::Get<Vitals>(-12345));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetMiss);

void BM_RegisterUnregister(benchmark::State& state) {
    World world;
    MakeEntities(1000);
    SceneObject* extra = SceneObject::Create("Extra");
    extra->AddComponent<Entity>();
    Vitals* vitals = extra->AddComponent<Vitals>();
    for (auto _ : state) {
        EntityManager::Register(vitals);
        EntityManager::Unregister(vitals);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegisterUnregister);

void BM_GetAll(benchmark::State& state) {
    World world;
    MakeEntities(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EntityManager::GetAll<Vitals>());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetAll)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
