#pragma once

namespace Gravik {

class BaseProjectile;

// Changes every projectile of a launcher, once before the projectile's set-up and once after, in
// the order of the priorities (lower first). Holds no state between shots: one object serves
// every projectile it is applied to.
class IProjectileModifier {
public:
    virtual ~IProjectileModifier() = default;
    virtual int GetPriority() const = 0;
    virtual void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) = 0;
    virtual void ModifyProjectile_AfterSetup(BaseProjectile& projectile) = 0;
};

}  // namespace Gravik
