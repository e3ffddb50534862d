#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine::detail {

namespace {

// The biased exponent of a double that is not negative: values with the same one share a range
// [2^(e - 1023), 2^(e - 1022)) and the unit 2^(e - 1075) (for e of 1 and above).
int64_t ExponentOf(double value) {
    return static_cast<int64_t>(std::bit_cast<uint64_t>(value) >> 52);
}

double PowerOfTwo(int64_t biasedExponent) {
    return std::bit_cast<double>(static_cast<uint64_t>(biasedExponent) << 52);
}

}  // namespace

int64_t StepPosition(double& position, double step, double limit, int64_t count) {
    double& p = position;
    if (count <= 0) return 0;
    if (!(step > 0.0)) return p >= limit ? 1 : count;  // a held sound stays where it is
    int64_t taken = 0;
    int inRange = 0;  // additions in a row that started and ended in the range of `exponent`
    int64_t exponent = 0;
    double added = 0.0;  // what the last of them added
    while (taken < count) {
        if (inRange >= 2) {
            // The last two additions began and ended in [top / 2, top): the first rounded on the
            // range's unit, so even a tie rounds the same way from here on. Jump over the ones
            // that surely stay inside the range and below the limit; the rest go one by one.
            if (added == 0.0) return count;  // too small to move a value of this size
            const double top = PowerOfTwo(exponent + 1);
            const double unit = PowerOfTwo(exponent - 52);
            const double room = (top - 4.0 * unit - step - p) / added;
            const double toLimit = (limit - p) / added;
            int64_t k = count - taken;
            k = std::min(k, room > 2.0 ? static_cast<int64_t>(room) - 1 : 0);
            k = std::min(k, toLimit > 3.0 ? static_cast<int64_t>(toLimit) - 2 : 0);
            if (k > 0) {
                p += static_cast<double>(k) * added;  // exact: a multiple of the unit inside the range
                taken += k;
                if (taken == count) return taken;
            }
        }
        const double before = p;
        p += step;
        ++taken;
        if (p >= limit) return taken;
        const int64_t from = ExponentOf(before);
        const int64_t to = ExponentOf(p);
        // Below 2^-970 the unit is not a power of two that PowerOfTwo can give: one by one there.
        if (from == to && from > 53) {
            inRange = to == exponent ? inRange + 1 : 1;
            exponent = to;
            added = p - before;
        } else {
            inRange = 0;
        }
    }
    return taken;
}

AudioOutput& AudioOutput::Get() {
    // Never freed: sources in cached templates let go of their voices at exit, and a device may
    // still be mixing while the process winds down.
    static auto* output = new AudioOutput;
    return *output;
}

Voice* AudioOutput::Find(uint32_t id) {
    if (id == 0 || id > voices_.size() || !voices_[id - 1].used) return nullptr;
    return &voices_[id - 1];
}

uint32_t AudioOutput::Create() {
    std::lock_guard lock(mutex);
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        voices_.emplace_back();
        id = static_cast<uint32_t>(voices_.size());
    }
    voices_[id - 1] = Voice{};
    voices_[id - 1].used = true;
    return id;
}

void AudioOutput::Release(uint32_t id) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) {
        *v = Voice{};
        free_.push_back(id);
    }
}

void AudioOutput::SetClip(uint32_t id, std::shared_ptr<const ClipSamples> clip) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) {
        if (v->clip != clip) v->position = 0.0;
        v->clip = std::move(clip);
    }
}

namespace {
void Apply(Voice& v, float gain, float pan, float pitch, bool loop) {
    v.gain = gain;
    v.pan = std::clamp(pan, -1.0f, 1.0f);
    v.pitch = std::max(pitch, 0.0f);
    v.loop = loop;
}
}  // namespace

void AudioOutput::SetParams(uint32_t id, float gain, float pan, float pitch, bool loop) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) Apply(*v, gain, pan, pitch, loop);
}

void AudioOutput::SetClipAndParams(uint32_t id, const std::shared_ptr<const ClipSamples>& clip, float gain,
                                   float pan, float pitch, bool loop) {
    std::lock_guard lock(mutex);
    Voice* v = Find(id);
    if (!v) return;
    if (v->clip != clip) {
        v->position = 0.0;
        v->clip = clip;
    }
    Apply(*v, gain, pan, pitch, loop);
}

void AudioOutput::Start(uint32_t id, int64_t frame) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) {
        // Started again while heard: from the top. A position set while waiting or stopped stays.
        if (v->playing && clock_ >= v->startFrame) v->position = 0.0;
        v->playing = true;
        v->startFrame = frame;
        v->endFrame = Voice::Never;
    }
}

void AudioOutput::SetStart(uint32_t id, int64_t frame) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id); v && v->playing && clock_ < v->startFrame) v->startFrame = frame;
}

