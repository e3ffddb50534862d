/*
 * Fires the entity's launcher when its die or recall animation completes. Start looks up both
 * components and subscribes, and OnDestroy unsubscribes.
 */
#include "towers/FireProjectileOnDie.h"

#include "combat/Die.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"

namespace Gravik {

void FireProjectileOnDie::Start() {
    fireProjectile = EntityManager::Get<FireProjectile>(*this);
    die = EntityManager::Get<Die>(*this);
    if (Die* d = die.get())
        d->DieOrRecallAnimationComplete.Add(this, &FireProjectileOnDie::OnDieOrRecallAnimationComplete);
}

void FireProjectileOnDie::OnDestroy() {
    if (Die* d = die.get())
        d->DieOrRecallAnimationComplete.Remove(this, &FireProjectileOnDie::OnDieOrRecallAnimationComplete);
}

void FireProjectileOnDie::OnDieOrRecallAnimationComplete(int32_t) {
    FireProjectile* f = fireProjectile.get();
    if (!f) return;
    // Lifts the target requirement, which would otherwise block shots without a target; the flag
    // stays set afterwards. An Amount of 0 or less fires nothing.
    f->DoesNotRequireTarget = true;
    for (int32_t i = 0; i < Amount; ++i) f->Fire();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(FireProjectileOnDie, "FireProjectileOnDie") {
    type.Base<engine::Behaviour>().Field("Amount", &FireProjectileOnDie::Amount);
}
