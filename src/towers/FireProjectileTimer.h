#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class BaseProjectile;
class FireProjectile;
class Health;

// Fires its entity's launcher every Delay seconds while the entity lives; any shot of the launcher,
// whoever caused it, restarts the period.
class FireProjectileTimer : public engine::Behaviour {
public:
    float Delay = 1.0f;

    void ResetTimer() { timer = Delay; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnProjectileFired(BaseProjectile* projectile);

    engine::Handle<Health> health;
    engine::Handle<FireProjectile> fireProjectile;
    float timer = 0.0f;
    bool hasStarted = false;
};

}  // namespace Gravik
