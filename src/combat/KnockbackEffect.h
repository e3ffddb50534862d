#pragma once
#include <cstdint>

#include "combat/IStatusEffect.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Damage;
class FireProjectile;
class Health;

// Throws each victim of the damage trigger beside it Amount units straight away from this entity,
// to the furthest point a body of the victim's size reaches (pits count as reachable), at
// knockbackSpeed. A victim thrown over a pit that does not fly falls and dies when it lands.
class KnockbackEffect : public engine::Behaviour, public IDestroyOnDie, public IStatusEffect {
public:
    static constexpr float knockbackSpeed = 8.0f;
    static constexpr float knockbackThreshold = 0.1f;

    float Amount = 1.0f;

    Gravik::EffectType EffectType() const override { return EffectType::Knockback; }

    void OnDamageDealt(int32_t victimId);
    // Not built yet: the death's pit fall. Meanwhile a victim that lands over a pit is killed.
    static void FallIntoPitStandIn(Health& victim);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Handle<Damage> damage;
    engine::Handle<FireProjectile> fireProjectile;
};

}  // namespace Gravik
