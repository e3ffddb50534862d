/*
 * Turns the hero's entry, or a call from another trigger, into a staggered start of spawners.
 * TriggerSpawners starts the Fire routine, which runs TriggerInTurn to its end before its own
 * action and sound. No separate flag records the firing: the disabled collider is that state.
 */
#include "spawning/SpawnerTrigger.h"

#include "audio/Sfx.h"
#include "audio/SoundUtility.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "spawning/Spawner.h"

using namespace engine;

namespace Gravik {

bool SpawnerTrigger::Activated() {
    // Without a collider this is false, and the setter does nothing.
    Collider2D* collider = Trigger();
    return collider && !collider->enabled();
}

void SpawnerTrigger::Activated(bool value) {
    if (Collider2D* collider = Trigger()) collider->SetEnabled(!value);
}

void SpawnerTrigger::Initialize() {
    // Contained spawners go after those listed in the scene; one that is both gets two entries.
    for (const auto& container : SpawnerContainers)
        if (SceneObject* c = container.get())
            for (Spawner* spawner : c->GetComponentsInChildren<Spawner>()) Spawners.emplace_back(spawner);
}

void SpawnerTrigger::OnHeroEnter(Collider2D&) {
    TriggerSpawners();
}

void SpawnerTrigger::TriggerSpawners() {
    if (Activated()) return;
    StartRoutine(Fire());
}

// The lists are taken by value because the routine outlives the call that starts it; references
// could dangle across the waits. Emptied handles are skipped without using up a frame.
Routine SpawnerTrigger::TriggerInTurn(std::vector<Handle<Spawner>> spawners,
                                      std::vector<Handle<SpawnerTrigger>> triggers) {
    for (const auto& entry : spawners) {
        Spawner* spawner = entry.get();
        if (!spawner) continue;
        spawner->TriggerSpawner();
        co_await EndOfFrame{};
    }
    for (const auto& entry : triggers) {
        SpawnerTrigger* trigger = entry.get();
        if (!trigger) continue;
        // This only starts the other trigger's routine, so its spawners may still be starting when
        // this one moves on.
        trigger->TriggerSpawners();
        co_await EndOfFrame{};
    }
}

Routine SpawnerTrigger::Fire() {
    // Set before the first wait, so a repeated call, or triggers chained in a circle, stop at the
    // check in TriggerSpawners.
    Activated(true);
    co_await TriggerInTurn(Spawners, SpawnerTriggers);
    if (MachineActionSlot action = OnActivated) action->DoAction();
    SoundUtility::PlaySoundAndForget(Sfx::GarrisonCommonActivate);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SpawnerTrigger, "SpawnerTrigger") {
    type.Base<HeroTrigger>()
        .Field("Spawners", &SpawnerTrigger::Spawners)
        .Field("SpawnerContainers", &SpawnerTrigger::SpawnerContainers)
        .Field("SpawnerTriggers", &SpawnerTrigger::SpawnerTriggers)
        .Field("OnActivated", &SpawnerTrigger::OnActivated);
}
