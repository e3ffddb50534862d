#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

// One playing sound inside the output. Sources own a voice by id and change it only through the
// output, under its lock: the device mixes on its own thread.
struct Voice {
    static constexpr int64_t Never = std::numeric_limits<int64_t>::max();

    std::shared_ptr<const ClipSamples> clip;
    float gain = 1.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;      // started or waiting for its start frame
    int64_t startFrame = 0;    // output frame of the first sample
    int64_t endFrame = Never;  // output frame from which it is silent and stopped
    double position = 0.0;     // in clip frames
    bool used = false;
};

struct VoiceState {
    bool playing = false;
    bool started = false;  // past its start frame
    double position = 0.0;
};

// Adds `step` to `position` up to `count` times, each addition rounded as `position += step`
// rounds, and stops after the first that reaches `limit`; gives the number made. Far fewer than
// `count` are done one by one: within one power-of-two range every double is a multiple of the
// same unit, so once two additions have landed inside it each further one adds the same amount.
int64_t StepPosition(double& position, double step, double limit, int64_t count);

class AudioOutput {
public:
    static AudioOutput& Get();

    uint32_t Create();
    void Release(uint32_t id);
    // Ids are the voice's slot + 1; 0 is none.
    void SetClip(uint32_t id, std::shared_ptr<const ClipSamples> clip);
    void SetParams(uint32_t id, float gain, float pan, float pitch, bool loop);
    // Both under one lock (a source's settings, every frame); the clip is copied only when it
    // changes.
    void SetClipAndParams(uint32_t id, const std::shared_ptr<const ClipSamples>& clip, float gain, float pan,
                          float pitch, bool loop);
    // Starts at the output frame (now or earlier: at the next frame mixed).
    void Start(uint32_t id, int64_t frame);
    void SetStart(uint32_t id, int64_t frame);
    void SetEnd(uint32_t id, int64_t frame);
    void Stop(uint32_t id);
    void SetPosition(uint32_t id, double clipFrames);
    VoiceState State(uint32_t id);
    void StopAll();

    // Mixes `frames` stereo frames into `out` (overwriting it) and moves the clock. A voice no one
    // hears (gain 0) is moved on without its samples being read.
    void Render(float* out, int64_t frames);
    // Moves the clock and every voice on by `frames` as Render would, reading no samples: voices
    // end, loop and stop on the same frames, at the same positions (the null back end when nothing
    // keeps its output).
    void Advance(int64_t frames);
    int64_t clock();
    int rate() const { return rate_; }
    // Keeps the clock's time in seconds across a change of rate.
    void SetRate(int rate);

    std::mutex mutex;

private:
    Voice* Find(uint32_t id);
    void MixVoice(Voice& v, float* out, int64_t frames);
    void AdvanceVoice(Voice& v, int64_t frames);

    std::vector<Voice> voices_;
    std::vector<uint32_t> free_;
    int64_t clock_ = 0;
    int rate_ = 48000;
};

}  // namespace engine::detail
