#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
}

namespace Gravik {

class BaseProjectile;
class FireProjectile;
class Health;

// Fires its entity's launcher every Delay seconds while the entity lives; any shot of the launcher,
// whoever caused it, restarts the period. It stands in for an attack animation: with an animator on
// its object, the period runs at that animator's "AttackAnimationSpeed" (what attack-speed
// upgrades raise), as the animation would.
class FireProjectileTimer : public engine::Behaviour {
public:
    static constexpr const char* attackSpeedParameter = "AttackAnimationSpeed";
    float Delay = 1.0f;

    // The animator's attack speed, or 1 without an animator holding the parameter.
    float AttackSpeed() const;

    void ResetTimer() { timer = Delay; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnProjectileFired(BaseProjectile* projectile);

    engine::Handle<Health> health;
    engine::Handle<FireProjectile> fireProjectile;
    engine::Handle<engine::Animator> animator;
    float timer = 0.0f;
    bool hasStarted = false;
};

}  // namespace Gravik
