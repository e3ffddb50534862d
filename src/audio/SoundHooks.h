#pragma once
#include <string>

#include "audio/SoundUtility.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "fx/TaggedStateMachineBehavior.h"

namespace engine {
class AudioSource;
}

namespace Gravik {

// The scene hooks that play sounds without code, beside the PlaySoundEffect machine action.

// Plays a sound group while an animator state plays: from its first update after entry, or once a
// loop as the loop passes NormalizedTime; a looping group is not started twice (unless
// AlwaysPlay) and stops when the state is left. An empty group does nothing.
class PlaySoundEffectBehavior : public TaggedStateMachineBehavior {
public:
    std::string SoundGroupName;
    bool AlwaysPlay = false;
    bool AtNormalizedTime = false;
    float NormalizedTime = 0;

    void OnStateEnter(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;
    void OnDestroyed() override;

private:
    void PlayOn(engine::Animator& animator);

    PlaySoundResult playSoundResult;
    int invocationCount = 0;
    int frameCount = 0;
    bool firstUpdate = true;
};

// Sounds that animation clips ask for by event, played where the object is.
class AnimationAudioEventListener : public engine::Behaviour {
public:
    std::string footstepSound;

    void Anim_Footstep();
    void PlaySound(const std::string& group);
    // Every playing instance of the group fades out over the seconds.
    void FadeOutSound(const std::string& group, float seconds);
    void StopSound(const std::string& group);
};

// Fades its object's audio source in when played and out when stopped (the source's volume is the
// square of the fade), stopping it once silent.
class GravikCutsceneSound : public engine::Behaviour {
public:
    float fadeInTime = 0;
    float fadeOutTime = 0;
    float delay = 0;

    void Play();
    void Stop();
    float volume() const { return volume_; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::AudioSource> audioSource;
    float fadeTarget = 0;
    float volume_ = 0;
};

}  // namespace Gravik
