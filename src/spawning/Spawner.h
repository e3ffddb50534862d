#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/CharacterType.h"
#include "combat/LootTable.h"
#include "core/collections/FloatRange.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "scripting/IMachineAction.h"
#include "spawning/SpawnWaveData.h"
#include "towers/IScrapCounter.h"

namespace engine {
class Sprite;
}

namespace Gravik {

class BaseProjectile;
class Health;
class ISpawnModifier;

GRAVIK_ENUM(SpawnerState, int32_t, (Destroyed, 0), (Untriggered, 1), (Triggered, 2));

// The base of every monster source. Triggered, it counts down StartDelay + SpawnTime, then
// releases its queue (built from its waves) from the spawn pool, at most one monster a frame,
// follows each until it dies, and ends when every spawn is dead: then it resets (KeepAlive) or
// goes. The static active list says when combat starts (ActionStarted, whenever exactly one spawner
// is active, also on the way down from two) and ends (ActionEnded). Kinds say where spawns appear.
//
// Index: the scene fields; the events; the calls; the kinds' hooks; the run-time state.
class Spawner : public engine::Behaviour, public IScrapCounter {
public:
    static constexpr float incomingDuration = 10000.0f;
    static constexpr float returnToPoolDelay = 3.0f;
    static constexpr float destroyDelay = 1.0f;
    static constexpr float burstSpacing = 0.03f;
    static constexpr const char* iconFolder = "Sprites/MonsterIconSprites";
    static constexpr const char* fallbackIcon = "GiantSpider";

    // ---- Set in the scene.
    bool SpawnOnStart = false;
    SpawnerState state = SpawnerState::Destroyed;
    bool KeepAlive = false;
    FloatRange StartDelay{0, 0};
    FloatRange SpawnTime{0, 0};
    std::vector<SpawnWaveRef> SpawnWaves;
    MachineActionSlot OnTriggered;
    MachineActionSlot OnStartSpawning;
    MachineActionSlot OnDoneSpawning;
    MachineActionSlot OnSpawnerKilled;
    MachineActionSlot OnSpawnerReset;
    bool UseCustomDefaultSpawnLootTable = false;
    std::map<CombatCharacterType, LootTableRef> DefaultSpawnLootTables;

    // ---- Events (entity ids of the spawner, then of the monster where there is one).
    engine::Event<int32_t, float, float> SpawnTimerUpdated;
    engine::Event<int32_t, float, engine::Sprite*> SpawnsIncoming;
    engine::Event<int32_t, int32_t> MonsterSpawned;
    engine::Event<int32_t> Triggered;
    engine::Event<int32_t> StartSpawning;
    engine::Event<int32_t> DoneSpawning;
    engine::Event<int32_t> SpawnerKilled;
    engine::Event<int32_t> SpawnerReset;
    static engine::Event<> ActionStarted;
    static engine::Event<> ActionEnded;

    // ---- Calls.
    virtual void TriggerSpawner();
    void KillSpawner();
    void KillSpawnerAndSpawns();
    // Drops what is still queued; the dropped spawns leave the count, so the spawner can end.
    void StopSpawning();
    void TryIssueSpawnsIncoming();
    void InitializeSpawnQueue();
    void UpdateStats();
    LootTableRef GetLootTableForSpawn(CombatCharacterType type, const SpawnWaveData& wave) const;
    // The scrap its waves' spawns are expected to drop, disabled waves included: the rounded-up
    // average burst times average amount of spawns, in-order waves by type in turn, random ones at
    // the mean of their types.
    float CountScrap() override;

    SpawnerState State() const { return state; }
    void State(SpawnerState value);
    bool IsActive() const { return state == SpawnerState::Triggered; }
    int32_t IntState() const { return static_cast<int32_t>(state); }
    bool HasBeenTriggered() const { return hasBeenTriggered_; }
    float spawnTimer() const { return timer_; }
    void spawnTimer(float value);
    bool SpawnsIn() { return SpawnTime.Value() > 0; }
    int32_t TotalSpawns() const { return totalSpawns_; }
    int32_t TotalKilled() const { return totalKilled_; }
    size_t QueuedCount() const { return queue_.size(); }
    const std::deque<SpawnData>& Queue() const { return queue_; }
    int32_t SpawnsRemaining(const SpawnWaveData& wave) const;

    SpawnWaveStats Stats;

    static int ActiveSpawnerCount();
    // The active spawner at that place of the list; null (after an assertion) outside it.
    static Spawner* GetActiveSpawner(int index);
    // The icon shown for a type, the "GiantSpider" one when the type has none.
    static engine::Sprite* IconFor(CombatCharacterType type);

protected:
    // ---- What kinds override.
    virtual bool playSpawnAnimation() const = 0;
    virtual engine::Vector3 GetSpawnPosition() = 0;
    virtual void Initialize();
    virtual void Begin();
    virtual void OnTriggerSpawnerInternal() {}
    virtual void OnSpawnMonster(engine::SceneObject&) {}
    virtual void OnAllSpawnsKilled();
    virtual void Teardown();

    void Awake() final;
    void Start() final;
    void Update() override;
    void OnDestroy() final;

    void ResetSpawner();
    // Stops following the spawns and sub-spawners, drops the queue and leaves the active list.
    void CleanUp();
    void RaiseSpawnerKilled();
    int32_t entityId() const { return entityId_; }

private:
    void TriggerSpawnerInternal();
    bool SpawnMonster(const SpawnData& spawn);
    void OnMonsterDied(int32_t id);
    void OnSubSpawnerKilled(int32_t id);
    void OnSpawnProjectileDestroyed(BaseProjectile* projectile);
    void FollowSpawnProjectiles(engine::SceneObject& monster);
    void SwitchMonsterParts(engine::SceneObject& monster);
    bool PlaysSpawnAnimation(engine::SceneObject& monster) const;
    void LowerWave(const SpawnWaveRef& wave);
    void CheckAllKilled();
    void RaiseStartSpawning();
    static void Despawn(engine::Handle<engine::SceneObject> monster,
                        std::vector<engine::Handle<engine::Component>> modifiers);
    static void AddActive(int32_t id);
    static void RemoveActive(int32_t id);
    static void ActiveChanged();

    // ---- Run-time state.
    bool hasBeenTriggered_ = false;
    bool done_ = false;
    float timer_ = 0;
    float timerStart_ = 0;
    int32_t totalSpawns_ = 0;
    int32_t totalKilled_ = 0;
    int32_t entityId_ = 0;
    std::deque<SpawnData> queue_;
    std::optional<SpawnData> pending_;
    std::map<int32_t, SpawnWaveRef> spawnWaves_;
    std::map<const SpawnWaveData*, int32_t> remaining_;
    std::map<int32_t, engine::Handle<Health>> liveSpawns_;
    std::map<int32_t, engine::Handle<Spawner>> subSpawners_;
    std::map<int32_t, engine::Handle<BaseProjectile>> spawnProjectiles_;
    std::vector<engine::Handle<engine::Component>> modifiers_;  // each an ISpawnModifier
    // Nodes of the maps of live spawns given back by kills, for the next spawns to reuse.
    std::vector<std::map<int32_t, SpawnWaveRef>::node_type> spareWaveNodes_;
    std::vector<std::map<int32_t, engine::Handle<Health>>::node_type> spareLiveNodes_;
};

}  // namespace Gravik
