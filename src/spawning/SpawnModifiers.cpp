#include "spawning/SpawnModifiers.h"

#include "combat/Health.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

void ModifySpawnDamage::Modify(SceneObject&) {}
void ModifySpawnDamage::Unmodify(SceneObject&) {}

namespace {
Health* HealthOf(SceneObject& spawn) {
    if (Health* own = spawn.GetComponent<Health>()) return own;
    return spawn.GetComponentInChildren<Health>(true);
}
}  // namespace

void ModifySpawnHealth::Modify(SceneObject& spawn) {
    Health* health = HealthOf(spawn);
    if (!health) return;
    int32_t before = health->MaxHealth;
    health->MaxHealth = static_cast<int32_t>(static_cast<float>(before) * HealthMultiplier);
    health->HealTo(0);
    applied_[spawn.InstanceId()] = {before, health->MaxHealth};
}

void ModifySpawnHealth::Unmodify(SceneObject& spawn) {
    Health* health = HealthOf(spawn);
    if (!health) return;
    auto it = applied_.find(spawn.InstanceId());
    if (it != applied_.end() && it->second.after == health->MaxHealth)
        health->MaxHealth = it->second.before;
    else if (HealthMultiplier != 0)
        health->MaxHealth = static_cast<int32_t>(static_cast<float>(health->MaxHealth) / HealthMultiplier);
    if (it != applied_.end()) applied_.erase(it);
    health->HealTo(0);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT_INTERFACE(ISpawnModifier, "ISpawnModifier");

GRAVIK_REFLECT(ModifySpawnDamage, "ModifySpawnDamage") {
    type.Base<Behaviour>().Interface<ISpawnModifier>().Field("DamageMultiplier",
                                                             &ModifySpawnDamage::DamageMultiplier);
}

GRAVIK_REFLECT(ModifySpawnHealth, "ModifySpawnHealth") {
    type.Base<Behaviour>().Interface<ISpawnModifier>().Field("HealthMultiplier",
                                                             &ModifySpawnHealth::HealthMultiplier);
}
