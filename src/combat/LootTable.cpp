/*
 * Registers the fields of a loot entry and of its table with the reflection system, under their
 * member names.
 */
#include "combat/LootTable.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(LootDrop, "LootDrop") {
    type.Field("LootTemplate", &LootDrop::LootTemplate)
        .Field("Chance", &LootDrop::Chance)
        .Field("Amount", &LootDrop::Amount);
}

GRAVIK_REFLECT(LootTable, "LootTable") {
    type.Field("LootDrops", &LootTable::LootDrops)
        .Field("Exclusive", &LootTable::Exclusive)
        .Field("AlwaysDrop", &LootTable::AlwaysDrop);
}
