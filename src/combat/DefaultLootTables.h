#pragma once
#include <map>

#include "combat/CharacterType.h"
#include "combat/DestructibleType.h"
#include "combat/LootTable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "spawning/GarrisonType.h"

namespace Gravik {

// The scene's loot tables by monster, garrison and destructible kind, for owners without a table of
// their own. In each map the table under key 0 stands in for every kind that has none. Entries
// without a template drop scrap.
class DefaultLootTables : public engine::Behaviour {
public:
    static constexpr const char* scrapTemplateGuid = "8e647de237c211745ac25840861bd2ad";

    std::map<GarrisonType, LootTableRef> GarrisonLootTables;
    std::map<CombatCharacterType, LootTableRef> MonsterLootTables;
    std::map<DestructibleType, LootTableRef> DestructibleLootTables;

    // Whether the kind's own table or the key-0 table exists; false when the scene has none.
    static bool HasMonsterLootTable(CombatCharacterType type);
    static bool HasGarrisonLootTable(GarrisonType type);
    static bool HasDestructibleLootTable(DestructibleType type);
    // The kind's own table, else the key-0 table, else none; none when the scene has none.
    static LootTableRef GetMonsterLootTable(CombatCharacterType type);
    static LootTableRef GetGarrisonLootTable(GarrisonType type);
    static LootTableRef GetDestructibleLootTable(DestructibleType type);

    void Awake() override;

private:
    // The first root object of the active scene that carries the tables, initialised on first use;
    // looked up again once the held one is gone.
    static DefaultLootTables* getInstance();
    void Initialize();

    static engine::Handle<DefaultLootTables> instance;
};

}  // namespace Gravik
