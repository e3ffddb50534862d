#pragma once
#include <vector>

#include "engine/scene/Handle.h"
#include "scripting/IInteractionRequirement.h"
#include "scripting/IMachineAction.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

// Alerts every Npc on the listed objects and their active children.
class AlertNpc : public IMachineAction {
public:
    std::vector<engine::Handle<engine::SceneObject>> Npcs;
    void DoAction() override;
};

// Met by an object whose entity's Npc has been alerted.
class InteractorIsAlertedNpc : public IInteractorRequirement {
public:
    bool IsRequirementMet(engine::SceneObject* interactor) override;
};

}  // namespace Gravik
