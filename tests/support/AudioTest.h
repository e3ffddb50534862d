#pragma once
#include <vector>

#include "EngineTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"

// A world on the null output at 48 kHz, with what it plays kept for checking.
class AudioTest : public EngineTest {
protected:
    static constexpr int kRate = 48000;

    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioDevice::Open(engine::AudioBackend::Null, kRate);
        engine::AudioDevice::SetCapture(true);
        engine::SoundLibrary::Reset();
    }
    void TearDown() override {
        engine::SoundLibrary::Reset();
        EngineTest::TearDown();
        for (auto* clip : clips_) engine::Object::DestroyImmediate(clip);
        engine::AudioDevice::SetCapture(false);
    }

    // A clip of one constant value, so that any output frame tells whether it is playing.
    engine::AudioClip* ConstantClip(int frames, int frequency = kRate, float value = 0.5f) {
        auto* clip = engine::AudioClip::Create("constant", frames, 1, frequency);
        std::vector<float> data(static_cast<size_t>(frames), value);
        clip->SetData(data, 0);
        clips_.push_back(clip);
        return clip;
    }

    // Index of the first and one past the last output frame whose left channel is not silent.
    static std::pair<long, long> AudibleSpan(const std::vector<float>& stereo) {
        long first = -1, last = -1;
        for (size_t f = 0; f < stereo.size() / 2; ++f) {
            if (stereo[2 * f] != 0.0f) {
                if (first < 0) first = static_cast<long>(f);
                last = static_cast<long>(f) + 1;
            }
        }
        return {first, last};
    }

private:
    std::vector<engine::AudioClip*> clips_;
};
