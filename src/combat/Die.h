#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Health;

// The death of an entity. Built only as far as the first fights need it: when the entity's health
// dies, the components that stop with it are switched off (each after its own delay), the die
// animation counts as finished at once, and the entity is destroyed once the longest delay has
// passed. There are no die or recall animations, corpses, pit falls or revivals yet.
class Die : public engine::Behaviour {
public:
    // The die or the recall animation has finished.
    engine::Event<> DieOrRecallAnimationComplete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDied(int32_t entityId);
    engine::Routine SwitchOff(engine::Handle<engine::Behaviour> component, float delay);

    engine::Handle<Health> health;
};

}  // namespace Gravik
