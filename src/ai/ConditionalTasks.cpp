/*
 * Behaviour-tree conditions that give Success or Failure on the spot and never Running. They read
 * their shared variables again at each update, so a change made by another task counts at once.
 * CheckHealth is the exception for its Entity: OnStart looks the health up and OnUpdate works from
 * that handle, so a start has to come first.
 */
#include "ai/ConditionalTasks.h"

#include "combat/Health.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

namespace {

engine::TaskStatus Answer(bool yes) {
    return yes ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}

}  // namespace

engine::TaskStatus HasTarget::OnUpdate() {
    return Answer(Target.Get().get() != nullptr);
}

void HasTarget::OnReset() {
    Target.Set(engine::Handle<engine::SceneObject>());
}

void CheckHealth::OnStart() {
    // A new object put into Entity while the task runs is not picked up until the next start.
    const engine::SceneObject* entity = Entity.Get().get();
    health = entity ? entity->GetComponent<Health>() : nullptr;
}

engine::TaskStatus CheckHealth::OnUpdate() {
    const Health* h = health.get();
    // The empty handle is tested first, so a missing health gives Failure even where the
    // comparison would hold for zero.
    return Answer(h && ComparisonX::Compare(Comparison, h->currentHealth, static_cast<int32_t>(Value.Get())));
}

engine::TaskStatus CompareSharedTeam::OnUpdate() {
    return Answer(variable.Get() == compareTo.Get());
}

engine::TaskStatus CompareSharedBool::OnUpdate() {
    return Answer(variable.Get() == compareTo.Get());
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(HasTarget, "HasTarget") {
    type.Base<engine::Conditional>().Field("Target", &HasTarget::Target);
}

GRAVIK_REFLECT(CheckHealth, "CheckHealth") {
    type.Base<engine::Conditional>()
        .Field("Entity", &CheckHealth::Entity)
        .Field("Comparison", &CheckHealth::Comparison)
        .Field("Value", &CheckHealth::Value);
}

GRAVIK_REFLECT(CompareSharedTeam, "CompareSharedTeam") {
    type.Base<engine::Conditional>()
        .Field("variable", &CompareSharedTeam::variable)
        .Field("compareTo", &CompareSharedTeam::compareTo);
}

GRAVIK_REFLECT(CompareSharedBool, "CompareSharedBool") {
    type.Base<engine::Conditional>()
        .Field("variable", &CompareSharedBool::variable)
        .Field("compareTo", &CompareSharedBool::compareTo);
}
