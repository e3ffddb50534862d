#pragma once
#include <cstdint>
#include <map>

#include "combat/IStatusEffect.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class PathAgent;
}

namespace Gravik {

class Damage;

// Slows each victim of the damage trigger beside it by Amount (a fraction of its speed) for
// Duration seconds; an Amount of exactly 1 stuns instead: the victim stands, leaves the avoidance
// layers, its tree pauses and its hits neither flash nor punch, and 1 s of stun immunity follows.
// The victim's own StatusEffects carries out the removal, so it outlives this component.
class SlowEffect : public engine::Behaviour, public IDestroyOnDie, public IStatusEffect {
public:
    static constexpr float stunImmunity = 1.0f;

    float Amount = 0.5f;
    float Duration = 1.0f;
    // A stun replaces a stun already on the victim.
    bool ForceApply = false;

    bool isStun() const { return Amount == 1.0f; }
    Gravik::EffectType EffectType() const override {
        return isStun() ? EffectType::Stunned : EffectType::Slow;
    }

    void OnDamageDealt(int32_t victimId);
    // Undoes what a slow or a stun did to the victim; the parts it lacks are skipped.
    static void ResetVictimState(int32_t victimId);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEffectRemoved(int32_t victimId, IStatusEffect* effect);
    void RemoveVictim(int32_t victimId);

    engine::Handle<Damage> damage;
    std::map<int32_t, engine::Handle<engine::PathAgent>> victims;
    std::map<int32_t, float> victimTimers;
};

}  // namespace Gravik
