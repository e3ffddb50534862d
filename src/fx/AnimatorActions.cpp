/*
 * Carries out four machine actions, each making a single call on its animator. The handle is
 * resolved when the action runs rather than kept as a pointer, so an action whose animator is
 * missing at that moment simply ends. The reflection blocks list the fields under the names by
 * which data refers to them.
 */
#include "fx/AnimatorActions.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace Gravik {

// The type is spelled engine::Animator because the field named Animator hides the class inside
// these methods.
void PlayAnimatorState::DoAction() {
    if (engine::Animator* animator = Animator.get()) animator->Play(StateName, Layer, NormalizedTime);
}

// Writes the stored Value on every run, so it does not toggle the parameter.
void SetAnimatorBool::DoAction() {
    if (engine::Animator* animator = Animator.get()) animator->SetBool(Param, Value);
}

void SetAnimatorFloat::DoAction() {
    if (engine::Animator* animator = Animator.get()) animator->SetFloat(Param, Value);
}

void SetAnimatorInt::DoAction() {
    if (engine::Animator* animator = Animator.get()) animator->SetInteger(Param, Value);
}

}  // namespace Gravik

using namespace Gravik;

// The strings here are separate from the member names: renaming a member does not change the name
// reflection knows.
GRAVIK_REFLECT(PlayAnimatorState, "PlayAnimatorState") {
    type.Interface<IMachineAction>()
        .Field("Animator", &PlayAnimatorState::Animator)
        .Field("StateName", &PlayAnimatorState::StateName)
        .Field("Layer", &PlayAnimatorState::Layer)
        .Field("NormalizedTime", &PlayAnimatorState::NormalizedTime);
}

GRAVIK_REFLECT(SetAnimatorBool, "SetAnimatorBool") {
    type.Interface<IMachineAction>()
        .Field("Animator", &SetAnimatorBool::Animator)
        .Field("Param", &SetAnimatorBool::Param)
        .Field("Value", &SetAnimatorBool::Value);
}

GRAVIK_REFLECT(SetAnimatorFloat, "SetAnimatorFloat") {
    type.Interface<IMachineAction>()
        .Field("Animator", &SetAnimatorFloat::Animator)
        .Field("Param", &SetAnimatorFloat::Param)
        .Field("Value", &SetAnimatorFloat::Value);
}

GRAVIK_REFLECT(SetAnimatorInt, "SetAnimatorInt") {
    type.Interface<IMachineAction>()
        .Field("Animator", &SetAnimatorInt::Animator)
        .Field("Param", &SetAnimatorInt::Param)
        .Field("Value", &SetAnimatorInt::Value);
}
