#pragma once
#include <cstdint>
#include <memory>

#include "combat/IDestroyOnDieWithDelay.h"
#include "combat/LootTable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace Gravik {

class Health;

// Rolls its loot table when its entity dies (or a chest opens) and throws the loot onto free spots
// near the entity, one object after the other.
class DropLoot : public engine::Behaviour, public IDestroyOnDieWithDelay {
public:
    // Inner radius of the ring in which drop spots are searched.
    static constexpr float minDropDistance = 0.5f;
    // The smallest DropDistance that authoring accepts.
    static constexpr float minMaxDropDistance = 1.0f;
    // Seconds between the flights of the objects of one entry.
    static constexpr float dropDelay = 0.15f;
    // Failed spot searches after which an entry stops searching.
    static constexpr int32_t maxDropPositionFailuresPermitted = 3;
    // An always-drop table whose entries cannot drop would be rolled for ever; it stops here.
    static constexpr int32_t maxAlwaysDropRolls = 1000;

    struct DropLootResult {
        bool Success = false;
        bool Dropped = false;
        bool TryAgain() const { return Success && !Dropped; }
    };

    LootTableRef LootTable;
    // Seconds from the trigger to the drop.
    float DropDelay = 0.0f;
    // Outer radius of the search ring.
    float DropDistance = minMaxDropDistance;
    // When set, every object lands here and no spot is searched.
    engine::Handle<engine::Transform> DropLocation;
    bool UseCustomMaxTries = false;
    int32_t MaxTries = 20;

    // An entry found no spot at all: the entry and the number of its objects not dropped.
    engine::Event<std::shared_ptr<LootDrop>, int32_t> DropLootFailed;

    float DieDelay() const override { return DropDelay + 0.1f; }
    bool HasDropLocation() const { return static_cast<bool>(DropLocation); }
    // A table with at least one entry whose amount can be above 0.
    bool HasLoot() const;

    // Drops the table now, or after DropDelay; nothing without loot.
    void HandleDropLoot();
    // One roll of the table.
    DropLootResult TryDropLoot();
    void ClearLootTable();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnDied(int32_t entityId);
    void Drop();

    engine::Handle<Health> health;
};

}  // namespace Gravik
