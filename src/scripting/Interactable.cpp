/*
 * Runs a part's interaction if its optional requirement allows it, and marks the part as started
 * one frame after Begin.
 */
#include "scripting/Interactable.h"

#include "core/scene/ComponentX.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace Gravik::PuzzleMachine {

bool Interactable::TryInteract() {
    // Just the requirement is tested; a caller that needs the part started has to ask IsStarted.
    if (!IsOptionalRequirementMet(Requirement)) return false;
    OnInteract();
    return true;
}

void Interactable::Begin() {
    // A subclass whose Begin does not call this one leaves IsStarted false.
    ComponentX::DoNextFrame(this, [this](const CallArgs&) { isStarted = true; });
}

}  // namespace Gravik::PuzzleMachine

using namespace Gravik;

GRAVIK_REFLECT(PuzzleMachine::Interactable, "PuzzleMachine.Interactable") {
    type.Base<Behaviour>()
        .Field("Requirement", &PuzzleMachine::Interactable::Requirement)
        .Field("isStarted", &PuzzleMachine::Interactable::isStarted);
}
