/*
 * Deals a victim a fixed series of damage ticks and marks it as poisoned until the last one. Start
 * picks one of two routes: it listens to the entity's Damage if one is registered, else to its
 * FireProjectile, and then each fired projectile gets a copy of this component. A victim already
 * marked is skipped, so poison neither stacks nor restarts.
 */
#include "combat/PoisonEffect.h"

#include <memory>

#include "combat/Damage.h"
#include "combat/Health.h"
#include "combat/StatusEffects.h"
#include "core/scene/SceneObjectX.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "services/screens/RoutineManager.h"
#include "shared/EntityManager.h"
#include "shared/UIPopUpTextPool.h"
#include "towers/BaseProjectile.h"
#include "towers/FireProjectile.h"

namespace Gravik {

void PoisonEffect::OnDamageDealt(int32_t victimId) {
    StatusEffects* status = EntityManager::Get<StatusEffects>(victimId);
    if (!status || status->HasEffect(EffectType::Poison)) return;
    // Resistance is all or nothing here: 0.5 leaves 1.5, which passes, and each tick still deals
    // the full 3. A resistance of 1 leaves 0 and blocks the poison.
    if (poisonDamage * (1.0f - status->Resistance.Poison) <= 0.0f) return;
    const engine::Handle<Health> health(EntityManager::Get<Health>(victimId));
    const engine::Handle<StatusEffects> victim(status);
    const int32_t caster = EntityManager::GetID(*this);
    // Shared because the callback may be copied, and all copies must count down the same number.
    // It goes from 5 to 0, and the tick that reaches 0 removes the effect.
    auto left = std::make_shared<int32_t>(poisonTicks);
    RoutineManager::DoEvery(
        [health, victim, caster, left](const CallArgs&) {
            Health* h = health.get();
            // The victim can die, be destroyed or be switched off between ticks, so this is
            // checked anew on each one.
            if (!h || h->IsDead() || !h->sceneObject().activeInHierarchy()) return;
            h->TakeDamage(poisonDamage);
            UIPopUpTextPool::ShowPoisonPopupText(h->transform());
            if (--*left == 0)
                if (StatusEffects* s = victim.get()) s->RemoveEffect(EffectType::Poison, caster, 0.0f);
        },
        poisonTickFrequency, poisonTicks);
    status->AddEffect(EffectType::Poison, caster, this);
}

void PoisonEffect::OnProjectileFired(BaseProjectile* projectile) {
    // A launcher copies the effects beside it already; one copy poisons.
    if (!projectile || projectile->GetComponent<PoisonEffect>()) return;
    SceneObjectX::CopyComponent(projectile->sceneObject(), *this);
}

void PoisonEffect::Awake() {
    EntityManager::Register<PoisonEffect>(this);
}

void PoisonEffect::Start() {
    damage = EntityManager::Get<Damage>(*this);
    if (Damage* d = damage.get()) {
        d->DamageDealt.Add(this, &PoisonEffect::OnDamageDealt);
        // Leaves fireProjectile empty, so an entity with its own damage trigger does not also
        // poison through its projectiles.
        return;
    }
    fireProjectile = EntityManager::Get<FireProjectile>(*this);
    if (FireProjectile* f = fireProjectile.get())
        f->ProjectileFired.Add(this, &PoisonEffect::OnProjectileFired);
}

void PoisonEffect::OnDestroy() {
    EntityManager::Unregister<PoisonEffect>(this);
    if (Damage* d = damage.get()) d->DamageDealt.Remove(this, &PoisonEffect::OnDamageDealt);
    if (FireProjectile* f = fireProjectile.get())
        f->ProjectileFired.Remove(this, &PoisonEffect::OnProjectileFired);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PoisonEffect, "PoisonEffect") {
    type.Base<engine::Behaviour>().Interface<IDestroyOnDie>().Interface<IStatusEffect>();
}
