// A headless run of Level1.1Scene as `gravik --headless --frames N --scene Level1.1Scene` makes
// it, in this process: booting, loading the level and N frames. Drawing every frame (/1, what
// headless runs did before) against drawing only what a screenshot needs (/0, none here); the
// aim is at most a tenth of the CPU time a frame. The 1-frame run is the boot and load, which the
// 600-frame figures include.
//
// Run from the repository root (or set GRAVIK_CONTENT_DIR), with SDL_VIDEODRIVER=offscreen and
// SDL_AUDIODRIVER=dummy where there is no display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "Smoke.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"

namespace {

void BM_HeadlessLevelRun(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetHandler([](const engine::LogEntry&) {});
    const auto data = std::filesystem::temp_directory_path() / "gravik-bench-headless";
    const int frames = static_cast<int>(state.range(0));
    engine::RunOptions options;
    options.headless = true;
    options.frames = frames;
    options.seed = 1;
    options.scene = "Level1.1Scene";
    options.dataDir = data.string();
    options.drawEveryFrame = state.range(1) != 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        if (engine::Run(options) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    std::filesystem::remove_all(data);
    // CPU seconds per frame of the run, boot and load included.
    state.counters["per_frame"] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessLevelRun)
    ->ArgNames({"frames", "draw_every_frame"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        if (BenchSmoke())
            b->Args({1, 1})->Args({1, 0});
        else
            b->Args({600, 1})->Args({600, 0})->Args({1, 0});
    })
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
