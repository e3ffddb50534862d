#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Build;
class Movement;

// The recall button of the touch controls.
class MobileRecallTower : public engine::Behaviour {
public:
    // Recalls the tower in the hero's facing; nothing while gameplay input is off or without a hero.
    void RecallTower();

    void Start() override;

private:
    engine::Handle<Build> build;
    engine::Handle<Movement> movement;
};

}  // namespace Gravik
