/*
 * Answers questions about an entity from its StatusEffects component if it has one, and otherwise
 * from a per-world map that holds knockback casters only. Changes take the same route, so a
 * knockback is read back from the place it was written to. Without a current world, queries return
 * their neutral answer and changes do nothing.
 */
#include "combat/StatusEffectsQuery.h"

#include <map>

#include "combat/Health.h"
#include "combat/StatusEffects.h"
#include "engine/scene/World.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace {

// Entity id to the caster of its knockback, for entities that carry no status effects (towers,
// guards): a second harpoon must not hook what another one holds.
struct KnockbackMarks {
    std::map<int32_t, int32_t> casters;
};

// Null means either no world or no component, so callers that fall back to the marks must test the
// world again.
StatusEffects* Of(int32_t entityId) {
    return engine::World::Current() ? EntityManager::Get<StatusEffects>(entityId) : nullptr;
}

}  // namespace

bool StatusEffectsQuery::IsImmuneToStun(const Health& health) {
    const StatusEffects* status = Of(EntityManager::GetID(health));
    return status && status->IsCurrentlyImmuneTo(EffectType::Stunned);
}

float StatusEffectsQuery::KnockbackResistance(int32_t entityId) {
    const StatusEffects* status = Of(entityId);
    return status ? status->Resistance.Knockback : 0.0f;
}

bool StatusEffectsQuery::HasKnockback(int32_t entityId) {
    if (const StatusEffects* status = Of(entityId)) return status->HasEffect(EffectType::Knockback);
    if (!engine::World::Current()) return false;
    return engine::WorldState<KnockbackMarks>().casters.contains(entityId);
}

void StatusEffectsQuery::AddKnockback(int32_t entityId, int32_t casterId) {
    if (StatusEffects* status = Of(entityId)) {
        // No object is passed, so a later removal hands listeners a ProxyEffect of this type.
        status->AddEffect(EffectType::Knockback, casterId, nullptr);
        return;
    }
    if (!engine::World::Current()) return;
    // emplace keeps an existing entry, so the first caster holds the mark, just as AddEffect
    // refuses a second knockback.
    engine::WorldState<KnockbackMarks>().casters.emplace(entityId, casterId);
}

void StatusEffectsQuery::ForceRemoveKnockbackAndSlow(int32_t entityId) {
    if (StatusEffects* status = Of(entityId)) {
        status->ForceRemoveEffect(EffectType::Knockback, 0.0f);
        status->ForceRemoveEffect(EffectType::Slow, 0.0f);
        return;
    }
    if (!engine::World::Current()) return;
    engine::WorldState<KnockbackMarks>().casters.erase(entityId);
}

void StatusEffectsQuery::RemoveStun(int32_t entityId, int32_t casterId) {
    if (StatusEffects* status = Of(entityId)) status->RemoveEffect(EffectType::Stunned, casterId, 0.0f);
}

}  // namespace Gravik
