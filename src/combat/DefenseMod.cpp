/*
 * Switches defense flags on a Health, either given directly or looked up from a scene object, by
 * one mod or by a list applied in order.
 */
#include "combat/DefenseMod.h"

#include "combat/Health.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

namespace Gravik {

// Adding 2 to 5 gives 7; removing 4 from 7 leaves 3. Remove also clears a flag that was set before
// the matching Add.
void DefenseMod::Apply(Health& health) const {
    const int flags = static_cast<int>(DefenseTypes);
    const int now = static_cast<int>(health.DefenseTypes);
    health.DefenseTypes =
        static_cast<Gravik::DefenseTypes>(Operation == OperationType::Add ? now | flags : now & ~flags);
}

void DefenseMod::Apply(const engine::SceneObject& object) const {
    if (Health* health = EntityManager::Get<Health>(object)) Apply(*health);
}

// Later mods win: Add followed by Remove of the same flag leaves it off.
void DefenseModX::Apply(const std::vector<DefenseMod>& mods, Health& health) {
    for (const DefenseMod& mod : mods) mod.Apply(health);
}

void DefenseModX::Apply(const std::vector<DefenseMod>& mods, const engine::SceneObject& object) {
    if (Health* health = EntityManager::Get<Health>(object)) Apply(mods, *health);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(DefenseMod::OperationType, "DefenseMod.OperationType") {
    type.Values();
}

GRAVIK_REFLECT(DefenseMod, "DefenseMod") {
    type.Field("DefenseTypes", &DefenseMod::DefenseTypes).Field("Operation", &DefenseMod::Operation);
}
