// The state hash of a scene of 1,000 objects of several components each (the aim: under 2 ms per
// hash), the dump of the same scene, and what recording input costs a frame: the allocations per
// input poll with and without a recorder (the aim: none more with one).
//
// Run from the repository root (or set GRAVIK_CONTENT_DIR): the input project is the game's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CountAllocations.h"
#include "combat/Health.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/io/PersistentData.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/StateHash.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// A gameplay component of the usual kind: numbers, a vector, a text, references.
class Walker : public Behaviour {
public:
    Vector2 velocity{1.5f, -0.25f};
    float speed = 3.0f;
    int32_t step = 0;
    std::string mode = "Patrol";
    std::vector<Vector2Int> route{{1, 2}, {3, 4}, {5, 6}};
    Handle<SceneObject> target;
    Handle<Behaviour> leader;
};

}  // namespace

GRAVIK_REFLECT(Walker, "Bench.Walker") {
    type.Base<Behaviour>()
        .Field("velocity", &Walker::velocity)
        .Field("speed", &Walker::speed)
        .Field("step", &Walker::step)
        .Field("mode", &Walker::mode)
        .Field("route", &Walker::route)
        .Field("target", &Walker::target)
        .Field("leader", &Walker::leader);
}

namespace {

// 100 groups of ten: each object a sprite, a walker and a health, following the group's first.
void BuildScene() {
    for (int g = 0; g < 100; ++g) {
        SceneObject* group = SceneObject::Create("Group");
        Walker* first = nullptr;
        for (int i = 0; i < 10; ++i) {
            SceneObject* o =
                SceneObject::Create(i == 0 ? "Leader" : "Member", i == 0 ? nullptr : &group->transform());
            o->transform().SetLocalPosition({float(g), float(i) * 0.5f, 0});
            o->AddComponent<SpriteRenderer>();
            auto* walker = o->AddComponent<Walker>();
            o->AddComponent<Gravik::Health>()->MaxHealth = 10 + i;
            if (!first) {
                first = walker;
                o->transform().SetParent(&group->transform());
            }
            walker->target = group;
            walker->leader = first;
        }
    }
}

void BM_StateHash(benchmark::State& state) {
    Log::SetHandler([](const LogEntry&) {});
    World world;
    BuildScene();
    world.Step(1.0f / 60.0f);
    uint64_t hash = 0;
    for (auto _ : state) {
        hash = StateHash::Compute(world);
        benchmark::DoNotOptimize(hash);
    }
    state.counters["objects"] = 1100;  // 100 groups of ten
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMillisecond);

void BM_StateDump(benchmark::State& state) {
    Log::SetHandler([](const LogEntry&) {});
    World world;
    BuildScene();
    world.Step(1.0f / 60.0f);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string dump = StateHash::Dump(world);
        bytes = dump.size();
        benchmark::DoNotOptimize(dump.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StateDump)->Unit(benchmark::kMillisecond);

// One input poll a frame, with a key going down or up and the mouse moving in each (the busiest a
// player's hands get), without (0) and with (1) a recorder. The allocations per frame are those of
// the poll itself; recording must add none.
void BM_InputPollAllocations(benchmark::State& state) {
    Log::SetHandler([](const LogEntry&) {});
    const auto folder = std::filesystem::temp_directory_path() / "gravik-bench-recording";
    std::filesystem::create_directories(folder);
    PersistentData::SetFolder(folder);
    Content::Install();
    InputSystem::Reset();
    InputSystem::Start();
    std::unique_ptr<InputRecorder> recorder;
    if (state.range(0)) {
        auto opened = InputRecorder::Open(folder / "bench.input");
        if (!opened) {
            state.SkipWithError(opened.Error().c_str());
            return;
        }
        recorder = std::move(opened).Value();
        InputSystem::SetRecorder(recorder.get());
    }
    int frame = 0;
    auto poll = [&frame] {
        ++frame;
        InputSystem::Queue(InputEvent::Key(static_cast<int>(KeyCode::A), frame % 2 == 0));
        InputSystem::Queue(InputEvent::MouseMove({float(frame % 1280), 360.5f}));
        InputSystem::Poll(frame / 60.0, frame);
    };
    for (int i = 0; i < 600; ++i) poll();  // past the first frames' growth
    const int64_t before = bench::Allocations();
    for (auto _ : state) poll();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    InputSystem::SetRecorder(nullptr);
    recorder.reset();
    InputSystem::Reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_InputPollAllocations)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
