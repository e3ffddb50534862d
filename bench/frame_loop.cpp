// The cost of one frame of World::Step as the number of behaviours and routines grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Ticker : public Behaviour {
public:
    void Update() override { ++ticks; }
    int64_t ticks = 0;
};

// Holds every routine of a run, so the frame cost is the scheduler's and not N empty Updates.
class RoutineHost : public Behaviour {};

int64_t resumes = 0;

Routine EveryFrame() {
    for (;;) {
        ++resumes;
        co_await NextFrame{};
    }
}

Routine Every(float seconds) {
    for (;;) {
        ++resumes;
        co_await Seconds{seconds};
    }
}

// A world with nothing in it: what every other figure here includes.
void BM_StepEmpty(benchmark::State& state) {
    World world;
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepEmpty);

// One object per behaviour, each with a trivial Update; Start has run before timing.
void BM_StepBehaviours(benchmark::State& state) {
    const auto n = state.range(0);
    World world;
    for (int64_t i = 0; i < n; ++i) SceneObject::Create("Ticker")->AddComponent<Ticker>();
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    auto* first = SceneObject::Find("Ticker")->GetComponent<Ticker>();
    if (first->ticks != static_cast<int64_t>(state.iterations()) + 1)
        state.SkipWithError("Update did not run");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StepBehaviours)->Arg(100)->Arg(1000)->Arg(10000);

// Every routine resumes every frame.
void BM_StepRoutinesNextFrame(benchmark::State& state) {
    const auto n = state.range(0);
    World world;
    auto* host = SceneObject::Create("Host")->AddComponent<RoutineHost>();
    for (int64_t i = 0; i < n; ++i) host->StartRoutine(EveryFrame());
    world.Step(kFrame);
    resumes = 0;
    for (auto _ : state) world.Step(kFrame);
    if (resumes != static_cast<int64_t>(state.iterations()) * n)
        state.SkipWithError("routines did not resume");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StepRoutinesNextFrame)->Arg(100)->Arg(1000)->Arg(10000);

// Waits spread over 0.1 s to 0.5 s, so most frames check a routine without resuming it and the
// resumes are spread over the frames as a game's would be.
void BM_StepRoutinesSeconds(benchmark::State& state) {
    const auto n = state.range(0);
    World world;
    auto* host = SceneObject::Create("Host")->AddComponent<RoutineHost>();
    for (int64_t i = 0; i < n; ++i)
        host->StartRoutine(Every(0.1f + 0.4f * static_cast<float>(i) / static_cast<float>(n)));
    world.Step(kFrame);
    resumes = 0;
    for (auto _ : state) world.Step(kFrame);
    if (world.routines().Count() != static_cast<size_t>(n)) state.SkipWithError("routines ended");
    state.counters["resumes/frame"] =
        static_cast<double>(resumes) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StepRoutinesSeconds)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
