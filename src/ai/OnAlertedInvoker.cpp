/*
 * Follows characters and bells through four maps keyed by entity id, in which an entry stands for
 * one subscription. An alert moves a character from the watched map to the healths whose death is
 * awaited, and a bell adds its spawners to theirs. Deaths and cleared spawners take entries out
 * again, and OnAllClear runs when both of those maps are empty. CleanUp relies on the maps to find
 * every handler it has to remove.
 */
#include "ai/OnAlertedInvoker.h"

#include "ai/AlertBell.h"
#include "ai/Npc.h"
#include "combat/Health.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "shared/EntityManager.h"
#include "spawning/Spawner.h"

namespace Gravik {

void OnAlertedInvoker::Start() {
    Initialize();
    hasStarted = true;
}

void OnAlertedInvoker::OnEnable() {
    // The first enable comes before Start, which does the first Initialize; only later enables
    // subscribe from here.
    if (hasStarted) Initialize();
}

void OnAlertedInvoker::OnDisable() {
    CleanUp();
}

void OnAlertedInvoker::OnDestroy() {
    CleanUp();
}

void OnAlertedInvoker::Initialize() {
    if (Targets.empty()) Targets.emplace_back(&sceneObject());
    for (const auto& target : Targets) {
        engine::SceneObject* object = target.get();
        if (!object) continue;
        for (Npc* npc : object->GetComponentsInChildren<Npc>(true)) {
            const int32_t id = EntityManager::GetID(*npc);
            // Targets can overlap, for example a parent and its own child. For an id already in
            // the map emplace changes nothing, and skipping it keeps the handler from being added
            // twice.
            if (!allNpcs.emplace(id, npc).second) continue;
            npc->Alerted.Add(this, &OnAlertedInvoker::NpcAlerted);
        }
        const auto bells = object->GetComponentsInChildren<AlertBell>(true);
        // Only a warning: the characters of a target without a bell are still watched.
        if (bells.empty())
            engine::Log::Warning("No alert bell found! Make sure to add as child of this game object!", this);
        for (AlertBell* bell : bells) {
            const int32_t id = EntityManager::GetID(*bell);
            if (!allAlertBells.emplace(id, bell).second) continue;
            bell->Alerted.Add(this, &OnAlertedInvoker::BellAlerted);
        }
    }
}

// Handlers go before the maps are cleared, because the maps are the only record of them. Objects
// already destroyed give null and are passed over. A second call, as when OnDestroy follows
// OnDisable, finds empty maps and does nothing.
void OnAlertedInvoker::CleanUp() {
    for (auto& [id, npc] : allNpcs)
        if (Npc* n = npc.get()) n->Alerted.Remove(this, &OnAlertedInvoker::NpcAlerted);
    for (auto& [id, bell] : allAlertBells)
        if (AlertBell* b = bell.get()) b->Alerted.Remove(this, &OnAlertedInvoker::BellAlerted);
    for (auto& [id, health] : allAlertedNpcHealths)
        if (Health* h = health.get()) h->Died.Remove(this, &OnAlertedInvoker::NpcDied);
    for (auto& [id, spawner] : allAlertedSpawners)
        if (Spawner* s = spawner.get()) s->SpawnerKilled.Remove(this, &OnAlertedInvoker::SpawnerKilled);
    Targets.clear();
    allNpcs.clear();
    allAlertBells.clear();
    allAlertedNpcHealths.clear();
    allAlertedSpawners.clear();
}

void OnAlertedInvoker::NpcAlerted(int32_t entityId) {
    // Runs before the character's health is tracked, so allClear() read from inside the action
    // does not count this character yet.
    if (MachineActionSlot action = OnNpcAlerted) action->DoAction();
    if (auto watched = allNpcs.find(entityId); watched != allNpcs.end()) {
        // A watched character reports one alert only; its entry goes together with the handler.
        if (Npc* npc = watched->second.get()) npc->Alerted.Remove(this, &OnAlertedInvoker::NpcAlerted);
        allNpcs.erase(watched);
    }
    Health* health = EntityManager::Get<Health>(entityId);
    if (!health) return;
    // When the id is already tracked, the old handler is removed first, so one death never calls
    // NpcDied twice.
    if (auto tracked = allAlertedNpcHealths.find(entityId); tracked != allAlertedNpcHealths.end())
        if (Health* old = tracked->second.get()) old->Died.Remove(this, &OnAlertedInvoker::NpcDied);
    health->Died.Add(this, &OnAlertedInvoker::NpcDied);
    allAlertedNpcHealths[entityId] = health;
}

void OnAlertedInvoker::NpcDied(int32_t entityId) {
    auto tracked = allAlertedNpcHealths.find(entityId);
    // An unknown id returns before TryAllClear, so a stray death cannot run OnAllClear.
    if (tracked == allAlertedNpcHealths.end()) return;
    if (Health* h = tracked->second.get()) h->Died.Remove(this, &OnAlertedInvoker::NpcDied);
    allAlertedNpcHealths.erase(tracked);
    TryAllClear();
}

void OnAlertedInvoker::BellAlerted(int32_t entityId) {
    AlertBell* bell = EntityManager::Get<AlertBell>(entityId);
    if (!bell) return;
    for (Spawner* spawner : bell->GetAllSpawnersRecursive()) {
        const int32_t id = EntityManager::GetID(*spawner);
        // A spawner reached from two bells, or from one bell rung twice, is counted once while it
        // is tracked.
        if (!allAlertedSpawners.emplace(id, spawner).second) continue;
        spawner->SpawnerKilled.Add(this, &OnAlertedInvoker::SpawnerKilled);
    }
}

void OnAlertedInvoker::SpawnerKilled(int32_t entityId) {
    auto tracked = allAlertedSpawners.find(entityId);
    if (tracked == allAlertedSpawners.end()) return;
    if (Spawner* s = tracked->second.get()) s->SpawnerKilled.Remove(this, &OnAlertedInvoker::SpawnerKilled);
    allAlertedSpawners.erase(tracked);
    TryAllClear();
}

// Called only after an entry was removed, so the empty maps at the start do not count as all
// clear. With two alerted characters and one spawner, the first two removals leave something
// behind and the third runs OnAllClear. A later alert that is cleared in turn runs it again.
void OnAlertedInvoker::TryAllClear() {
    if (!allClear()) return;
    if (MachineActionSlot action = OnAllClear) action->DoAction();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(OnAlertedInvoker, "OnAlertedInvoker") {
    type.Base<engine::Behaviour>()
        .Field("OnNpcAlerted", &OnAlertedInvoker::OnNpcAlerted)
        .Field("OnAllClear", &OnAlertedInvoker::OnAllClear)
        .Field("Targets", &OnAlertedInvoker::Targets);
}
