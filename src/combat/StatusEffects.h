#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "combat/Health.h"
#include "combat/IStatusEffect.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// The status effects an entity suffers: one bit per effect type, set while the effect is active
// and through the immunity that may follow its removal, the object that applied it and its
// caster. Effects never stack: a type is on or off.
class StatusEffects : public engine::Behaviour, public IDestroyOnDie {
public:
    static constexpr int32_t anyCaster = -1;

    Gravik::Resistance Resistance;

    // The entity id and the effect.
    engine::Event<int32_t, IStatusEffect*> EffectAdded;
    engine::Event<int32_t, IStatusEffect*> EffectRemoved;

    // ---- Queries. HasEffect is true while active or immune.
    bool HasEffect(EffectType type) const;
    bool OwnsEffect(EffectType type, int32_t casterId) const;
    bool IsCurrentlyImmuneTo(EffectType type) const;
    bool EffectIsBeingRemoved(EffectType type) const;
    int32_t effects() const { return effects_; }

    // ---- Changes. False, with no event, when nothing changed.
    bool AddEffect(EffectType type, int32_t casterId, IStatusEffect* effect);
    // Only the owning caster (or anyCaster) removes, and not while the type is being removed.
    bool RemoveEffect(EffectType type, int32_t casterId, float immuneFor);
    // With immuneFor above 0 the bit stays for that long (a second such removal is refused).
    bool ForceRemoveEffect(EffectType type, float immuneFor);
    // RemoveEffect after delay seconds of game time, run by this component (at once for 0 or less).
    void RemoveEffectDelayed(float delay, EffectType type, int32_t casterId, float immuneFor);
    void RemoveAllEffects();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Clear(EffectType type);
    void CheckImmunityTimers();

    int32_t effects_ = 0;
    // What applied each effect: a component by handle (it may be gone by the removal), any other
    // object as given.
    struct Applied {
        engine::Handle<IStatusEffect> component;
        IStatusEffect* plain = nullptr;
        IStatusEffect* get() const { return plain ? plain : component.get(); }
    };
    std::map<EffectType, Applied> statusEffects;
    std::map<EffectType, float> immunityTimers;
    std::map<EffectType, int32_t> effectCasterIds;
    // Proxies made for removals of effects whose object was not recorded; kept while they may be heard.
    std::map<EffectType, std::unique_ptr<ProxyEffect>> proxies;
};

}  // namespace Gravik
