#include "combat/StatusEffectsQuery.h"

#include <map>

#include "engine/scene/World.h"

namespace Gravik {

namespace {
// Entity id to the caster of its knockback.
struct KnockbackMarks {
    std::map<int32_t, int32_t> casters;
};
}  // namespace

bool StatusEffectsQuery::IsImmuneToStun(const Health&) {
    return false;
}

float StatusEffectsQuery::KnockbackResistance(int32_t) {
    return 0.0f;
}

bool StatusEffectsQuery::HasKnockback(int32_t entityId) {
    if (!engine::World::Current()) return false;
    return engine::WorldState<KnockbackMarks>().casters.contains(entityId);
}

void StatusEffectsQuery::AddKnockback(int32_t entityId, int32_t casterId) {
    if (!engine::World::Current()) return;
    engine::WorldState<KnockbackMarks>().casters.emplace(entityId, casterId);
}

void StatusEffectsQuery::ForceRemoveKnockbackAndSlow(int32_t entityId) {
    if (!engine::World::Current()) return;
    engine::WorldState<KnockbackMarks>().casters.erase(entityId);
}

void StatusEffectsQuery::RemoveStun(int32_t, int32_t) {}

}  // namespace Gravik
