/*
 * Tells which loot table a kind of monster, garrison or destructible uses. The static getters go
 * through getInstance, which finds the scene's component, holds it in a static handle and fills in
 * missing drop templates before handing it out. Find then picks the kind's table or the fallback.
 * Awake takes the same path, so a second component removes its own object.
 */
#include "combat/DefaultLootTables.h"

#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/saving/ResourceDatabase.h"
#include "services/screens/SceneManagerUtility.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(DefaultLootTables, "DefaultLootTables") {
    type.Base<Behaviour>()
        .Field("GarrisonLootTables", &DefaultLootTables::GarrisonLootTables)
        .Field("MonsterLootTables", &DefaultLootTables::MonsterLootTables)
        .Field("DestructibleLootTables", &DefaultLootTables::DestructibleLootTables);
}

namespace Gravik {

Handle<DefaultLootTables> DefaultLootTables::instance;

namespace {

// A key with an empty table counts as absent: if kind 3 holds a null table, the one under key 0 is
// returned. For kind 0 both passes look at the same key.
template <typename K>
LootTableRef Find(const std::map<K, LootTableRef>& tables, K type) {
    for (K key : {type, K{}}) {
        auto it = tables.find(key);
        if (it != tables.end() && it->second) return it->second;
    }
    return nullptr;
}

// Writes into the drops themselves and leaves templates already set alone. The missing flag is
// raised but not reset, so one flag can gather the result of several maps.
template <typename K>
void FillMissingTemplates(std::map<K, LootTableRef>& tables, SceneObject* scrap, bool& missing) {
    for (auto& [key, table] : tables) {
        if (!table) continue;
        for (auto& drop : table->LootDrops) {
            if (!drop || drop->LootTemplate) continue;
            if (scrap)
                drop->LootTemplate = scrap;
            else
                missing = true;
        }
    }
}

}  // namespace

DefaultLootTables* DefaultLootTables::getInstance() {
    if (DefaultLootTables* held = instance.get()) return held;
    DefaultLootTables* found = SceneManagerUtility::GetRootComponent<DefaultLootTables>();
    // A failed search is not remembered, so the next query looks again.
    if (!found) return nullptr;
    instance = found;
    found->Initialize();
    return found;
}

// The three maps share one flag, so a missing scrap template is logged once for them together.
void DefaultLootTables::Initialize() {
    SceneObject* scrap = ResourceDatabase::GetResourceByGuid<SceneObject>(scrapTemplateGuid);
    bool missing = false;
    FillMissingTemplates(GarrisonLootTables, scrap, missing);
    FillMissingTemplates(MonsterLootTables, scrap, missing);
    FillMissingTemplates(DestructibleLootTables, scrap, missing);
    if (missing)
        Log::Error(std::string("DefaultLootTables: the scrap template ") + scrapTemplateGuid +
                       " is not in the resource database; entries without a template drop nothing",
                   this);
}

// Also initialises the tables on waking, ahead of the first query. If the search finds nothing,
// this object stays.
void DefaultLootTables::Awake() {
    DefaultLootTables* current = getInstance();
    if (current && current != this) Object::Destroy(&sceneObject());
}

// Asks the getter, so both follow the same fallback.
bool DefaultLootTables::HasMonsterLootTable(CombatCharacterType type) {
    return GetMonsterLootTable(type) != nullptr;
}
bool DefaultLootTables::HasGarrisonLootTable(GarrisonType type) {
    return GetGarrisonLootTable(type) != nullptr;
}
bool DefaultLootTables::HasDestructibleLootTable(DestructibleType type) {
    return GetDestructibleLootTable(type) != nullptr;
}

LootTableRef DefaultLootTables::GetMonsterLootTable(CombatCharacterType type) {
    DefaultLootTables* tables = getInstance();
    return tables ? Find(tables->MonsterLootTables, type) : nullptr;
}
LootTableRef DefaultLootTables::GetGarrisonLootTable(GarrisonType type) {
    DefaultLootTables* tables = getInstance();
    return tables ? Find(tables->GarrisonLootTables, type) : nullptr;
}
LootTableRef DefaultLootTables::GetDestructibleLootTable(DestructibleType type) {
    DefaultLootTables* tables = getInstance();
    return tables ? Find(tables->DestructibleLootTables, type) : nullptr;
}

}  // namespace Gravik
