// The cost of mixing: one device buffer (1024 stereo frames at 48 kHz, about 21 ms of sound)
// with N sources playing, and one audio update of the frame with N sources.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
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
    for (auto _ : state) AudioDevice::AdvanceFrames(1024);
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(1)->Arg(16)->Arg(64);

void BM_AudioUpdate(benchmark::State& state) {
    // No frame has run, so the null output plays nothing here: this is the settings pass alone.
    Playing playing(static_cast<int>(state.range(0)));
    for (auto _ : state) AudioSystem::Update();
}
BENCHMARK(BM_AudioUpdate)->Arg(16)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
