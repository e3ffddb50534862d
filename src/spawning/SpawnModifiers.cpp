#include "spawning/SpawnModifiers.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

using namespace Gravik;

namespace Gravik {

namespace {

// The current World's modifiers, as handles: a modifier destroyed without being removed drops out.
using Modifiers = engine::PerWorld<std::vector<engine::Handle<ISpawnModifier>>>;

}  // namespace

void SpawnPooler::AddSpawnModifier(ISpawnModifier* modifier) {
    if (!modifier) return;
    if (auto* all = engine::World::RequireService<Modifiers>("SPAWN: AddSpawnModifier needs a World"))
        all->value.emplace_back(modifier);
}

void SpawnPooler::RemoveSpawnModifier(ISpawnModifier* modifier) {
    if (auto* all = engine::World::CurrentService<Modifiers>())
        std::erase_if(all->value, [modifier](const auto& h) { return !h || h.get() == modifier; });
}

std::vector<ISpawnModifier*> SpawnPooler::SpawnModifiers() {
    std::vector<ISpawnModifier*> live;
    if (const auto* all = engine::World::CurrentService<Modifiers>())
        for (const auto& h : all->value)
            if (ISpawnModifier* m = h.get()) live.push_back(m);
    return live;
}

}  // namespace Gravik

GRAVIK_REFLECT(ModifySpawnDamage, "ModifySpawnDamage") {
    type.Base<engine::Behaviour>().Field("DamageMultiplier", &ModifySpawnDamage::DamageMultiplier);
}

GRAVIK_REFLECT(ModifySpawnHealth, "ModifySpawnHealth") {
    type.Base<engine::Behaviour>().Field("HealthMultiplier", &ModifySpawnHealth::HealthMultiplier);
}
