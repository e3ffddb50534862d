/*
 * Fires an action when an accepted object enters a trigger, then shuts the trigger until it is
 * re-armed. OnTriggerEnter2D filters contacts through Settings and passes them to Interact, which
 * sets sensorEntered and calls UpdateEntered to run the action and switch the collider. Re-arming
 * clears the flag and takes the same route to open the collider again. Before Start only the flag
 * changes; Start then applies it.
 */
#include "scripting/Sensor.h"

#include <algorithm>

#include "core/scene/Layer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/MachineManager.h"
#include "shared/Entity.h"
#include "shared/EntityManager.h"

namespace Gravik {

bool Sensor2DSettings::IsValidInteractor(engine::SceneObject* interactor) const {
    if (!interactor || (Requirement && !Requirement->IsRequirementMet(interactor))) return false;
    const auto taggedOrRoot = [interactor](const std::string& tag) {
        return interactor->CompareTag(tag) || EntityManager::Get(*interactor)->CompareTag(tag);
    };
    switch (Target) {
        case SensorTarget::Player:
            return taggedOrRoot(PuzzleMachine::MachineManager::PlayerTag());
        case SensorTarget::Entity: {
            const int32_t id = EntityManager::GetID(*interactor);
            // Compares ids and skips handles whose entity is gone; an empty list accepts nothing.
            return std::any_of(TargetEntities.begin(), TargetEntities.end(),
                               [id](const auto& e) { return e && e->GetID() == id; });
        }
        case SensorTarget::SceneObject:
            // Climbs from the interactor through its parents for each live target, so a grandchild
            // of a target matches on the third step.
            for (const auto& target : TargetSceneObjects)
                for (const engine::Transform* t = &interactor->transform(); target && t; t = t->parent())
                    if (&t->sceneObject() == target.get()) return true;
            return false;
        case SensorTarget::Tag:
            return std::any_of(TargetTags.begin(), TargetTags.end(), taggedOrRoot);
        case SensorTarget::Layer:
            // Each layer is one bit: a mask of 12 (4 + 8) accepts layers 2 and 3, and a mask of 0
            // accepts none.
            return TargetLayers != 0 && (TargetLayers & (1 << interactor->layer())) != 0;
    }
    return false;
}

engine::Collider2D* Sensor::Trigger() {
    // Looks again whenever the handle is empty, so a collider that was missing or destroyed can
    // still be picked up later.
    if (!trigger_) trigger_ = GetComponent<engine::Collider2D>();
    return trigger_.get();
}

void Sensor::SensorEntered(bool value) {
    if (value == sensorEntered) return;
    sensorEntered = value;
    if (hasStarted) UpdateEntered();
}

void Sensor::UpdateEntered() {
    // Outside Interact no interactor is stored, so an action fired by Start gets null.
    if (sensorEntered)
        if (MachineInteractionSlot action = OnEnterSensor) action->DoAction(interactorSceneObject);
    // Reads the flag again after the action, so an action that re-arms the sensor leaves the
    // trigger open.
    if (engine::Collider2D* trigger = Trigger()) trigger->SetEnabled(!sensorEntered);
}

void Sensor::Interact(engine::SceneObject* interactor) {
    if (!enabled()) return;
    interactorSceneObject = interactor;
    if (!sensorEntered) {
        // Set before the action runs, so an action that leads back into Interact does not fire a
        // second time.
        sensorEntered = true;
        if (hasStarted) UpdateEntered();
    }
    // A raw pointer, dropped here so that it cannot outlive the object it points to.
    interactorSceneObject = nullptr;
    // Reached also when the sensor was already entered: such a call fires nothing but still counts
    // a use and may restart the count-down.
    if (ResetSettings.CanReset(true)) ResetTriggered();
}

void Sensor::ResetTriggered() {
    if (!enabled()) return;
    ResetSettings.StartResetDelay(*this, [this] { ResetTriggeredImmediate(); });
}

void Sensor::ResetTriggeredImmediate() {
    // Already re-armed, perhaps by a direct call while the count-down was waiting.
    if (!sensorEntered) return;
    sensorEntered = false;
    if (hasStarted) UpdateEntered();
}

void Sensor::Start() {
    // Replaces whatever layer the scene gave the object.
    sceneObject().SetLayer(static_cast<int>(Layer::EntityTrigger));
    hasStarted = true;
    // Applies a flag loaded or set before Start: true fires the action and shuts the trigger,
    // false opens it.
    UpdateEntered();
}

void Sensor::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.attachedRigidbody();
    engine::SceneObject* interactor = body ? &body->sceneObject() : &other.sceneObject();
    if (Settings.IsValidInteractor(interactor)) Interact(interactor);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SensorTarget, "SensorTarget") {
    type.Values();
}

GRAVIK_REFLECT(Sensor2DSettings, "Sensor2DSettings") {
    type.Field("Target", &Sensor2DSettings::Target)
        .Field("TargetEntities", &Sensor2DSettings::TargetEntities)
        .Field("TargetSceneObjects", &Sensor2DSettings::TargetSceneObjects)
        .Field("TargetTags", &Sensor2DSettings::TargetTags)
        .Field("TargetLayers", &Sensor2DSettings::TargetLayers)
        .Field("Requirement", &Sensor2DSettings::Requirement);
}

// sensorEntered is registered but hasStarted is not, so a loaded flag takes effect through Start.
GRAVIK_REFLECT(Sensor, "Sensor") {
    type.Base<engine::Behaviour>()
        .Field("ResetSettings", &Sensor::ResetSettings)
        .Field("OnEnterSensor", &Sensor::OnEnterSensor)
        .Field("Settings", &Sensor::Settings)
        .Field("GizmoLabel", &Sensor::GizmoLabel)
        .Field("sensorEntered", &Sensor::sensorEntered);
}
