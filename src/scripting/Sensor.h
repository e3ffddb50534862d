#pragma once
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "scripting/IInteractionRequirement.h"
#include "scripting/IMachineInteraction.h"
#include "scripting/ResetSettings.h"

namespace engine {
class Collider2D;
class SceneObject;
}  // namespace engine

namespace Gravik {

class Entity;

GRAVIK_ENUM(SensorTarget, int32_t, (Player, 0), (Entity, 1), (SceneObject, 2), (Tag, 3), (Layer, 4));

// Which objects set a sensor off: the requirement, when set, first; then the kind of target.
struct Sensor2DSettings {
    SensorTarget Target = SensorTarget::Player;
    std::vector<engine::Handle<Gravik::Entity>> TargetEntities;
    std::vector<engine::Handle<engine::SceneObject>> TargetSceneObjects;
    std::vector<std::string> TargetTags;
    int32_t TargetLayers = 0;
    InteractorRequirementSlot Requirement;

    // Player: the player's tag on the object or its entity's root; Entity: one of the entities;
    // SceneObject: one of the objects or below one; Tag: one of the tags on the object or its
    // entity's root; Layer: the object's layer in the mask.
    bool IsValidInteractor(engine::SceneObject* interactor) const;
};

// A trigger area (on the entity-trigger layer) that fires OnEnterSensor once per entry of a valid
// object and then shuts its trigger until its reset settings re-arm it.
class Sensor : public engine::Behaviour {
public:
    Gravik::ResetSettings ResetSettings;
    MachineInteractionSlot OnEnterSensor;
    Sensor2DSettings Settings;
    std::string GizmoLabel = "Sensor";

    bool SensorEntered() const { return sensorEntered; }
    // A change, once started, fires (when entered) and sets the trigger.
    void SensorEntered(bool value);
    // A valid object entered: fires unless already entered, then re-arms when the settings allow.
    void Interact(engine::SceneObject* interactor);
    void ResetTriggered();
    void ResetTriggeredImmediate();
    // Its own trigger, found on first use.
    engine::Collider2D* Trigger();

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    GRAVIK_REFLECT_FRIEND;
    void UpdateEntered();

    bool sensorEntered = false;
    bool hasStarted = false;
    engine::SceneObject* interactorSceneObject = nullptr;  // only during a contact
    engine::Handle<engine::Collider2D> trigger_;
};

}  // namespace Gravik
