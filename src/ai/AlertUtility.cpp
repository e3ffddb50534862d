/*
 * Looks up the monsters near a point and alerts each through the Npc registered under its entity
 * id; those without one are passed over.
 */
#include "ai/AlertUtility.h"

#include "ai/Npc.h"
#include "combat/EntityUtility.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

namespace Gravik {

void AlertUtility::AlertNearbyEnemiesInRadius(const engine::Vector3& position, float radius) {
    for (engine::Transform* t : EntityUtility::GetNearbyEntities(Team::Monster, position, radius))
        if (Npc* npc = EntityManager::Get<Npc>(EntityManager::GetID(*t))) npc->Alert();
}

}  // namespace Gravik
