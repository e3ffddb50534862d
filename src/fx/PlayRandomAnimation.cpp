/*
 * Gives the object's animator a controller for one clip, built by
 * PlayAnimation::MakeClipController, and restarts its default state at each enable. Awake has to
 * run before OnEnable can play anything. The controller belongs to this component and is destroyed
 * with it.
 */
#include "fx/PlayRandomAnimation.h"

#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "fx/PlayAnimation.h"

using namespace engine;

namespace Gravik {

void PlayRandomAnimation::Awake() {
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator) animator = sceneObject().AddComponent<engine::Animator>();
    controller_ = PlayAnimation::MakeClipController(Animation, "PlayRandomAnimation " + Animation);
    animator->SetController(controller_.get());
    animator_ = animator;
}

void PlayRandomAnimation::OnEnable() {
    // An empty path or a clip that did not load leaves no controller, and then nothing is played.
    if (engine::Animator* animator = animator_.get(); animator && controller_)
        animator->Play(PlayAnimation::defaultState, 0, 0.0f);
}

void PlayRandomAnimation::OnDestroy() {
    if (AnimController* controller = controller_.get()) Object::Destroy(controller);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PlayRandomAnimation, "PlayRandomAnimation") {
    type.Base<Behaviour>().Field("Animation", &PlayRandomAnimation::Animation);
}
