#pragma once
#include <cstdint>

#include "combat/IStatusEffect.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class BaseProjectile;
class Damage;
class FireProjectile;

// Poisons each victim of its entity's damage trigger: poisonTicks hits of poisonDamage, the first at
// once and then one every poisonTickFrequency seconds, unless the victim resists poison wholly. An
// entity without a damage trigger poisons through the projectiles it fires.
class PoisonEffect : public engine::Behaviour, public IDestroyOnDie, public IStatusEffect {
public:
    static constexpr int32_t poisonTicks = 5;
    static constexpr float poisonTickFrequency = 1.0f;
    static constexpr int32_t poisonDamage = 3;

    Gravik::EffectType EffectType() const override { return EffectType::Poison; }

    void OnDamageDealt(int32_t victimId);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnProjectileFired(BaseProjectile* projectile);

    engine::Handle<Damage> damage;
    engine::Handle<FireProjectile> fireProjectile;
};

}  // namespace Gravik
