/*
 * Awake copies the patrol settings into the AIVariables found below this object; after that, only
 * Alert and SetActing change them. SetUp is the part both classes share, and the actor adds its
 * own variables only when it succeeds.
 */
#include "ai/Patroller_DEPRECATED.h"

#include "ai/AIVariables.h"
#include "ai/NpcBehavior.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "shared/Entity.h"
#include "shared/EntityID.h"
#include "shared/EntityManager.h"

namespace Gravik {

bool Patroller_DEPRECATED::SetUp() {
    aiVariables_ = GetComponentInChildren<AIVariables>(true);
    AIVariables* v = aiVariables_.get();
    if (!v) {
        engine::Log::Error("Patroller needs to have monster child transform.", this);
        return false;
    }
    // The handle is already stored when this fails, so Alert and SetActing still reach the
    // variables without a path.
    if (!WritePatrol(sceneObject(), v, RandomizePath, LoiterDuration)) return false;
    if (Entity* entity = GetComponentInChildren<Entity>(true)) {
        EntityID* id = GetComponent<EntityID>();
        // An id component already present is reused. Without an Entity below, the step is left out
        // and SetUp still succeeds.
        if (!id) id = sceneObject().AddComponent<EntityID>();
        id->Init(*entity);
    }
    return true;
}

void Patroller_DEPRECATED::Awake() {
    if (enabled()) SetUp();
}

void Patroller_DEPRECATED::Alert() {
    // Patrolling is switched off before the action runs, and the action runs even without
    // variables. Nothing limits this to one alert.
    if (AIVariables* v = aiVariables()) v->SetSharedVariableValue("IsPatrol", false);
    if (MachineActionSlot action = OnAlert) action->DoAction();
}

void Actor_DEPRECATED::Awake() {
    if (!enabled()) return;
    // Must come before SetUp, which passes the value on to WritePatrol.
    RandomizePath = false;
    if (!SetUp()) return;
    // Needs no null check, as SetUp returns true only with variables.
    AIVariables* v = aiVariables();
    v->SetSharedVariableValue("IsActing", IsActing);
    v->SetSharedVariableValue("ActorTargetPosition", ActorTargetPosition);
}

void Actor_DEPRECATED::SetActing(bool isActing) {
    // Kept in the field too, so a call made before Awake is written when Awake runs.
    IsActing = isActing;
    if (AIVariables* v = aiVariables()) v->SetSharedVariableValue("IsActing", isActing);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Patroller_DEPRECATED, "Patroller_DEPRECATED") {
    type.Base<engine::Behaviour>()
        .Field("RandomizePath", &Patroller_DEPRECATED::RandomizePath)
        .Field("LoiterDuration", &Patroller_DEPRECATED::LoiterDuration)
        .Field("OnAlert", &Patroller_DEPRECATED::OnAlert);
}

GRAVIK_REFLECT(Actor_DEPRECATED, "Actor_DEPRECATED") {
    type.Base<Patroller_DEPRECATED>()
        .Field("IsActing", &Actor_DEPRECATED::IsActing)
        .Field("ActorTargetPosition", &Actor_DEPRECATED::ActorTargetPosition);
}
