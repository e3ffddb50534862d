#pragma once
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

// A button on a trigger: pushed when the hero stands in the trigger and presses Interact while the
// requirement holds; it runs OnPush with the hero and stays pushed until its reset settings re-arm
// it.
class PushButton2D : public engine::Behaviour {
public:
    InteractionRequirementSlot Requirement;
    Gravik::ResetSettings ResetSettings;
    MachineInteractionSlot OnPush;

    bool IsPushed() const { return isPushed; }
    // Pushes when not pushed and the requirement holds; false when nothing ran.
    bool TryInteract(engine::SceneObject* interactor);
    // Starts the re-arm count-down (nothing while disabled).
    void ResetIsPushed();
    void ResetIsPushedImmediate() { isPushed = false; }
    bool heroInside() const { return hero_.get() != nullptr; }

    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    GRAVIK_REFLECT_FRIEND;
    bool isPushed = false;
    engine::Handle<engine::SceneObject> hero_;
};

}  // namespace Gravik
