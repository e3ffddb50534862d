#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

// An entity's hit points. Not built yet: the values and the death event that other subsystems read
// and hear; nothing deals damage, so nothing raises Died in play.
class Health : public engine::Behaviour {
public:
    int32_t MaxHealth = 0;
    bool isInvincible = false;
    // The entity id.
    engine::Event<int32_t> Died;

    int32_t CurrentHealth() const { return currentHealth; }
    void CurrentHealth(int32_t value) { currentHealth = value; }
    // Sets the current health; a value of 0 or less, or above the maximum, fills up to the maximum.
    void HealTo(int32_t value) { currentHealth = value <= 0 || value > MaxHealth ? MaxHealth : value; }

private:
    int32_t currentHealth = 0;
};

}  // namespace Gravik
