#pragma once
#include <cstdint>

#include "combat/Health.h"

namespace Gravik {

// The hero's health: below a quarter of its maximum the peripherals show the injured lighting.
class HeroHealth : public Health {
public:
    HeroHealth() { MaxHealth = 100; }

protected:
    void OnUpdateHealth() override;

private:
    bool wasSeriouslyInjured = false;
};

// Sets the hero's maximum health for this scene on its first frame and heals it to full.
class SetHeroHealth : public engine::Behaviour {
public:
    int32_t Health = 100;

    void Start() override;
};

}  // namespace Gravik
