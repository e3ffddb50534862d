#pragma once
#include <cstdint>

#include "towers/BaseProjectile.h"

namespace Gravik {

// Flies straight along its own right axis until it hits a wall, reaches the end of its range or
// stops in a victim; a piercing one passes through PierceCount victims first (a negative count
// never runs out).
class Projectile : public BaseProjectile {
public:
    bool Piercing = false;
    int32_t PierceCount = -1;

    bool CanPierce() const { return Piercing && PierceCount != 0; }

    void Update() override { Tick(); }

protected:
    virtual void Tick();
    const std::type_info& ReusableKind() const override { return typeid(Projectile); }
    void OnDamageDealt(int32_t victimId) override;
};

}  // namespace Gravik
