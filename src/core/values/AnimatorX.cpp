/*
 * Answers questions about an animator's layers, clips and parameters, keeping no state of its own.
 * The length lookups return -1 when they find no clip, so callers must test for a negative result
 * before using it as a time. The culling step is the one that changes the animator, and its memory
 * between calls lives in the caller's flag.
 */
#include "core/values/AnimatorX.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"

using namespace engine;

namespace Gravik {

bool AnimatorX::HasState(const Animator& animator, int32_t stateHash) {
    for (int layer = 0; layer < animator.layerCount(); ++layer)
        if (animator.HasState(layer, stateHash)) return true;
    return false;
}

float AnimatorX::GetAnimationLength(Animator& animator, std::string_view name) {
    AnimController* controller = animator.runtimeController();
    if (!controller) return -1.0f;
    // Controller order decides between several matches: "run" takes "run_fast" if that clip comes
    // before "run".
    for (const AnimClip* clip : controller->Clips())
        if (clip->ClipName().find(name) != std::string::npos) return clip->length;
    return -1.0f;
}

float AnimatorX::GetOverrideAnimationLength(Animator& animator, std::string_view baseName) {
    auto* overrides = dynamic_cast<AnimOverrides*>(animator.runtimeController());
    if (!overrides) {
        Log::Error("GetOverrideAnimationLength only works for Animator Override Controllers.", &animator);
        return -1.0f;
    }
    const AnimClip* clip = overrides->OverrideFor(std::string(baseName));
    return clip ? clip->length : -1.0f;
}

bool AnimatorX::HasParameter(const Animator& animator, int32_t parameterHash) {
    return animator.HasParameter(parameterHash);
}

bool AnimatorX::HasParameter(const Animator& animator, std::string_view parameterName) {
    for (const AnimParam& p : animator.parameters())
        if (p.name == parameterName) return true;
    return false;
}

bool AnimatorX::IsCurrentStateName(const Animator& animator, std::string_view name) {
    // The layer count is tested first so that layer 0 is not queried on an animator without
    // layers; the answer is then false.
    return animator.layerCount() > 0 && animator.GetCurrentStateInfo(0).IsName(name);
}

bool AnimatorX::IsCurrentState(const Animator& animator, int32_t stateHash) {
    return animator.layerCount() > 0 && animator.GetCurrentStateInfo(0).shortNameHash == stateHash;
}

bool AnimatorX::IsPlaying(const Animator& animator) {
    return animator.layerCount() > 0 && animator.GetCurrentStateInfo(0).normalizedTime < 1.0f;
}

void AnimatorX::TryFixCulling(Animator& animator, bool& wasEnabled, bool& cullCompletely) {
    const bool enabled = animator.enabled();
    // Passes only on the change from disabled to enabled; CullCompletely must be set last, or the
    // animator would stay on always-animate.
    if (cullCompletely && !wasEnabled && enabled) {
        animator.SetCullingMode(AnimCulling::AlwaysAnimate);
        animator.SetCullingMode(AnimCulling::CullCompletely);
    }
    // Stored on every call, so a later disabling arms the switch again.
    wasEnabled = enabled;
}

}  // namespace Gravik
