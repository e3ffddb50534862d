/*
 * Fits this object's animation to the body's, once. Start hashes the speed parameter and starts
 * Sync, which waits for the end of the frame and calls Apply. Apply sets the speed and replays the
 * current state from the body's phase, or from 0 if the body has no OffsetAnimation.
 */
#include "fx/SyncShadowAnimation.h"

#include "engine/anim/AnimClip.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "fx/OffsetAnimation.h"
#include "fx/PlayAnimation.h"

using namespace engine;

namespace Gravik {

void SyncShadowAnimation::Start() {
    speedHash_ = Animator::StringToHash(speedParameter);
    StartRoutine(Sync());
}

Routine SyncShadowAnimation::Sync() {
    co_await EndOfFrame{};
    Apply();
}

void SyncShadowAnimation::Apply() {
    Animator* animator = GetComponent<Animator>();
    Gravik::PlayAnimation* body = PlayAnimation.get();
    if (!animator || !body || animator->layerCount() == 0) return;
    engine::Animator* bodyAnimator = body->Animator();
    const AnimClip* clip =
        bodyAnimator && bodyAnimator->layerCount() > 0 ? bodyAnimator->CurrentClip(0) : nullptr;
    // The length is a divisor below, so zero has to be turned away.
    if (!clip || clip->length <= 0) return;
    const OffsetAnimation* offset = body->GetComponent<OffsetAnimation>();
    // A 3 s body clip gives 1.5 / 3 = 0.5, at which the 1.5 s shadow clip also lasts 3 s.
    animator->SetFloat(speedHash_, defaultAnimationDuration / clip->length);
    animator->Play(animator->GetCurrentStateInfo(0).fullPathHash, 0, offset ? offset->Offset : 0.0f);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SyncShadowAnimation, "SyncShadowAnimation") {
    type.Base<Behaviour>().Field("PlayAnimation", &SyncShadowAnimation::PlayAnimation);
}
