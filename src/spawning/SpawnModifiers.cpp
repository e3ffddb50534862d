#include "spawning/SpawnModifiers.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

namespace {
std::vector<ISpawnModifier*>& Modifiers() {
    static std::vector<ISpawnModifier*> modifiers;
    return modifiers;
}
}  // namespace

void SpawnPooler::AddSpawnModifier(ISpawnModifier* modifier) {
    if (modifier) Modifiers().push_back(modifier);
}

void SpawnPooler::RemoveSpawnModifier(ISpawnModifier* modifier) {
    auto& all = Modifiers();
    all.erase(std::remove(all.begin(), all.end(), modifier), all.end());
}

const std::vector<ISpawnModifier*>& SpawnPooler::SpawnModifiers() {
    return Modifiers();
}

}  // namespace Gravik

GRAVIK_REFLECT(ModifySpawnDamage, "ModifySpawnDamage") {
    type.Base<engine::Behaviour>().Field("DamageMultiplier", &ModifySpawnDamage::DamageMultiplier);
}

GRAVIK_REFLECT(ModifySpawnHealth, "ModifySpawnHealth") {
    type.Base<engine::Behaviour>().Field("HealthMultiplier", &ModifySpawnHealth::HealthMultiplier);
}
