/*
 * An alerted character that enters the sensor makes it raise an event bound to Ring, which calls
 * Alert; the base class then runs OnAlerted, which starts the swing, the spawner routine and the
 * spread of the alarm. The bell's sound hangs on an animation event, so it plays when the
 * animation raises it and not when Alert runs. Update keeps switching the sensor's collider off
 * and on, so that a character alerted while already inside can still ring.
 */
#include "ai/AlertBell.h"

#include <algorithm>
#include <memory>

#include "ai/AlertNpc.h"
#include "ai/AlertUtility.h"
#include "audio/Sfx.h"
#include "audio/SoundUtility.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "fx/AnimationEventInvoker.h"
#include "scripting/MachineActions.h"
#include "scripting/Sensor.h"
#include "spawning/Spawner.h"
#include "spawning/SpawnerTrigger.h"

namespace Gravik {

namespace {

// Walks the chain depth first: a trigger's own spawners go in before those of the triggers it
// chains. With A chaining B and B chaining A, the walk takes A, then B, and returns at once on
// meeting A again. Only triggers are checked for repeats, so a spawner listed by two triggers is
// added twice.
void AddSpawners(const SpawnerTrigger& trigger, std::vector<Spawner*>& out,
                 std::vector<const SpawnerTrigger*>& seen) {
    if (std::find(seen.begin(), seen.end(), &trigger) != seen.end()) return;
    // Marked before going down the chain, or a loop of triggers would recurse without end.
    seen.push_back(&trigger);
    for (const auto& s : trigger.Spawners)
        if (Spawner* spawner = s.get()) out.push_back(spawner);
    for (const auto& t : trigger.SpawnerTriggers)
        if (const SpawnerTrigger* chained = t.get()) AddSpawners(*chained, out, seen);
}

}  // namespace

// One seen list serves all the top-level triggers, so a trigger reached along two paths counts
// once. Empty handles are skipped.
std::vector<Spawner*> AlertBell::GetAllSpawnersRecursive() const {
    std::vector<Spawner*> out;
    for (const auto& s : Spawners)
        if (Spawner* spawner = s.get()) out.push_back(spawner);
    std::vector<const SpawnerTrigger*> seen;
    for (const auto& t : SpawnerTriggers)
        if (const SpawnerTrigger* trigger = t.get()) AddSpawners(*trigger, out, seen);
    return out;
}

void AlertBell::Awake() {
    Alertable::Awake();
    animator_ = GetComponentInChildren<engine::Animator>(true);
    sensor_ = GetComponentInChildren<Sensor>(true);
    // These settings overwrite whatever the sensor was given before Awake.
    if (Sensor* s = sensor_.get()) {
        s->ResetSettings.InteractMode = InteractMode::Once;
        s->Settings.Requirement = std::make_shared<InteractorIsAlertedNpc>();
        // An event rather than an action holding the bell, so the sensor's slot names nothing.
        auto ring = std::make_shared<MachineInteractionEvent>();
        ring->ActionInvoked.Add(this, &AlertBell::Ring);
        s->OnEnterSensor = ring;
        s->GizmoLabel = "Alert Bell";
    }
    if (auto* invoker = GetComponentInChildren<AnimationEventInvoker>(true))
        invoker->AnimationEvent.Add(this, &AlertBell::PlayAlertBellSound);
}

void AlertBell::Update() {
    toggleSensorTimer -= engine::Time::deltaTime();
    if (toggleSensorTimer > 0) return;
    // Set afresh rather than added to, so any overshoot is dropped: 0.02 less a frame of 0.05
    // gives -0.03, and the next wait is 1.0, not 0.97.
    toggleSensorTimer = toggleSensorFrequency;
    // Off and on again, so characters already standing inside are reported afresh.
    Sensor* s = sensor_.get();
    engine::Collider2D* trigger = s ? s->Trigger() : nullptr;
    // A collider that is switched off stays off; without this test the second call below would
    // turn it on.
    if (!trigger || !trigger->enabled()) return;
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
}

void AlertBell::OnAlerted() {
    if (engine::Animator* a = animator_.get()) a->SetTrigger("Trigger");
    // The alarm below does not wait for this routine to finish.
    StartRoutine(WakeSpawners());
    AlertUtility::AlertNearbyEnemiesInRadius(transform().position(), alertRadius);
}

engine::Routine AlertBell::WakeSpawners() {
    co_await SpawnerTrigger::TriggerInTurn(Spawners, SpawnerTriggers);
    // Reached only when the spawners and triggers have all had their turn.
    SoundUtility::PlaySoundAndForget(Sfx::GarrisonCommonActivate);
}

// Who rang makes no difference here, and Alert ignores a bell that has already been rung.
void AlertBell::Ring(engine::SceneObject*) {
    Alert();
}

void AlertBell::PlayAlertBellSound() {
    SoundUtility::PlaySound3DAtTransformAndForget(Sfx::ObjectAlertBellActivate, transform());
}

void AlertBell::OnDestroy() {
    if (auto* invoker = GetComponentInChildren<AnimationEventInvoker>(true))
        invoker->AnimationEvent.Remove(this, &AlertBell::PlayAlertBellSound);
    Alertable::OnDestroy();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(AlertBellType, "AlertBellType") {
    type.Values();
}

GRAVIK_REFLECT(AlertBell, "AlertBell") {
    type.Base<Alertable>()
        .Field("Spawners", &AlertBell::Spawners)
        .Field("SpawnerTriggers", &AlertBell::SpawnerTriggers)
        .Field("toggleSensorTimer", &AlertBell::toggleSensorTimer);
}
