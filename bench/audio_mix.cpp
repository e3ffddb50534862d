// The cost of the sound output: one device buffer (1024 stereo frames at 48 kHz, about 21 ms of
// sound) with N sources playing, mixed as a device mixes it and moved on as the null back end
// does when no one keeps what it plays; one audio update of the frame with N sources; and one
// play of a sound group through the sound library, with its sound's end.
#include <benchmark/benchmark.h>

#include <vector>

#include "CountAllocations.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Playing {
    explicit Playing(int count) {
        AudioDevice::Open(AudioBackend::Null);
        clip = AudioClip::Create("tone", 44100, 1, 44100);  // another rate than the output's
        std::vector<float> data(44100, 0.25f);
        clip->SetData(data, 0);
        for (int i = 0; i < count; ++i) {
            auto* source = SceneObject::Create("source")->AddComponent<AudioSource>();
            source->clip = Handle<AudioClip>(clip);
            source->loop = true;
            source->pitch = 1.0f + 0.01f * (i % 7);
            source->spatialBlend = 1.0f;
            source->Play();
        }
    }
    ~Playing() { Object::DestroyImmediate(clip); }
    World world;
    AudioClip* clip;
};

void BM_MixDeviceBuffer(benchmark::State& state) {
    Playing playing(static_cast<int>(state.range(0)));
    std::vector<float> buffer(2 * 1024);
    for (auto _ : state) {
        detail::AudioOutput::Get().Render(buffer.data(), 1024);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(1)->Arg(16)->Arg(64);

void BM_AdvanceUnheard(benchmark::State& state) {
    Playing playing(static_cast<int>(state.range(0)));
    for (auto _ : state) AudioDevice::AdvanceFrames(1024);
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_AdvanceUnheard)->Arg(1)->Arg(16)->Arg(64)->Arg(1024);

void BM_AudioUpdate(benchmark::State& state) {
    // No frame has run, so the null output plays nothing here: this is the settings pass alone.
    Playing playing(static_cast<int>(state.range(0)));
    for (auto _ : state) AudioSystem::Update();
}
BENCHMARK(BM_AudioUpdate)->Arg(16)->Arg(256);

// A positioned play of a two-variation group, as a hit plays, and every 32 plays two seconds of
// output and the audio update, which end them: in steady state each play takes a sound that
// ended before.
void BM_PlayAt(benchmark::State& state) {
    Playing playing(0);
    SoundLibrary::Reset();
    SoundGroup group;
    group.name = "BenchHit";
    for (const char* name : {"BenchHit1", "BenchHit2"}) {
        SoundVariation v;
        v.name = name;
        v.clipPath = "Audio/Sfx/UIClick";
        v.pitchMin = 0.9f;
        v.pitchMax = 1.1f;
        group.variations.push_back(v);
    }
    SoundLibrary::AddGroup(group);
    Vector3 at(3, 4, 0);
    int plays = 0;
    const int64_t allocationsBefore = bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SoundLibrary::PlayAt("BenchHit", at));
        if (++plays % 32 == 0) {
            AudioDevice::AdvanceFrames(2 * AudioDevice::outputSampleRate());
            AudioSystem::Update();
        }
    }
    state.counters["allocs/play"] = static_cast<double>(bench::Allocations() - allocationsBefore) /
                                    static_cast<double>(state.iterations());
    SoundLibrary::Reset();
}
BENCHMARK(BM_PlayAt);

}  // namespace

BENCHMARK_MAIN();
