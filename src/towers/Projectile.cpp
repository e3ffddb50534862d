/*
 * Moves a shot straight ahead each tick and ends it through HandleCollision, past its range or in
 * the victim that stops it.
 */
#include "towers/Projectile.h"

#include "combat/Health.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

namespace Gravik {

void Projectile::Tick() {
    const float step = TravelSpeed * engine::Time::deltaTime();
    transform().SetPosition(transform().position() + transform().right() * step);
    distanceTraveled += step;
    if (distanceTraveled > MaxDistance) HandleCollision(nullptr);
}

void Projectile::OnDamageDealt(int32_t victimId) {
    if (CanPierce()) {
        // From 2, two victims bring the count to 0 and the third stops the shot; -1 is not
        // lowered, so it never reaches 0.
        if (PierceCount > 0) --PierceCount;
        return;
    }
    Health* victim = EntityManager::Get<Health>(victimId);
    HandleCollision(victim ? &victim->sceneObject() : nullptr);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Projectile, "Projectile") {
    type.Base<BaseProjectile>()
        .Field("Piercing", &Projectile::Piercing)
        .Field("PierceCount", &Projectile::PierceCount);
}