void AudioOutput::SetEnd(uint32_t id, int64_t frame) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id); v && v->playing) v->endFrame = frame;
}

void AudioOutput::Stop(uint32_t id) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) {
        v->playing = false;
        v->position = 0.0;
    }
}

void AudioOutput::SetPosition(uint32_t id, double clipFrames) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) {
        const double frames = v->clip ? static_cast<double>(v->clip->frames()) : 0.0;
        v->position = std::clamp(clipFrames, 0.0, std::max(0.0, frames - 1.0));
    }
}

VoiceState AudioOutput::State(uint32_t id) {
    std::lock_guard lock(mutex);
    Voice* v = Find(id);
    if (!v) return {};
    return {v->playing, v->playing && clock_ >= v->startFrame, v->position};
}

void AudioOutput::StopAll() {
    std::lock_guard lock(mutex);
    for (Voice& v : voices_) {
        v.playing = false;
        v.position = 0.0;
    }
}

int64_t AudioOutput::clock() {
    std::lock_guard lock(mutex);
    return clock_;
}

void AudioOutput::SetRate(int rate) {
    std::lock_guard lock(mutex);
    if (rate == rate_ || rate <= 0) return;
    clock_ = static_cast<int64_t>(std::llround(static_cast<double>(clock_) / rate_ * rate));
    rate_ = rate;
}

void AudioOutput::Render(float* out, int64_t frames) {
    std::lock_guard lock(mutex);
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : voices_) {
        if (!v.used || !v.playing) continue;
        // Silent (muted, out of earshot, faded out): adding its samples would add zeros.
        if (v.gain == 0.0f)
            AdvanceVoice(v, frames);
        else
            MixVoice(v, out, frames);
    }
    clock_ += frames;
}

void AudioOutput::Advance(int64_t frames) {
    std::lock_guard lock(mutex);
    for (Voice& v : voices_)
        if (v.used && v.playing) AdvanceVoice(v, frames);
    clock_ += frames;
}

// MixVoice's walk without the samples.
void AudioOutput::AdvanceVoice(Voice& v, int64_t frames) {
    if (!v.clip || v.clip->frames() == 0) {
        if (clock_ + frames > v.startFrame) v.playing = false;
        return;
    }
    const ClipSamples& c = *v.clip;
    const double n = static_cast<double>(c.frames());
    const double step = static_cast<double>(v.pitch) * c.frequency / rate_;
    const int64_t first = std::max<int64_t>(0, v.startFrame - clock_);
    if (first >= frames) return;
    // MixVoice stops at the first frame at or past the end frame, before stepping it.
    const bool ends = v.endFrame - clock_ < frames;
    int64_t count = (ends ? std::max(first, v.endFrame - clock_) : frames) - first;
    while (count > 0) {
        count -= StepPosition(v.position, step, n, count);
        if (v.position >= n) {
            if (!v.loop) {
                v.playing = false;
                v.position = 0.0;
                return;
            }
            v.position = std::fmod(v.position, n);
        }
    }
    if (ends) {
        v.playing = false;
        v.position = 0.0;
    }
}

void AudioOutput::MixVoice(Voice& v, float* out, int64_t frames) {
    if (!v.clip || v.clip->frames() == 0) {
        // Nothing to hear, but it plays out its (empty) length: it ends once it has started.
        if (clock_ + frames > v.startFrame) v.playing = false;
        return;
    }
    const ClipSamples& c = *v.clip;
    const int64_t n = c.frames();
    const int ch = c.channels;
    const double step = static_cast<double>(v.pitch) * c.frequency / rate_;
    const float left = v.gain * std::min(1.0f, 1.0f - v.pan);
    const float right = v.gain * std::min(1.0f, 1.0f + v.pan);
    const int64_t first = std::max<int64_t>(0, v.startFrame - clock_);
    for (int64_t f = first; f < frames; ++f) {
        if (clock_ + f >= v.endFrame) {
            v.playing = false;
            v.position = 0.0;
            return;
        }
        const int64_t i0 = static_cast<int64_t>(v.position);
        const float t = static_cast<float>(v.position - static_cast<double>(i0));
        const int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        const float* a = &c.data[static_cast<size_t>(i0) * ch];
        const float* b = &c.data[static_cast<size_t>(i1) * ch];
        const float l = a[0] + (b[0] - a[0]) * t;
        const float r = ch > 1 ? a[1] + (b[1] - a[1]) * t : l;
        out[2 * f] += l * left;
        out[2 * f + 1] += r * right;
        v.position += step;
        if (v.position >= static_cast<double>(n)) {
            if (!v.loop) {
                v.playing = false;
                v.position = 0.0;
                return;
            }
            v.position = std::fmod(v.position, static_cast<double>(n));
        }
    }
}

}  // namespace engine::detail
