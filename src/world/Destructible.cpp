/*
 * Picks the loot table of a breakable object and hands it to the DropLoot below it. Awake comes
 * first and binds the object to its child entity or removes it; Start then writes the chosen table
 * into the child. The scrap count goes through the same choice, so both follow one rule.
 */
#include "world/Destructible.h"

#include "combat/DefaultLootTables.h"
#include "combat/DropLoot.h"
#include "core/scene/ComponentX.h"
#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"
#include "towers/ScrapAnalyzer.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(Destructible, "Destructible") {
    type.Base<Behaviour>()
        .Interface<IScrapCounter>()
        .Field("Type", &Destructible::Type)
        .Field("UseCustomLootTable", &Destructible::UseCustomLootTable)
        .Field("LootTable", &Destructible::LootTable);
}

namespace Gravik {

LootTableRef Destructible::GetLootTable() const {
    // The flag alone decides: an unset LootTable is returned as it is, without falling back to the
    // type's table.
    if (UseCustomLootTable) return LootTable;
    if (DefaultLootTables::HasDestructibleLootTable(Type))
        return DefaultLootTables::GetDestructibleLootTable(Type);
    const DropLoot* own = EntityManager::Get<DropLoot>(*this);
    return own ? own->LootTable : nullptr;
}

float Destructible::CountScrap() {
    return ScrapAnalyzer::CountScrap(GetLootTable());
}

void Destructible::Awake() {
    if (transform().childCount() > 0) {
        Entity::BindToChildEntity(sceneObject());
        return;
    }
    // The entity that takes the hits and drops the loot is a child; without one there is nothing to
    // destroy or drop.
    Log::Warning("Destructible on '" + SceneObjectX::GetPath(sceneObject()) +
                     "' has no children, so no entity to destroy; the object was removed",
                 this);
    Object::Destroy(&sceneObject());
}

void Destructible::Start() {
    // Overwrites whatever table the child carried; without a DropLoot below, nothing is written.
    if (DropLoot* dropLoot = ComponentX::GetComponentInChildrenOnly<DropLoot>(this, true, false))
        dropLoot->LootTable = GetLootTable();
}

}  // namespace Gravik
