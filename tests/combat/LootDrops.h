#pragma once
#include <memory>

#include "combat/LootTable.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

// One entry of a loot table: that template at that chance, an amount drawn from [min, max].
inline std::shared_ptr<LootDrop> MakeLootDrop(engine::SceneObject* lootTemplate, float chance, int min,
                                              int max) {
    auto drop = std::make_shared<LootDrop>();
    drop->LootTemplate = lootTemplate;
    drop->Chance = chance;
    drop->Amount.Min = min;
    drop->Amount.Max = max;
    return drop;
}

}  // namespace Gravik
