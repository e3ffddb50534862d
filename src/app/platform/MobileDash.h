#pragma once
#include "ai/Movement.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// The dash button: the hero dashes the way it faces, while gameplay input is on and a dash is
// allowed.
class MobileDash : public engine::Behaviour {
public:
    engine::Handle<Movement> movement;

    void Dash();

protected:
    void Start() override;
};

}  // namespace Gravik
