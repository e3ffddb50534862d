#pragma once
#include "combat/DestructibleType.h"
#include "combat/LootTable.h"
#include "engine/scene/Behaviour.h"
#include "towers/IScrapCounter.h"

namespace Gravik {

// A destructible object: the entity that takes the hits is a child; this component picks the loot
// table that the child's DropLoot drops.
class Destructible : public engine::Behaviour, public IScrapCounter {
public:
    // The key of its default loot table.
    DestructibleType Type = DestructibleType::Crate;
    bool UseCustomLootTable = false;
    LootTableRef LootTable;

    // The custom table when flagged, else the scene's default table for the type, else the table of
    // the DropLoot registered for this object's entity.
    LootTableRef GetLootTable() const;
    float CountScrap() override;

    void Awake() override;
    void Start() override;
};

}  // namespace Gravik
