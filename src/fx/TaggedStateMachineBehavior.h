#pragma once
#include <string>

#include "engine/anim/Animator.h"

namespace Gravik {

// The base of the game's animator-state behaviours: a tag other code may find them by.
class TaggedStateMachineBehavior : public engine::StateBehaviour {
public:
    std::string Tag;
};

}  // namespace Gravik
