/*
 * Turns a hit reported by the Damage component on the same object into a tweened push of the
 * victim. Start subscribes OnDamageDealt to that component and OnDestroy takes it off again. The
 * Knockback entry in the victim's StatusEffects spans the flight: it is added before the tween
 * starts and removed when the tween completes, so hits landing in between push nothing.
 */
#include "combat/KnockbackEffect.h"

#include <cmath>

#include "ai/CheckDistance.h"
#include "combat/Damage.h"
#include "combat/EntityAnimator.h"
#include "combat/EntityUtility.h"
#include "combat/Health.h"
#include "combat/StatusEffects.h"
#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"
#include "world/PositionUtility.h"

namespace Gravik {

namespace {

const int32_t kForceHitHash = engine::Animator::StringToHash("ForceHit");

}  // namespace

void KnockbackEffect::FallIntoPitStandIn(Health& victim) {
    victim.Kill();
}

void KnockbackEffect::OnDamageDealt(int32_t victimId) {
    StatusEffects* status = EntityManager::Get<StatusEffects>(victimId);
    engine::SceneObject* body = EntityManager::Get(victimId);
    if (!status || !body || status->HasEffect(EffectType::Knockback)) return;
    // Resistance shortens the throw: an Amount of 2 with a resistance of 0.25 gives 1.5 units, and
    // a resistance of 1 gives none.
    const float distance = Amount * (1.0f - status->Resistance.Knockback);
    if (distance <= 0.0f) return;
    const engine::Vector3 at = body->transform().position();
    const engine::SceneObject* self = EntityManager::Get(EntityManager::GetID(*this));
    const engine::Vector3 from = self ? self->transform().position() : transform().position();
    engine::Vector3 direction(at.x - from.x, at.y - from.y, 0.0f);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Two bodies on the same spot give no direction, and dividing by a length near zero would
    // spoil the vector. A random direction stands in, or +x if that is near zero too.
    if (length > 1e-6f) {
        direction = direction / length;
    } else {
        const engine::Vector2 r = engine::Random::insideUnitCircle();
        const float rl = std::sqrt(r.x * r.x + r.y * r.y);
        direction = rl > 1e-6f ? engine::Vector3(r.x / rl, r.y / rl, 0.0f) : engine::Vector3(1, 0, 0);
    }
    const float radius = CheckDistance::GetHealthRadius(victimId);
    engine::Vector3 end =
        PositionUtility::GetValidPositionInDirection(at, direction, distance, false, radius);
    const float moved = std::sqrt((end.x - at.x) * (end.x - at.x) + (end.y - at.y) * (end.y - at.y));
    // Measures the distance that can be reached, not the one asked for. Returning before AddEffect
    // matters, because only the tween below removes the effect.
    if (moved < knockbackThreshold) return;
    const int32_t caster = EntityManager::GetID(*this);
    status->AddEffect(EffectType::Knockback, caster, this);
    if (const EntityAnimator* animator = EntityManager::Get<EntityAnimator>(victimId))
        if (engine::Animator* a = animator->Animator.get(); a && a->HasParameter(kForceHitHash))
            a->SetTrigger(kForceHitHash);
    const bool falls = PositionUtility::IsOverPit(end) && !EntityUtility::IsFlying(*body);
    // The direction has length 1, so this carries the victim one unit further in, provided that
    // point is over a pit too.
    if (falls && PositionUtility::IsOverPit(end + direction)) end = end + direction;
    const engine::Handle<Health> health(EntityManager::Get<Health>(victimId));
    // Read before the flight: a victim already dead when thrown is also killed on landing, even on
    // firm ground.
    const bool wasDead = health && health->IsDead();
    const engine::Handle<StatusEffects> victim(status);
    // Speed-based, so 2 units at speed 8 take 0.25 s. The callback holds handles and the caster id
    // instead of this, so it can finish after this component or the victim is destroyed.
    engine::Tweens::Move(body->transform(), end, knockbackSpeed)
        .SetSpeedBased()
        .OnComplete([health, victim, caster, falls, wasDead] {
            if (Health* h = health.get(); h && (falls || wasDead)) FallIntoPitStandIn(*h);
            if (StatusEffects* s = victim.get()) s->RemoveEffect(EffectType::Knockback, caster, 0.0f);
        });
}

void KnockbackEffect::Awake() {
    EntityManager::Register<KnockbackEffect>(this);
}

void KnockbackEffect::Start() {
    damage = GetComponent<Damage>();
    fireProjectile = GetComponent<FireProjectile>();
    if (Damage* d = damage.get()) d->DamageDealt.Add(this, &KnockbackEffect::OnDamageDealt);
}

void KnockbackEffect::OnDestroy() {
    EntityManager::Unregister<KnockbackEffect>(this);
    if (Damage* d = damage.get()) d->DamageDealt.Remove(this, &KnockbackEffect::OnDamageDealt);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(KnockbackEffect, "KnockbackEffect") {
    type.Base<engine::Behaviour>().Interface<IDestroyOnDie>().Interface<IStatusEffect>().Field(
        "Amount", &KnockbackEffect::Amount);
}
