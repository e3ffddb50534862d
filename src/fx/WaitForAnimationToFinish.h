#pragma once
#include <cstdint>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace Gravik {

// A timed routine's wait for layer 0 to finish a state: `co_await WaitForAnimationToFinish(a, "Attack")`.
// A state the animator lacks, or one that is not current, ends the wait at once, as does the
// animator's destruction.
class WaitForAnimationToFinish {
public:
    WaitForAnimationToFinish(engine::Animator& animator, std::string_view stateName);
    WaitForAnimationToFinish(engine::Animator& animator, int32_t stateHash);

    bool KeepWaiting() const;

    bool await_ready() const { return !KeepWaiting(); }
    void await_suspend(engine::Routine::Coroutine routine) const;
    void await_resume() const noexcept {}

private:
    engine::Handle<engine::Animator> animator_;
    int32_t stateHash_ = 0;
};

}  // namespace Gravik
