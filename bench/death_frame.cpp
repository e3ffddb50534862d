// 200 monsters (the content's slime template: health, hit feedback, loot table, death with blood
// that stays on the floor) dying in one frame on an open 128 x 128 level, as a bomb or a wave's end
// kills them. The figures are the cost of the frame in which they die (every death switches its
// parts off, plays its blood, leaves a corpse and sets its entity's destruction), and of the frame
// 0.2 s later in which all 200 throw their scrap onto free spots; each measured on a fresh level.
//
// Run from the repository root (or set GRAVIK_CONTENT_DIR): the monster comes from the content.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "CountAllocations.h"
#include "Smoke.h"
#include "combat/Health.h"
#include "core/objects/ContainerManager.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSide = 128;
constexpr int kMonsters = 200;

void UseContent() {
    if (const char* dir = std::getenv("GRAVIK_CONTENT_DIR"))
        Content::SetRoot(dir);
    else
        Content::SetRoot("content");
    Content::Install();
    InstallSpriteLoaders();
    Log::SetHandler([](const LogEntry&) {});
}

double Millis(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

int Children(ContainerType container) {
    const Transform* parent = ContainerManager::TryGet(container);
    return parent ? parent->childCount() : 0;
}

struct Level {
    World world;
    std::vector<Health*> monsters;

    Level() {
        Physics2D::LoadLayerCollisions();
        SceneObject::Create("Level");
        const SceneObject* slime = Resources::Load<SceneObject>("Prefabs/Monsters/SlimeTemplate");
        if (!slime) return;
        // Four units apart, so that each finds free spots for its scrap.
        for (int i = 0; i < kMonsters; ++i) {
            const Vector3 at((i % 20) * 6.0f + 6.0f, (i / 20) * 12.0f + 6.0f, 0);
            SceneObject* copy = Instantiate(*slime, at, Quaternion::identity(),
                                            ContainerManager::TryGet(ContainerType::Monsters));
            monsters.push_back(EntityManager::Get<Health>(*copy));
        }
        for (int i = 0; i < 3; ++i) world.Step(kFrame);
    }
};

void BM_DeathFrame(benchmark::State& state) {
    UseContent();
    double deathMs = 0, dropMs = 0;
    int corpses = 0, loot = 0;
    int64_t deathAllocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>();
        if (level->monsters.size() != kMonsters || !level->monsters.front()) {
            state.SkipWithError("no slime template: run from the repository root");
            return;
        }
        state.ResumeTiming();
        const int64_t before = bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        for (Health* h : level->monsters) h->Kill();
        level->world.Step(kFrame);  // the deaths are played in the frame's update
        deathMs += Millis(start);
        deathAllocs += bench::Allocations() - before;
        state.PauseTiming();
        // The drops come DropDelay later, all in one frame: the slowest frame of the next 0.3 s.
        double slowest = 0;
        for (int i = 0; i < 18; ++i) {
            const auto step = std::chrono::steady_clock::now();
            level->world.Step(kFrame);
            slowest = std::max(slowest, Millis(step));
        }
        dropMs += slowest;
        corpses += Children(ContainerType::Corpses);
        loot += Children(ContainerType::Loot);
        level.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["death_frame_ms"] = deathMs / n;
    state.counters["drop_frame_ms"] = dropMs / n;
    state.counters["allocs/death_frame"] = static_cast<double>(deathAllocs) / n;
    state.counters["corpses"] = corpses / n;
    state.counters["loot"] = loot / n;
    if (corpses == 0) state.SkipWithError("no corpses were left");
}
BENCHMARK(BM_DeathFrame)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Iterations(BenchSmoke() ? 1 : 20); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
