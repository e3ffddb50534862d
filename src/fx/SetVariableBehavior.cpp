/*
 * Writes listed animator parameters when a state is entered and left, and resets listed triggers
 * on entry, update and exit. Each callback calls HashOnce before it touches the animator, because
 * SetParameters and ResetTriggers work with hashes alone. Leaving also steps the animator, so the
 * exit callback guards itself with lastExitFrame_.
 */
#include "fx/SetVariableBehavior.h"

#include "core/collections/FlagsUtility.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace Gravik {

void SetVariableBehavior::HashOnce() {
    // The lists must be complete before the first callback, since entries added or renamed later
    // are not hashed again.
    if (hashesSet_) return;
    hashesSet_ = true;
    for (SetBool& p : Bools) p.Hash = Animator::StringToHash(p.Name);
    for (SetFloat& p : Floats) p.Hash = Animator::StringToHash(p.Name);
    for (SetInt& p : Ints) p.Hash = Animator::StringToHash(p.Name);
    triggerHashes_.clear();
    for (const std::string& name : Triggers) triggerHashes_.push_back(Animator::StringToHash(name));
}

void SetVariableBehavior::SetParameters(Animator& animator, WhenFlags now) const {
    // The flag test asks whether the bits of now are all in When. On entry, When 0 lacks bit 1 and
    // is skipped; on exit, now is 0, which both 0 and 1 contain.
    for (const SetBool& p : Bools)
        if (FlagsUtility::HasFlag(p.When, now)) animator.SetBool(p.Hash, p.Value);
    for (const SetFloat& p : Floats)
        if (FlagsUtility::HasFlag(p.When, now)) animator.SetFloat(p.Hash, p.Value);
    for (const SetInt& p : Ints)
        if (FlagsUtility::HasFlag(p.When, now)) animator.SetInteger(p.Hash, p.Value);
}

void SetVariableBehavior::ResetTriggers(Animator& animator) const {
    for (int32_t hash : triggerHashes_) animator.ResetTrigger(hash);
}

void SetVariableBehavior::OnStateEnter(Animator& animator, const AnimStateInfo&, int) {
    HashOnce();
    SetParameters(animator, WhenFlags::Enter);
    ResetTriggers(animator);
}

void SetVariableBehavior::OnStateUpdate(Animator& animator, const AnimStateInfo&, int) {
    HashOnce();
    // Repeated at each update, so a trigger set while the state runs is dropped instead of firing
    // later.
    ResetTriggers(animator);
}

void SetVariableBehavior::OnStateExit(Animator& animator, const AnimStateInfo&, int) {
    // The animator step at the end can leave a state again and call back into this method. The
    // frame is stored before that step, so the nested call returns here and the exit work runs at
    // most once a frame.
    if (Time::frameCount() == lastExitFrame_) return;
    lastExitFrame_ = Time::frameCount();
    HashOnce();
    SetParameters(animator, WhenFlags::Exit);
    ResetTriggers(animator);
    // The parameters just set take effect in this frame's pose, not the next.
    animator.Update(Time::deltaTime());
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SetVariableBehavior::WhenFlags, "SetVariableBehavior.WhenFlags") {
    type.Values();
}

// The three entry types take Name and When from this base. Hash is not registered, because
// HashOnce derives it from Name.
GRAVIK_REFLECT(SetVariableBehavior::SetParamBase, "SetVariableBehavior.SetParamBase") {
    type.Field("Name", &SetVariableBehavior::SetParamBase::Name)
        .Field("When", &SetVariableBehavior::SetParamBase::When);
}

GRAVIK_REFLECT(SetVariableBehavior::SetBool, "SetVariableBehavior.SetBool") {
    type.Base<SetVariableBehavior::SetParamBase>().Field("Value", &SetVariableBehavior::SetBool::Value);
}

GRAVIK_REFLECT(SetVariableBehavior::SetFloat, "SetVariableBehavior.SetFloat") {
    type.Base<SetVariableBehavior::SetParamBase>().Field("Value", &SetVariableBehavior::SetFloat::Value);
}

GRAVIK_REFLECT(SetVariableBehavior::SetInt, "SetVariableBehavior.SetInt") {
    type.Base<SetVariableBehavior::SetParamBase>().Field("Value", &SetVariableBehavior::SetInt::Value);
}

GRAVIK_REFLECT(SetVariableBehavior, "SetVariableBehavior") {
    type.Base<StateBehaviour>()
        .Field("Bools", &SetVariableBehavior::Bools)
        .Field("Floats", &SetVariableBehavior::Floats)
        .Field("Ints", &SetVariableBehavior::Ints)
        .Field("Triggers", &SetVariableBehavior::Triggers);
}
