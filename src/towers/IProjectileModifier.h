#pragma once
#include <vector>

namespace Gravik {

class BaseProjectile;

// Changes every projectile of a launcher, once before the projectile's set-up and once after.
// Not built yet: no modifier exists, so a launcher's list stays empty.
class IProjectileModifier {
public:
    virtual ~IProjectileModifier() = default;
    virtual void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) = 0;
    virtual void ModifyProjectile_AfterSetup(BaseProjectile& projectile) = 0;
};

struct ProjectileModifierUtility {
    // The order in which modifiers apply. Not built yet: modifiers have no priority, so the list
    // keeps the order in which they were added.
    static void Sort(std::vector<IProjectileModifier*>& modifiers) { (void)modifiers; }
};

}  // namespace Gravik
