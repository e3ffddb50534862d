#pragma once
#include <cstdint>
#include <string>

#include "combat/LootTable.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "spawning/GarrisonType.h"
#include "spawning/SpawnDirection.h"
#include "spawning/Spawner.h"

namespace Gravik {

class GarrisonData;
class Health;

// A monster den: an entity with health and loot that sends its monsters out of its sides. Without
// KeepAlive it dies when its last spawn is dead (SpawnerKilled first, then its own death); its own
// death, by the hero's hand or so, ends it without SpawnerKilled. Triggered, it raises
// BeganSpawningSelf, then DoneSpawningSelf after the rolled StartDelay, while it rises (SpawnTime).
class GarrisonSpawner : public Spawner {
public:
    static constexpr float sideOffset = 0.75f;
    static constexpr float sideSpread = 0.5f;
    static constexpr int32_t lootMaxTries = 50;

    GarrisonType Type = GarrisonType::TrollHut;
    bool UseCustomGarrisonLootTable = false;
    LootTableRef GarrisonLootTable;
    SpawnDirection Direction = SpawnDirection::None;

    // The den's entity id.
    static engine::Event<int32_t> BeganSpawningSelf;
    static engine::Event<int32_t> DoneSpawningSelf;

    // The custom table, else the default table of Type (or of any den), else the one its loot has.
    LootTableRef GetGarrisonLootTable() const;
    SpawnDirection LastSpawnDirection() const { return lastSide_; }
    // Its spawns' scrap and its own loot's.
    float CountScrap() override;

    // The den's animator (on its picture) plays the state its kind's data names for that moment:
    // rising, idle, sending a monster out, done. A blank name, a kind without data or a den without
    // an animator plays nothing.
    void PlayAnimation(std::string GarrisonData::*state);

protected:
    bool playSpawnAnimation() const override { return false; }
    void Initialize() override;
    void Begin() override;
    void OnTriggerSpawnerInternal() override;
    void OnSpawnMonster(engine::SceneObject& monster) override;
    engine::Vector3 GetSpawnPosition() override;
    void OnAllSpawnsKilled() override;
    void Teardown() override;

private:
    void OnDied(int32_t id);
    engine::Routine Rise(float startDelay, float spawnTime);

    SpawnDirection lastSide_ = SpawnDirection::None;
    engine::Handle<Health> health_;
};

}  // namespace Gravik
