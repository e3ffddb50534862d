/*
 * Holds an action that alerts Npcs and a requirement that lets only alerted ones through. Both
 * reach the Npc from a scene object, the action through its children and the requirement through
 * its entity id.
 */
#include "ai/AlertNpc.h"

#include "ai/Npc.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "shared/EntityManager.h"

namespace Gravik {

void AlertNpc::DoAction() {
    // Iterates over a copy, so an alert that changes Npcs cannot upset the loop.
    const auto listed = Npcs;
    for (const auto& entry : listed)
        if (engine::SceneObject* object = entry.get())
            for (Npc* npc : object->GetComponentsInChildren<Npc>()) npc->Alert();
}

bool InteractorIsAlertedNpc::IsRequirementMet(engine::SceneObject* interactor) {
    // No interactor, or an entity without an Npc, does not meet the requirement.
    const Npc* npc = interactor ? EntityManager::Get<Npc>(EntityManager::GetID(*interactor)) : nullptr;
    return npc && npc->IsAlerted;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(AlertNpc, "AlertNpc") {
    type.Interface<IMachineAction>().Field("Npcs", &AlertNpc::Npcs);
}

GRAVIK_REFLECT(InteractorIsAlertedNpc, "InteractorIsAlertedNpc") {
    type.Interface<IInteractorRequirement>();
}
