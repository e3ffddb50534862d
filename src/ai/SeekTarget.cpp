/*
 * Two tasks chase a target and differ in how they end: SeekTarget succeeds on arrival or when its
 * target is gone, while KeepSeeking stays Running and walks again if the target moves out of
 * reach. HasArrived decides for both.
 */
#include "ai/SeekTarget.h"

#include <cmath>

#include "ai/CheckDistance.h"
#include "combat/Health.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/path/PathAgent.h"
#include "engine/path/PathSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

namespace Gravik {

engine::Vector3 SeekTarget::GetTarget() const {
    const engine::SceneObject* t = target.Get().get();
    const engine::Vector3 point = t ? t->transform().position() : targetPosition.Get();
    if (!SnapToNode.Get()) return point;
    engine::PathSystem* system = engine::PathSystem::active();
    if (!system) return point;
    const engine::NearestNode nearest = system->GetNearest(point);
    // Without a path system or a nearest node, the unsnapped point is used.
    return nearest ? nearest.node->position : point;
}

bool SeekTarget::HasArrived() const {
    const engine::PathAgent* a = agent();
    if (a && a->reachedDestination()) return true;
    float reach = arriveDistance.Get();
    // The target's radius is added so that arrival is measured to its edge: distance 0.5 and
    // radius 0.75 count as there within 1.25.
    if (const engine::SceneObject* t = target.Get().get()) reach += TargetRadius(*t);
    return CheckDistance::IsWithinDistance(transform().position(), GetTarget(), reach);
}

float SeekTarget::TargetRadius(const engine::SceneObject& t) const {
    // HasArrived may ask on each update, so the Health found is kept until the target changes or
    // that Health is gone. A target without one is looked up each time and adds 0.
    if (radiusOf_.get() != &t || !radiusHealth_.get()) {
        radiusOf_ = engine::Handle<engine::SceneObject>(const_cast<engine::SceneObject*>(&t));
        radiusHealth_ = engine::Handle<Health>(EntityManager::Get<Health>(t));
    }
    const Health* health = radiusHealth_.get();
    return health ? health->TriggerRadius() : 0.0f;
}

engine::TaskStatus SeekTarget::OnUpdate() {
    engine::SceneObject* t = target.Get().get();
    if (!t || HasArrived()) {
        Stop();
        return engine::TaskStatus::Success;
    }
    // A switched target or a missing path needs a search at once; the same target moving only
    // updates the destination. The search follows SetDestination so that it heads for the new
    // point.
    const bool retarget = (previousTarget && previousTarget.get() != t) || !HasPath();
    SetDestination(GetTarget());
    if (retarget) SearchNow();
    previousTarget = t;
    return engine::TaskStatus::Running;
}

engine::TaskStatus KeepSeeking::OnUpdate() {
    if (HasArrived()) {
        Stop();
    } else {
        const engine::SceneObject* t = target.Get().get();
        // Unlike SeekTarget, a missing target falls back to targetPosition here.
        SetDestination(t ? t->transform().position() : targetPosition.Get());
    }
    return engine::TaskStatus::Running;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SeekTarget, "SeekTarget") {
    type.Base<engine::Seek>().Field("SnapToNode", &SeekTarget::SnapToNode);
}

GRAVIK_REFLECT(KeepSeeking, "KeepSeeking") {
    type.Base<SeekTarget>();
}
