/*
 * Applies attack-type changes to a Damage, given directly or found through an object's entity. A
 * list runs in order, so when two mods name the same flag, the later one decides.
 */
#include "combat/AttackMod.h"

#include "combat/Damage.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

namespace Gravik {

// Any operation other than Add removes.
void AttackMod::Apply(Damage& damage) const {
    if (Operation == OperationType::Add)
        damage.AddAttackType(static_cast<int32_t>(AttackTypes));
    else
        damage.RemoveAttackType(static_cast<int32_t>(AttackTypes));
}

void AttackMod::Apply(const engine::SceneObject& object) const {
    if (Damage* damage = EntityManager::Get<Damage>(object)) Apply(*damage);
}

void AttackModX::Apply(const std::vector<AttackMod>& mods, Damage& damage) {
    for (const AttackMod& mod : mods) mod.Apply(damage);
}

// Finds the Damage once for the whole list; an entity without one is left alone.
void AttackModX::Apply(const std::vector<AttackMod>& mods, const engine::SceneObject& object) {
    if (Damage* damage = EntityManager::Get<Damage>(object)) Apply(mods, *damage);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(AttackMod::OperationType, "AttackMod.OperationType") {
    type.Values();
}

GRAVIK_REFLECT(AttackMod, "AttackMod") {
    type.Field("AttackTypes", &AttackMod::AttackTypes).Field("Operation", &AttackMod::Operation);
}
