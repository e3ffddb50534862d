/*
 * Turns a source's public settings into a voice in the shared audio output, and keeps the lists of
 * live sources and enabled listeners. A source holds at most one voice, by id, where 0 means none.
 * Playing and seeking both create the voice if needed, sync the settings into it and then act on
 * it, so the output already has the current clip and gain. After that the audio update calls Sync
 * on the listed sources each frame, which carries field changes, listener distance and mixer group
 * values across.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<AudioListener*>& Listeners() {
    // Never freed, like the sources list below.
    static auto* listeners = new std::vector<AudioListener*>;
    return *listeners;
}

std::vector<AudioSource*>& Sources() {
    // Never freed: sources in cached templates are freed at exit, after function statics made
    // later than the cache.
    static auto* sources = new std::vector<AudioSource*>;
    return *sources;
}

detail::AudioOutput& Output() {
    return detail::AudioOutput::Get();
}

int64_t FrameAt(double dspTime) {
    return static_cast<int64_t>(std::llround(dspTime * Output().rate()));
}

// Minimum distance is kept above zero for the division, and maximum is raised to at least the
// minimum. With 1 and 5, a distance of 4 gives 1 - 3/4 = 0.25 when linear and 1/4 = 0.25 when
// logarithmic. The logarithmic curve does not reach zero by itself, so the first test cuts it off
// at the maximum.
float Rolloff(const AudioSource& s, float distance) {
    const float minD = std::max(s.minDistance, 1e-4f);
    const float maxD = std::max(s.maxDistance, minD);
    if (distance >= maxD && distance > minD) return 0.0f;
    if (distance <= minD) return 1.0f;
    if (s.rolloffMode == AudioRolloffMode::Linear) return 1.0f - (distance - minD) / (maxD - minD);
    return minD / distance;
}

}  // namespace

float AudioListener::volume = 1.0f;

// Listeners are kept in the order they were enabled, so disabling the front one hands over to the
// next.
AudioListener* AudioListener::Current() {
    return Listeners().empty() ? nullptr : Listeners().front();
}

void AudioListener::OnEnable() {
    Listeners().push_back(this);
    AudioSystem::EnsureInstalled();
}

void AudioListener::OnDisable() {
    std::erase(Listeners(), this);
}

AudioSource::AudioSource() {
    Sources().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(Sources(), this);
    if (voice_) Output().Release(voice_);
}

const std::vector<AudioSource*>& AudioSource::All() {
    return Sources();
}

// The voice is made on first use, so a source that has never been played or positioned takes no
// slot in the output.
uint32_t AudioSource::Voice() {
    if (!voice_) voice_ = Output().Create();
    return voice_;
}

void AudioSource::Awake() {
    AudioSystem::EnsureInstalled();
}

// Runs on each enable, not just the first; testing the clip here avoids StartAt's warning for a
// source without one.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (voice_) Output().Release(voice_);
    // Slots are reused, so a stale id could make the destructor release a voice that now belongs
    // to another source.
    voice_ = 0;
}

void AudioSource::StartAt(int64_t frame) {
    // The voice was released in OnDestroy; going on would create a new one.
    if (IsDestroyed()) return;
    if (!clip) {
        Log::Warning(Format("AUDIO: '{0}' has no clip to play", name()), this);
        return;
    }
    AudioSystem::EnsureInstalled();
    Voice();
    // Must come before Start: a changed clip rewinds the voice, while an unchanged one keeps a
    // position set earlier.
    Sync();
    Output().Start(voice_, frame);
}

void AudioSource::Play() {
    StartAt(Output().clock());
}

void AudioSource::PlayDelayed(float delaySeconds) {
    StartAt(Output().clock() +
            static_cast<int64_t>(std::llround(std::max(0.0f, delaySeconds) * Output().rate())));
}

void AudioSource::PlayScheduled(double dspTime) {
    StartAt(FrameAt(dspTime));
}

void AudioSource::SetScheduledStartTime(double dspTime) {
    if (voice_) Output().SetStart(voice_, FrameAt(dspTime));
}

// Has to follow the Play or PlayScheduled call: starting a voice clears its end frame, and a voice
// that is not playing ignores this.
void AudioSource::SetScheduledEndTime(double dspTime) {
    if (voice_) Output().SetEnd(voice_, FrameAt(dspTime));
}

void AudioSource::Stop() {
    if (voice_) Output().Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ && Output().State(voice_).playing;
}

float AudioSource::time() const {
    if (!voice_ || !clip) return 0.0f;
    return static_cast<float>(Output().State(voice_).position / clip->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!clip) return;
    Voice();
    // The output limits the position to the clip its voice holds, and a later clip change would
    // rewind it, so the current clip goes in first.
    Sync();
    Output().SetPosition(voice_, static_cast<double>(seconds) * clip->frequency());
}

int AudioSource::timeSamples() const {
    if (!voice_) return 0;
    return static_cast<int>(Output().State(voice_).position);
}

void AudioSource::SetTimeSamples(int frames) {
    if (!clip) return;
    Voice();
    Sync();
    Output().SetPosition(voice_, frames);
}

void AudioSource::ResetSettings() {
    clip.Reset();
    outputAudioMixerGroup.Reset();
    volume = 1.0f;
    pitch = 1.0f;
    panStereo = 0.0f;
    spatialBlend = 0.0f;
    minDistance = 1.0f;
    maxDistance = 500.0f;
    rolloffMode = AudioRolloffMode::Logarithmic;
    loop = false;
    mute = false;
    playOnAwake = true;
}

float AudioSource::EffectiveGain() const {
    if (mute) return 0.0f;
    float gain = std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume;
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->EffectiveGain();
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        const AudioListener* listener = AudioListener::Current();
        const float attenuation =
            listener ? Rolloff(*this, (transform().position() - listener->transform().position()).magnitude())
                     : 1.0f;
        gain *= 1.0f + (attenuation - 1.0f) * blend;
    }
    return gain;
}

void AudioSource::Sync() {
    if (!voice_) return;
    static const std::shared_ptr<const ClipSamples> kNoClip;
    const float groupPitch = outputAudioMixerGroup ? outputAudioMixerGroup->EffectivePitch() : 1.0f;
    Output().SetClipAndParams(voice_, clip ? clip->sampleBlock() : kNoClip, EffectiveGain(), panStereo,
                              pitch * groupPitch, loop);
}

}  // namespace engine

GRAVIK_REFLECT(engine::AudioRolloffMode, "AudioRolloffMode") {
    type.Values();
}

GRAVIK_REFLECT(engine::AudioSource, "AudioSource") {
    type.Base<engine::Behaviour>()
        .Field("clip", &engine::AudioSource::clip)
        .Field("volume", &engine::AudioSource::volume)
        .Field("pitch", &engine::AudioSource::pitch)
        .Field("panStereo", &engine::AudioSource::panStereo)
        .Field("spatialBlend", &engine::AudioSource::spatialBlend)
        .Field("minDistance", &engine::AudioSource::minDistance)
        .Field("maxDistance", &engine::AudioSource::maxDistance)
        .Field("rolloffMode", &engine::AudioSource::rolloffMode)
        .Field("loop", &engine::AudioSource::loop)
        .Field("mute", &engine::AudioSource::mute)
        .Field("playOnAwake", &engine::AudioSource::playOnAwake);
}

GRAVIK_REFLECT(engine::AudioListener, "AudioListener") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(engine::AudioReverbZone, "AudioReverbZone") {
    type.Base<engine::Behaviour>()
        .Field("minDistance", &engine::AudioReverbZone::minDistance)
        .Field("maxDistance", &engine::AudioReverbZone::maxDistance)
        .Field("room", &engine::AudioReverbZone::room);
}
