#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// Animators that follow one another's triggers (a body and its overlays): whoever drives one sets
// the trigger on all of them.
class BindAnimators : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::Animator>> Animators;

    void SetTrigger(int32_t hash);
    void SetTrigger(std::string_view name) { SetTrigger(engine::Animator::StringToHash(name)); }
    void ResetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(engine::Animator::StringToHash(name)); }
};

}  // namespace Gravik
