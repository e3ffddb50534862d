#pragma once
#include <memory>
#include <vector>

#include "core/collections/IntRange.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

// One entry of a loot table. Entries are shared by reference: every dropper that holds the same
// table holds the same entries, so an amount drawn once is the amount of every later drop.
struct LootDrop {
    engine::Handle<engine::SceneObject> LootTemplate;
    // The probability, 0 to 1, that the entry drops when its table is rolled.
    float Chance = 1.0f;
    // How many objects the entry drops; drawn on its first read and kept.
    IntRange Amount;
};

// Entries in roll order.
struct LootTable {
    std::vector<std::shared_ptr<LootDrop>> LootDrops;
    // The roll stops after the first entry that dropped something.
    bool Exclusive = false;
    // The whole table is rolled again until something drops.
    bool AlwaysDrop = false;

    void Clear() { LootDrops.clear(); }
};

// A table held by reference; empty stands for no table.
using LootTableRef = std::shared_ptr<LootTable>;

}  // namespace Gravik
