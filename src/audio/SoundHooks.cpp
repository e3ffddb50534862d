/*
 * Turns animator states, clip events and cutscene calls into sounds. The state behaviour starts
 * its group from OnStateUpdate, keeps the result, and uses it to stop a loop on exit or
 * destruction. The listener keeps no result: it plays at a position and fades whole groups by
 * name. The cutscene sound works over time: Play and Stop set a target, and Update moves the fade
 * towards it and writes the source's volume.
 */
#include "audio/SoundHooks.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace Gravik {

namespace {
// In seconds: StopSound fades a group over half a second instead of cutting it off.
constexpr float kStopFade = 0.5f;
}

// ---- PlaySoundEffectBehavior

void PlaySoundEffectBehavior::OnStateEnter(Animator&, const AnimStateInfo&, int) {
    if (SoundGroupName.empty()) return;
    firstUpdate = true;
    // Remembered so that an update in the same frame as the entry is skipped.
    frameCount = Time::frameCount();
}

void PlaySoundEffectBehavior::PlayOn(Animator& animator) {
    // SoundGroupName is passed by reference and emptied when the library lacks the group, which
    // turns this behaviour off from then on.
    playSoundResult = PlaySoundResultX::TryPlayLoopingSound(playSoundResult, SoundGroupName,
                                                            animator.sceneObject(), AlwaysPlay);
}

void PlaySoundEffectBehavior::OnStateUpdate(Animator& animator, const AnimStateInfo& state, int) {
    if (SoundGroupName.empty() || Time::frameCount() == frameCount) return;
    if (firstUpdate) {
        firstUpdate = false;
        if (!AtNormalizedTime) PlayOn(animator);
        // Loops are counted afresh for each entry; the timed check starts with the following
        // update.
        invocationCount = 0;
        return;
    }
    if (!AtNormalizedTime) return;
    const float t = state.normalizedTime;
    // With NormalizedTime 0.5, t = 0.6 passes (0 >= 0, 0.6 > 0.5) and the count becomes 1. At t =
    // 0.9, 0 >= 1 fails, so the loop does not trigger twice; at t = 1.6 it passes again.
    if (static_cast<int>(std::trunc(t)) >= invocationCount && std::fmod(t, 1.0f) > NormalizedTime) {
        PlayOn(animator);
        ++invocationCount;
    }
}

void PlaySoundEffectBehavior::OnStateExit(Animator&, const AnimStateInfo&, int) {
    if (SoundGroupName.empty()) return;
    // Only a looping instance is stopped; a one-shot plays to its end after the state is left.
    PlaySoundResultX::TryStopLoopingSound(playSoundResult);
    firstUpdate = true;
}

void PlaySoundEffectBehavior::OnDestroyed() {
    // Covers a behaviour destroyed while its state is still active, when the loop would otherwise
    // outlast it.
    PlaySoundResultX::TryStopLoopingSound(playSoundResult);
}

// ---- AnimationAudioEventListener

void AnimationAudioEventListener::Anim_Footstep() {
    // Uses the position at the moment of the event; the sound does not follow the object
    // afterwards.
    if (!footstepSound.empty()) SoundUtility::PlaySound3DAtTransformAndForget(footstepSound, transform());
}

void AnimationAudioEventListener::PlaySound(const std::string& group) {
    SoundUtility::PlaySound3DAtTransformAndForget(group, transform());
}

void AnimationAudioEventListener::FadeOutSound(const std::string& group, float seconds) {
    SoundLibrary::FadeOutGroup(group, seconds);
}

void AnimationAudioEventListener::StopSound(const std::string& group) {
    SoundLibrary::FadeOutGroup(group, kStopFade);
}

// ---- GravikCutsceneSound

void GravikCutsceneSound::Awake() {
    audioSource = GetComponent<AudioSource>();
    volume_ = 0;
    if (AudioSource* source = audioSource.get()) {
        // Silenced before the first Update, so a source that plays on awake fades in from zero
        // instead of starting loud.
        source->volume = 0;
        if (source->playOnAwake) fadeTarget = 1;
    }
}

void GravikCutsceneSound::Play() {
    AudioSource* source = audioSource.get();
    // A source already playing is not restarted: Play during a fade-out turns the fade round from
    // its current level.
    if (source && !source->isPlaying()) source->PlayDelayed(delay);
    fadeTarget = 1;
}

void GravikCutsceneSound::Stop() {
    // The source keeps playing until Update has brought the fade down to zero.
    fadeTarget = 0;
}

void GravikCutsceneSound::Update() {
    AudioSource* source = audioSource.get();
    if (!source || !source->isPlaying()) return;
    const float dt = Time::deltaTime();
    // A fade time of zero or less jumps straight to full and avoids dividing by zero. With
    // fadeInTime 2 and a 0.5 second frame, the fade rises from 0 to 0.25 and the source's volume
    // becomes 0.0625.
    if (fadeTarget > volume_) volume_ = fadeInTime <= 0 ? 1.0f : std::min(1.0f, volume_ + dt / fadeInTime);
    if (volume_ > fadeTarget) {
        volume_ = fadeOutTime <= 0 ? 0.0f : volume_ - dt / fadeOutTime;
        // A long frame can carry the fade below zero, so it is clamped before being squared; a
        // negative value would square to an audible volume.
        if (volume_ <= 0) {
            volume_ = 0;
            source->Stop();
        }
    }
    source->volume = volume_ * volume_;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PlaySoundEffectBehavior, "PlaySoundEffectBehavior") {
    type.Base<TaggedStateMachineBehavior>()
        .Field("SoundGroupName", &PlaySoundEffectBehavior::SoundGroupName)
        .Field("AlwaysPlay", &PlaySoundEffectBehavior::AlwaysPlay)
        .Field("AtNormalizedTime", &PlaySoundEffectBehavior::AtNormalizedTime)
        .Field("NormalizedTime", &PlaySoundEffectBehavior::NormalizedTime);
}

// FadeOutSound takes a group and seconds, which one clip event cannot carry: code calls it.
GRAVIK_REFLECT(AnimationAudioEventListener, "AnimationAudioEventListener") {
    type.Base<Behaviour>()
        .Field("footstepSound", &AnimationAudioEventListener::footstepSound)
        .Method("Anim_Footstep", &AnimationAudioEventListener::Anim_Footstep)
        .Method("PlaySound", &AnimationAudioEventListener::PlaySound)
        .Method("StopSound", &AnimationAudioEventListener::StopSound);
}

GRAVIK_REFLECT(GravikCutsceneSound, "GravikCutsceneSound") {
    type.Base<Behaviour>()
        .Field("fadeInTime", &GravikCutsceneSound::fadeInTime)
        .Field("fadeOutTime", &GravikCutsceneSound::fadeOutTime)
        .Field("delay", &GravikCutsceneSound::delay)
        .Method("Play", &GravikCutsceneSound::Play)
        .Method("Stop", &GravikCutsceneSound::Stop);
}
