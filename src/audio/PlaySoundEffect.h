#pragma once
#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "scripting/IMachineAction.h"

namespace Gravik {

// A machine action that plays a sound group, following Transform when one is set, else heard
// everywhere.
class PlaySoundEffect : public IMachineAction {
public:
    std::string SoundEffect;
    engine::Handle<engine::Transform> Transform;
    void DoAction() override;
};

}  // namespace Gravik
