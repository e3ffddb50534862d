/*
 * Suspends a coroutine while an animator's layer 0 is still in its first pass through a given
 * state. KeepWaiting is the single test: await_ready asks it once, then Until keeps asking it.
 */
#include "fx/WaitForAnimationToFinish.h"

#include "core/values/AnimatorX.h"

using namespace engine;

namespace Gravik {

WaitForAnimationToFinish::WaitForAnimationToFinish(Animator& animator, std::string_view stateName)
    : WaitForAnimationToFinish(animator, Animator::StringToHash(stateName)) {}

WaitForAnimationToFinish::WaitForAnimationToFinish(Animator& animator, int32_t stateHash)
    : animator_(&animator), stateHash_(stateHash) {}

bool WaitForAnimationToFinish::KeepWaiting() const {
    const Animator* animator = animator_.get();
    return animator && AnimatorX::HasState(*animator, stateHash_) &&
           AnimatorX::IsCurrentState(*animator, stateHash_) &&
           animator->GetCurrentStateInfo(0).normalizedTime < 1.0f;
}

void WaitForAnimationToFinish::await_suspend(Routine::Coroutine routine) const {
    // The lambda holds a copy of this awaiter, so the polling does not depend on the original's
    // lifetime.
    Until{[wait = *this] { return !wait.KeepWaiting(); }}.await_suspend(routine);
}

}  // namespace Gravik
