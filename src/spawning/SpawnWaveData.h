#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "combat/CharacterType.h"
#include "combat/LootTable.h"
#include "core/collections/FloatRange.h"
#include "core/collections/IntRange.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "scripting/IMachineAction.h"

namespace engine {
class Sprite;
}

namespace Gravik {

class SpawnWaveData;

// Expected spawns of one monster type.
struct SpawnCount {
    int32_t Min = 0;
    int32_t Avg = 0;
    int32_t Max = 0;
    void CombineCount(const SpawnCount& other);
};

// Expected spawns of a wave, a spawner, a battle area or a wave number: totals and per type, the
// types in the order they first appear.
class SpawnWaveStats {
public:
    int32_t MinSpawns = 0;
    int32_t AvgSpawns = 0;
    int32_t MaxSpawns = 0;
    std::vector<std::pair<CombatCharacterType, SpawnCount>> SpawnCounts;

    SpawnWaveStats() = default;
    explicit SpawnWaveStats(const SpawnWaveData* wave) : wave_(wave) {}

    // A wave's own record: counts its bursts and types, then what its monsters spawn when they die.
    void Update();
    void CombineStats(const SpawnWaveStats& other);
    // The type's count, made zero on first use.
    SpawnCount& CountOf(CombatCharacterType type);
    const SpawnCount* FindCount(CombatCharacterType type) const;

private:
    void AddSpawnsOnDeath();
    const SpawnWaveData* wave_ = nullptr;
};

// One wave of a spawner, set up in the scene: Amount bursts of Burst spawns, the first after
// StartDelay, each later burst after Delay, its templates in list order or at random.
class SpawnWaveData {
public:
    bool Disabled = false;
    IntRange Amount{1, 1};
    IntRange Burst{1, 1};
    FloatRange StartDelay{0, 0};
    FloatRange Delay{0, 0};
    bool Randomize = false;
    std::vector<CombatCharacterType> Spawns;
    bool CustomLootTable = false;
    LootTableRef LootTable;
    std::vector<engine::Handle<engine::SceneObject>> SpawnTemplates;
    MachineActionSlot OnStartSpawning;
    MachineActionSlot OnDoneSpawning;
    MachineActionSlot OnSpawnWaveKilled;

    // Run-time.
    int32_t index = 0;
    engine::Handle<engine::SceneObject> CurrentSpawnTemplate;
    SpawnWaveStats Stats;

    // The next template (kept as CurrentSpawnTemplate); none, after an error line, for a wave
    // without templates.
    engine::SceneObject* NextSpawnTemplate();
    void Reset();
    void UpdateStats();
};

using SpawnWaveRef = std::shared_ptr<SpawnWaveData>;

// One queued spawn. Delay counts from the spawner's previous spawn (from the end of its countdown
// for the first).
struct SpawnData {
    SpawnWaveRef SpawnWaveData;
    CombatCharacterType MonsterType = CombatCharacterType::Any_DefaultLootTableUseOnly;
    float Delay = 0;
    engine::Handle<engine::SceneObject> SpawnTemplate;
    LootTableRef LootTable;
    engine::Handle<engine::Sprite> Icon;
    bool FirstSpawnOfBurst = false;
    bool FirstOfWave = false;
    bool LastOfWave = false;
};

}  // namespace Gravik
