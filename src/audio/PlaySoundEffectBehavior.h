#pragma once
#include <string>

#include "engine/anim/Animator.h"

namespace Gravik {

// Plays a sound group, following the animated object, when its animator state begins. The entity
// animator names the group from the entity and the Tag unless SoundGroupName is given.
class PlaySoundEffectBehavior : public engine::StateBehaviour {
public:
    std::string Tag;
    std::string SoundGroupName;

    void OnStateEnter(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;
};

}  // namespace Gravik
