#pragma once
#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Behaviour.h"
#include "scripting/IInteractionRequirement.h"

namespace Gravik::PuzzleMachine {

// The base of puzzle-machine parts: something that is interacted with, under an optional
// requirement (none counts as met).
class Interactable : public engine::Behaviour {
public:
    InteractionRequirementSlot Requirement;

    // Runs OnInteract when the requirement is met; tells whether it ran.
    bool TryInteract();
    // From the frame after its first one.
    bool IsStarted() const { return isStarted; }

    void Start() override { Begin(); }

protected:
    // The first-frame step; subclasses call it first.
    virtual void Begin();
    virtual void OnInteract() {}

private:
    GRAVIK_REFLECT_FRIEND;
    bool isStarted = false;
};

}  // namespace Gravik::PuzzleMachine
