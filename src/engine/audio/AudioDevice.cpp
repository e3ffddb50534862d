/*
 * Connects the shared AudioOutput mixer to a clock, either SDL's audio callback or explicit calls
 * to Advance. Open closes whatever was running, then tries the device and falls back to the null
 * back end. On a device, MixCallback pulls frames as SDL needs them; on the null back end, Advance
 * turns seconds into whole frames and AdvanceFrames plays them, keeping the mix only while capture
 * is on.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <utility>

#include "engine/audio/AudioOutput.h"
#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct DeviceState {
    AudioBackend backend = AudioBackend::Null;
    double carry = 0.0;  // part of a frame not yet played by Advance
    bool capture = false;
    std::vector<float> captured;
    std::vector<float> scratch;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// SDL calls this on its audio thread. A stereo float frame is 8 bytes, so a request for 8192 bytes
// renders 1024 frames.
void MixCallback(void*, Uint8* stream, int bytes) {
    detail::AudioOutput::Get().Render(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(2 * sizeof(float)));
}

bool OpenDevice(int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Format("AUDIO: no sound output ({0}); playing silently", SDL_GetError()));
        return false;
    }
    // Float stereo exactly, whatever the hardware takes: SDL converts behind it.
    if (Mix_OpenAudioDevice(sampleRate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warning(Format("AUDIO: the sound output did not open ({0}); playing silently", Mix_GetError()));
        // Balances the SDL_InitSubSystem above, since SDL counts these calls.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = sampleRate;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Set before the hook goes in, so the first callback already renders at the rate the mixer
    // reports.
    detail::AudioOutput::Get().SetRate(rate);
    Mix_HookMusic(&MixCallback, nullptr);
    return true;
}

}  // namespace

AudioBackend AudioDevice::Open(AudioBackend wanted, int sampleRate) {
    Close();
    auto& output = detail::AudioOutput::Get();
    if (wanted == AudioBackend::Device && OpenDevice(sampleRate)) {
        State().backend = AudioBackend::Device;
    } else {
        // After a failed device the requested rate is kept, so the clock counts at the rate the
        // caller asked for.
        output.SetRate(sampleRate > 0 ? sampleRate : DefaultSampleRate);
        State().backend = AudioBackend::Null;
    }
    return State().backend;
}

void AudioDevice::Close() {
    auto& s = State();
    if (s.backend == AudioBackend::Device) {
        // Unhooked before the device closes, so no callback is left rendering while it shuts down.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.backend = AudioBackend::Null;
    s.carry = 0.0;
    detail::AudioOutput::Get().StopAll();
}

AudioBackend AudioDevice::backend() {
    return State().backend;
}

int AudioDevice::outputSampleRate() {
    return detail::AudioOutput::Get().rate();
}

int64_t AudioDevice::dspFrames() {
    return detail::AudioOutput::Get().clock();
}

double AudioDevice::dspTime() {
    auto& output = detail::AudioOutput::Get();
    return static_cast<double>(output.clock()) / output.rate();
}

void AudioDevice::Advance(double seconds) {
    auto& s = State();
    // Written as a negated test so that NaN is turned away too.
    if (!(seconds > 0.0)) return;
    const double frames = seconds * outputSampleRate() + s.carry;
    // The small addition stops rounding from losing a frame: 799.9999999 counts as 800, and the
    // max below then keeps the carry from going negative. At 48000 Hz, steps of 0.00001 s are 0.48
    // frames each, so the third reaches 1.44, plays one frame and carries 0.44.
    const double whole = std::floor(frames + 1e-6);
    s.carry = std::max(0.0, frames - whole);
    AdvanceFrames(static_cast<int64_t>(whole));
}

void AudioDevice::AdvanceFrames(int64_t frames) {
    auto& s = State();
    if (!GRAVIK_ASSERT(s.backend == AudioBackend::Null, "AUDIO: the sound device keeps its own time")) return;
    if (frames <= 0) return;
    if (!s.capture) {
        // No one hears the null output: the voices move on without being mixed.
        detail::AudioOutput::Get().Advance(frames);
        return;
    }
    constexpr int64_t kBlock = 4096;
    s.scratch.resize(2 * kBlock);
    // Works in blocks so the scratch buffer stays small: 10000 frames go as 4096, 4096 and 1808.
    // Only the first 2 * n floats of a block are new.
    while (frames > 0) {
        const int64_t n = std::min(frames, kBlock);
        detail::AudioOutput::Get().Render(s.scratch.data(), n);
        if (s.capture) s.captured.insert(s.captured.end(), s.scratch.begin(), s.scratch.begin() + 2 * n);
        frames -= n;
    }
}

void AudioDevice::SetCapture(bool capture) {
    State().capture = capture;
    // Turning capture off drops whatever was not taken.
    if (!capture) State().captured.clear();
}

std::vector<float> AudioDevice::TakeCapture() {
    // Leaves an empty buffer and capture as it was, so the next take starts where this one ended.
    return std::exchange(State().captured, {});
}

}  // namespace engine
