#pragma once
#include "combat/Attack.h"

namespace Gravik {

class BaseProjectile;

// The hero's boomerang: an attack that passes over shielded targets and waits for its boomerang to
// come back before it chooses again; it is on only while gameplay input is.
class BoomerangAttack : public Attack {
protected:
    void Begin() override;
    void OnDestroyed() override;
    bool IsBoomerangAttack() const override { return true; }

private:
    void OnBoomerangDestroyed(BaseProjectile* projectile);
    void OnIsGameplayInputEnabledChanged(bool enabled) { SetEnabled(enabled); }
};

}  // namespace Gravik
