#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "scripting/IMachineAction.h"

namespace Gravik {

// A machine action that records a biome's lighting state on the peripheral-lighting manager.
class SetCorsairState : public engine::Behaviour, public IMachineAction {
public:
    // One of the six biome states of CorsairConsts::States.
    std::string State;

    void DoAction() override;
};

}  // namespace Gravik
