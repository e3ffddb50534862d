/*
 * Moves a character straight away from a target and tells whether there is room to do so. The
 * static CanFleeTarget does the geometry: it probes ahead, shortens the result at an obstacle and
 * rejects a dead end. FleeTarget calls it at each update and hands the point to SetDestination,
 * while the condition CanFleeTarget borrows target and distances from a FleeTarget task of the
 * same tree and only reports. Both take the health radii in OnStart, so a radius changed later
 * counts from the next start.
 */
#include "ai/FleeTarget.h"

#include <cmath>

#include "ai/CheckDistance.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/PositionUtility.h"

namespace Gravik {

namespace {

// Distance in x and y only, so a difference in depth does not count.
float Flat(const engine::Vector3& a, const engine::Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

}  // namespace

bool FleeTarget::CanFleeTarget(const engine::Transform& self, const engine::Transform& target,
                               float lookAheadDistance, float healthRadius, float fleeDistance,
                               engine::Vector3& fleePoint) {
    const engine::Vector3 at = self.position(), from = target.position();
    engine::Vector3 direction(at.x - from.x, at.y - from.y, 0.0f);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // When the two stand on the same spot there is no direction to normalize; straight down is
    // used instead of dividing by zero.
    direction = length > 1e-6f ? direction / length : engine::Vector3(0, -1, 0);
    bool hitWall = false;
    fleePoint = PositionUtility::GetValidPositionInDirection(at, direction, lookAheadDistance, true, hitWall,
                                                             lookAheadPadding);
    fleePoint.z = 0.0f;
    if (hitWall) {
        // A probe stopped 3 units away with a health radius of 0.5 leaves a reach of 2.5; the
        // clamp keeps a wall nearer than the radius from sending the character backwards.
        const float reach = std::max(0.0f, Flat(at, fleePoint) - healthRadius);
        fleePoint = engine::Vector3(at.x + direction.x * reach, at.y + direction.y * reach, 0.0f);
        // A short reach alone is no failure. With reach 0.3 and the target 1 away, a fleeDistance
        // of 5 exceeds 1.3 and fails, while 1.2 is already satisfied and passes.
        if (reach < minFleeThreshold && fleeDistance > reach + Flat(at, from)) return false;
    }
    return true;
}

void FleeTarget::OnStart() {
    engine::Flee::OnStart();
    healthRadius = CheckDistance::GetHealthRadius(gameObject());
    const engine::SceneObject* t = target.Get().get();
    targetHealthRadius = t ? CheckDistance::GetHealthRadius(*t) : 0.0f;
}

engine::TaskStatus FleeTarget::OnUpdate() {
    const engine::SceneObject* t = target.Get().get();
    if (!t) return engine::TaskStatus::Success;
    // Summed at each update because the shared distances may change during the flight.
    fleeDistance = arriveDistance.Get() + fleedDistance.Get() + targetHealthRadius;
    if (Flat(transform().position(), t->transform().position()) > fleeDistance)
        return engine::TaskStatus::Success;
    engine::Vector3 point;
    if (CanFleeTarget(transform(), t->transform(), lookAheadDistance.Get(), healthRadius, fleeDistance,
                      point) &&
        SetDestination(point))
        return engine::TaskStatus::Running;
    return engine::TaskStatus::Failure;
}

void CanFleeTarget::OnStart() {
    const std::vector<FleeTarget*> tasks = tree().FindTasks<FleeTarget>();
    // An index outside the list leaves task null, which OnUpdate turns into Failure.
    task = FleeTargetTask >= 0 && FleeTargetTask < static_cast<int>(tasks.size()) ? tasks[FleeTargetTask]
                                                                                  : nullptr;
    healthRadius = CheckDistance::GetHealthRadius(gameObject());
}

engine::TaskStatus CanFleeTarget::OnUpdate() {
    const engine::SceneObject* t = task ? task->target.Get().get() : nullptr;
    engine::Vector3 point;
    if (t && FleeTarget::CanFleeTarget(transform(), t->transform(), task->lookAheadDistance.Get(),
                                       healthRadius, task->fleedDistance.Get(), point))
        return engine::TaskStatus::Success;
    return engine::TaskStatus::Failure;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(FleeTarget, "FleeTarget") {
    type.Base<engine::Flee>();
}

GRAVIK_REFLECT(CanFleeTarget, "CanFleeTarget") {
    type.Base<engine::Conditional>().Field("FleeTargetTask", &CanFleeTarget::FleeTargetTask);
}
