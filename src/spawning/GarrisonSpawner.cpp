/*
 * Runs a monster den on top of Spawner, which drives it through the overridden hooks: it sets up
 * the loot, places each monster at a side and ends or resets the den once its spawns are dead.
 * GetSpawnPosition rolls the side into lastSide_ and OnSpawnMonster reads it, so the position has
 * to be asked for first. Without KeepAlive, the death of the last spawn kills the den's Health,
 * whose Died event leads to OnDied, the same end as when the den itself is killed.
 */
#include "spawning/GarrisonSpawner.h"

#include "audio/Sfx.h"
#include "audio/SoundUtility.h"
#include "combat/DefaultLootTables.h"
#include "combat/DropLoot.h"
#include "combat/EntityAnimator.h"
#include "combat/Health.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"
#include "spawning/GarrisonData.h"
#include "towers/ScrapAnalyzer.h"

using namespace engine;

namespace Gravik {

Event<int32_t> GarrisonSpawner::BeganSpawningSelf;
Event<int32_t> GarrisonSpawner::DoneSpawningSelf;

void GarrisonSpawner::Initialize() {
    Spawner::Initialize();
    EntityManager::Register<GarrisonSpawner>(this);
    // With None no side could be drawn, and monsters would appear on the den itself instead of
    // beside it.
    if (enabled() && Direction == SpawnDirection::None) {
        Log::Error("Garrison spawner does not have a spawn direction. Setting to all.", this);
        Direction = SpawnDirection::All;
    }
}

void GarrisonSpawner::Begin() {
    Spawner::Begin();
    health_ = EntityManager::Get<Health>(*this);
    // A KeepAlive den does not listen for its own death here; OnAllSpawnsKilled resets it instead.
    if (!KeepAlive)
        if (Health* health = health_.get()) health->Died.Add(this, &GarrisonSpawner::OnDied);
    if (DropLoot* drop = EntityManager::Get<DropLoot>(*this)) {
        drop->UseCustomMaxTries = true;
        drop->MaxTries = lootMaxTries;
        drop->LootTable = GetGarrisonLootTable();
    }
}

// A custom table wins even when it is empty. In the last fallback Begin assigns the DropLoot's own
// table back to it, which changes nothing.
LootTableRef GarrisonSpawner::GetGarrisonLootTable() const {
    if (UseCustomGarrisonLootTable) return GarrisonLootTable;
    if (LootTableRef table = DefaultLootTables::GetGarrisonLootTable(Type)) return table;
    if (LootTableRef any = DefaultLootTables::GetGarrisonLootTable(GarrisonType::Any_DefaultLootTableUseOnly))
        return any;
    const DropLoot* drop = EntityManager::Get<DropLoot>(*this);
    return drop ? drop->LootTable : nullptr;
}

float GarrisonSpawner::CountScrap() {
    return Spawner::CountScrap() + ScrapAnalyzer::CountScrap(GetGarrisonLootTable());
}

void GarrisonSpawner::OnTriggerSpawnerInternal() {
    StartRoutine(Rise(StartDelay.Value(), SpawnTime.Value()));
}

// The last wait raises no event; it only keeps the routine running while the den rises.
Routine GarrisonSpawner::Rise(float startDelay, float spawnTime) {
    const int32_t id = entityId();
    BeganSpawningSelf.Invoke(id);
    co_await Seconds{startDelay};
    DoneSpawningSelf.Invoke(id);
    co_await Seconds{spawnTime};
}

Vector3 GarrisonSpawner::GetSpawnPosition() {
    lastSide_ = SpawnDirectionX::GetRandomSpawnDirection(Direction);
    const Vector2 side = SpawnDirectionX::ToVector2(lastSide_);
    // The spread runs along the chosen side. For Right with the den at (10, 4), x is 10.75 and y
    // lies between 3.5 and 4.5.
    const Vector2 across = side.x != 0 ? Vector2(0, 1) : Vector2(1, 0);
    const float r = Random::Range(-sideSpread, sideSpread);
    const Vector3 at = transform().position();
    return {at.x + sideOffset * side.x + r * across.x, at.y + sideOffset * side.y + r * across.y, at.z};
}

void GarrisonSpawner::OnSpawnMonster(SceneObject& monster) {
    if (EntityAnimator* animator = EntityManager::Get<EntityAnimator>(monster))
        animator->SetFacing(SpawnDirectionX::ToVector2(lastSide_));
    PlayAnimation(&GarrisonData::SpawnMonsterAnimation);
}

void GarrisonSpawner::PlayAnimation(std::string GarrisonData::*state) {
    const GarrisonData* data = GarrisonUtility::Instance().GetData(Type);
    if (!data || (data->*state).empty()) return;
    if (Animator* animator = GetComponentInChildren<Animator>(true)) animator->Play(data->*state);
}

void GarrisonSpawner::OnAllSpawnsKilled() {
    RaiseSpawnerKilled();
    if (!KeepAlive) {
        // Kill reaches OnDied through Died, so the cleanup is left to that path.
        if (Health* health = health_.get()) health->Kill();
        return;
    }
    CleanUp();
    ResetSpawner();
}

void GarrisonSpawner::OnDied(int32_t) {
    SoundUtility::PlaySound3DAtTransformAndForget(Sfx::GarrisonCommonDie, transform());
    PlayAnimation(&GarrisonData::DieAnimation);
    if (Health* health = health_.get()) health->Died.Remove(this, &GarrisonSpawner::OnDied);
    CleanUp();
    // This removes the spawner component, not the den's whole object.
    Destroy(this);
}

void GarrisonSpawner::Teardown() {
    Spawner::Teardown();
    EntityManager::Unregister<GarrisonSpawner>(this);
    // Needed for a den that is torn down without having died, since Died would still hold this
    // handler.
    if (Health* health = health_.get()) health->Died.Remove(this, &GarrisonSpawner::OnDied);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(GarrisonSpawner, "GarrisonSpawner") {
    type.Base<Spawner>()
        .Field("Type", &GarrisonSpawner::Type)
        .Field("UseCustomGarrisonLootTable", &GarrisonSpawner::UseCustomGarrisonLootTable)
        .Field("GarrisonLootTable", &GarrisonSpawner::GarrisonLootTable)
        .Field("Direction", &GarrisonSpawner::Direction);
}
