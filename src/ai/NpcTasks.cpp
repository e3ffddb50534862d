/*
 * Two tree leaves pass a decision on to the Npc found through the entity id of the object in their
 * variable. Both return Failure even after acting, so a selector above them goes on to its next
 * child.
 */
#include "ai/NpcTasks.h"

#include "ai/Npc.h"
#include "ai/Patroller_DEPRECATED.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace {

Npc* NpcOf(const engine::Shared<engine::Handle<engine::SceneObject>>& object) {
    const engine::SceneObject* o = object.Get().get();
    return o ? EntityManager::Get<Npc>(EntityManager::GetID(*o)) : nullptr;
}

}  // namespace

engine::TaskStatus FinishActing::OnUpdate() {
    // In a state other than ActorBehavior the cast gives null and nothing happens.
    if (Npc* npc = NpcOf(ActorGO))
        if (auto* acting = dynamic_cast<ActorBehavior*>(npc->CurrentBehavior())) acting->FinishActing();
    return engine::TaskStatus::Failure;
}

engine::TaskStatus Alert::OnUpdate() {
    engine::SceneObject* patroller = PatrollerGO.Get().get();
    // The older component is looked up on the object itself, the Npc through its entity id; where
    // both exist, both are alerted.
    if (auto* old = patroller ? patroller->GetComponent<Patroller_DEPRECATED>() : nullptr) old->Alert();
    if (Npc* npc = NpcOf(PatrollerGO)) npc->Alert();
    return engine::TaskStatus::Failure;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(FinishActing, "FinishActing") {
    type.Base<engine::Action>().Field("ActorGO", &FinishActing::ActorGO);
}

GRAVIK_REFLECT(Gravik::Alert, "Alert") {
    type.Base<engine::Action>().Field("PatrollerGO", &Gravik::Alert::PatrollerGO);
}
