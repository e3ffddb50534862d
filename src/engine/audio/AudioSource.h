#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

// How a 3D sound fades with distance from the listener, out to maxDistance, beyond which it is
// silent: Logarithmic as minDistance / distance, Linear straight down to 0.
GRAVIK_ENUM(AudioRolloffMode, int32_t, (Logarithmic, 0), (Linear, 1));

// Plays a clip into the output. Settings changed while playing take effect at the next audio
// update of the frame; Play and the scheduling calls take effect at once. Times given on the
// audio clock are AudioDevice::dspTime seconds.
class AudioSource : public Behaviour {
public:
    Handle<AudioClip> clip;
    Handle<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // playback speed ratio, 0 holds the sound
    float panStereo = 0.0f;     // -1 left .. 1 right
    float spatialBlend = 0.0f;  // 0 plain (2D) .. 1 attenuated by distance (3D)
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    AudioSource();
    ~AudioSource() override;
    // Every source alive (the audio update's list).
    static const std::vector<AudioSource*>& All();

    // From the start of the clip (again, when it is playing), or from `time` when that was set
    // while it was stopped or waiting for a scheduled start.
    void Play();
    void PlayDelayed(float delaySeconds);
    // Starts at that time of the audio clock, to the sample (a time gone by starts at once).
    void PlayScheduled(double dspTime);
    // Moves a scheduled start that has not happened yet.
    void SetScheduledStartTime(double dspTime);
    // Stops at that time of the audio clock, to the sample.
    void SetScheduledEndTime(double dspTime);
    void Stop();

    // True from Play (or a scheduled start being set) until it stops or the clip ends.
    bool isPlaying() const;
    // Play position in seconds and in sample frames of the clip.
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int frames);

    // Every setting above back to a new source's (a pooled source taken again); the clip's
    // play position goes with the clip.
    void ResetSettings();

    // The gain it plays at now: volume, mute, its output group and the listener's distance.
    float EffectiveGain() const;
    // Sends the settings to the output (the audio update calls it every frame).
    void Sync();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint32_t Voice();
    void StartAt(int64_t frame);

    uint32_t voice_ = 0;
};

// Where sounds are heard from: the first enabled one in the scenes.
class AudioListener : public Behaviour {
public:
    // Master gain of everything played.
    static float volume;
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;
};

// A place with reverberation. The output keeps its room level (millibels, -10000 none .. 0
// full) for the effect; it adds no reverberation yet.
class AudioReverbZone : public Behaviour {
public:
    float minDistance = 10.0f;
    float maxDistance = 15.0f;
    int room = -1000;
};

}  // namespace engine
