/*
 * Keeps an entity's active effects as bits in one mask, with maps beside it for the caster, the
 * applying object and any running immunity. AddEffect fills these in, and every removal ends in
 * ForceRemoveEffect, which either clears the type at once or starts an immunity timer and leaves
 * the bit set. Update counts the timers down and clears each type that runs out. Listeners hear of
 * additions and removals through the two events, while the end of an immunity passes silently.
 */
#include "combat/StatusEffects.h"

#include <vector>

#include "engine/base/Enum.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace {

// The enum value is the bit's position, so a value of 3 gives the mask 8; values must stay within
// 0 to 31 to fit.
int32_t Bit(EffectType type) {
    return 1 << static_cast<int32_t>(type);
}

// Ownership is tested when the wait ends, not when it begins, so nothing happens if the effect has
// gone or changed caster by then.
engine::Routine RemoveLater(StatusEffects* self, float delay, EffectType type, int32_t casterId,
                            float immuneFor) {
    co_await engine::Seconds{delay};
    self->RemoveEffect(type, casterId, immuneFor);
}

}  // namespace

bool StatusEffects::HasEffect(EffectType type) const {
    return (effects_ & Bit(type)) != 0;
}

bool StatusEffects::OwnsEffect(EffectType type, int32_t casterId) const {
    if (!HasEffect(type)) return false;
    if (casterId == anyCaster) return true;
    const auto caster = effectCasterIds.find(type);
    return caster != effectCasterIds.end() && caster->second == casterId;
}

bool StatusEffects::IsCurrentlyImmuneTo(EffectType type) const {
    return HasEffect(type) && EffectIsBeingRemoved(type);
}

bool StatusEffects::EffectIsBeingRemoved(EffectType type) const {
    return immunityTimers.count(type) > 0;
}

bool StatusEffects::AddEffect(EffectType type, int32_t casterId, IStatusEffect* effect) {
    // The bit outlasts the effect during immunity, so this one test refuses both stacking and
    // reapplying to an immune victim.
    if (HasEffect(type)) return false;
    effects_ |= Bit(type);
    effectCasterIds[type] = casterId;
    Applied& applied = statusEffects[type];
    // A null effect fails the cast and is stored as a null plain pointer; its removal then reports
    // a proxy.
    if (dynamic_cast<const engine::Object*>(effect))
        applied = {engine::Handle<IStatusEffect>(effect), nullptr};
    else
        applied = {nullptr, effect};
    EffectAdded.Invoke(EntityManager::GetID(*this), effect);
    return true;
}

bool StatusEffects::RemoveEffect(EffectType type, int32_t casterId, float immuneFor) {
    if (!HasEffect(type) || !OwnsEffect(type, casterId) || EffectIsBeingRemoved(type)) return false;
    return ForceRemoveEffect(type, immuneFor);
}

void StatusEffects::Clear(EffectType type) {
    effects_ &= ~Bit(type);
    effectCasterIds.erase(type);
    immunityTimers.erase(type);
    statusEffects.erase(type);
}

bool StatusEffects::ForceRemoveEffect(EffectType type, float immuneFor) {
    if (!HasEffect(type)) return false;
    // The object is looked up before Clear, which erases its record, because the event below still
    // needs it.
    IStatusEffect* effect = nullptr;
    if (auto recorded = statusEffects.find(type); recorded != statusEffects.end())
        effect = recorded->second.get();
    if (!effect) {
        auto& proxy = proxies[type];
        if (!proxy) proxy = std::make_unique<ProxyEffect>(type);
        effect = proxy.get();
    }
    // Without new immunity the type is cleared even if an earlier immunity was still running,
    // which ends that one early.
    if (immuneFor <= 0.0f) {
        Clear(type);
    } else {
        if (EffectIsBeingRemoved(type)) return false;
        immunityTimers[type] = immuneFor;
    }
    EffectRemoved.Invoke(EntityManager::GetID(*this), effect);
    return true;
}

void StatusEffects::RemoveEffectDelayed(float delay, EffectType type, int32_t casterId, float immuneFor) {
    if (delay <= 0.0f) {
        RemoveEffect(type, casterId, immuneFor);
        return;
    }
    StartRoutine(RemoveLater(this, delay, type, casterId, immuneFor));
}

void StatusEffects::RemoveAllEffects() {
    for (const auto& [name, type] : engine::EnumEntries<EffectType>()) ForceRemoveEffect(type, 0.0f);
}

void StatusEffects::CheckImmunityTimers() {
    if (immunityTimers.empty()) return;
    // The keys are copied first because Clear erases from immunityTimers, which would invalidate a
    // loop walking the map itself.
    std::vector<EffectType> types;
    for (const auto& [type, timer] : immunityTimers) types.push_back(type);
    for (EffectType type : types) {
        float& timer = immunityTimers[type];
        timer -= engine::Time::deltaTime();
        if (timer <= 0.0f) Clear(type);
    }
}

void StatusEffects::Awake() {
    EntityManager::Register<StatusEffects>(this);
}

void StatusEffects::Update() {
    CheckImmunityTimers();
}

void StatusEffects::OnDisable() {
    // Goes through the forced path, so casters are ignored and listeners can still undo each
    // effect's changes.
    RemoveAllEffects();
}

void StatusEffects::OnDestroy() {
    EntityManager::Unregister<StatusEffects>(this);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(EffectType, "EffectType") {
    type.Values();
}

GRAVIK_REFLECT(StatusEffects, "StatusEffects") {
    type.Base<engine::Behaviour>().Interface<IDestroyOnDie>().Field("Resistance", &StatusEffects::Resistance);
}
