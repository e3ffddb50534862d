/*
 * Walking tasks that steer a PathAgent found on the tree's object. OnStart frees the agent to
 * move, OnUpdate in Seek and Flee tests for the goal first and otherwise passes a point to
 * SetDestination, and OnEnd drops path and destination. SetDestination asks the path graphs
 * whether a node lies near the point and keeps the answer in nearest_, so ticks that repeat the
 * same question cost no lookup. Distances are measured in x and y only.
 */
#include "engine/bt/MovementTasks.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/path/PathAgent.h"
#include "engine/path/PathSystem.h"
#include "engine/path/Seeker.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

float Flat(const Vector3& a, const Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

}  // namespace

PathAgent* MovementAction::agent() const {
    return gameObject().GetComponent<PathAgent>();
}

void MovementAction::OnStart() {
    if (PathAgent* a = agent()) {
        a->isStopped = false;
    } else {
        // Only reported here; Seek and Flee return Failure from OnUpdate when there is no agent.
        Log::Error(Format("BT: task \"{0}\" needs a PathAgent on \"{1}\"", name, gameObject().name()),
                   &tree());
    }
}

void MovementAction::OnEnd() {
    Stop();
}

bool MovementAction::SetDestination(const Vector3& destination) {
    PathAgent* a = agent();
    if (!a) return false;
    // With no active path system the check is skipped and the point is taken as it is.
    if (PathSystem* system = PathSystem::active()) {
        NearestNodeConstraint c;
        if (const auto* seeker = a->GetComponent<Seeker>()) c.tags = seeker->traversableTags;
        c.maxDistance = system->maxNearestNodeDistance;
        const PathSystem::GraphState state = system->graphState();
        // found is copied from the stored answer so that == compares the question alone; a change
        // of system, graph state, point, distance or tags makes it differ.
        NearestCheck asked{system,        state.epoch,   state.changes, destination.x, destination.y,
                           destination.z, c.maxDistance, c.tags,        nearest_.found};
        if (!(asked == nearest_)) {
            asked.found = static_cast<bool>(system->GetNearest(destination, c));
            nearest_ = asked;
        }
        if (!nearest_.found) return false;
    }
    // Leaves an unchanged goal alone. After Stop the stored destination is infinite, so even the
    // same point counts as new and is set again.
    if (a->destination != destination) {
        a->destination = destination;
        // A first goal is searched for at once; a moving one is followed at the repath rate.
        if (a->canSearch && !a->pathPending() && !a->hasPath()) a->SearchPath();
    }
    a->isStopped = false;
    return true;
}

void MovementAction::Stop() {
    if (PathAgent* a = agent()) {
        a->ClearPath();
        a->destination = Vector3::positiveInfinity();
    }
}

bool MovementAction::HasPath() const {
    const PathAgent* a = agent();
    // A pending search counts too, so Flee keeps its point while the path is being computed.
    return a && (a->hasPath() || a->pathPending());
}

bool MovementAction::HasArrived() const {
    const PathAgent* a = agent();
    return a && !a->pathPending() && (a->reachedDestination() || a->reachedEndOfPath());
}

void MovementAction::SearchNow() {
    if (PathAgent* a = agent()) a->SearchPath();
}

Vector3 MovementAction::Velocity() const {
    const PathAgent* a = agent();
    return a ? a->velocity() : Vector3::zero();
}

Vector3 Seek::Target() const {
    // Read on each call, so a moving object is followed; a handle that gives no object falls back
    // to targetPosition.
    if (SceneObject* t = target.Get().get()) return t->transform().position();
    return targetPosition.Get();
}

bool Seek::Arrived() const {
    return Flat(transform().position(), Target()) <= arriveDistance.Get();
}

TaskStatus Seek::OnUpdate() {
    if (!agent()) return TaskStatus::Failure;
    // Comes before SetDestination, so a target with no node near it still succeeds when within
    // range.
    if (Arrived()) return TaskStatus::Success;
    if (!SetDestination(Target())) return TaskStatus::Failure;
    return TaskStatus::Running;
}

bool Flee::FarEnough() const {
    const SceneObject* t = target.Get().get();
    // No target counts as far enough, so OnUpdate then succeeds.
    return !t || Flat(transform().position(), t->transform().position()) > fleedDistance.Get();
}

bool Flee::FleePoint(Vector3& point) const {
    const SceneObject* t = target.Get().get();
    if (!t) return false;
    const Vector3 at = transform().position(), from = t->transform().position();
    Vector3 away(at.x - from.x, at.y - from.y, 0.0f);
    const float length = std::sqrt(away.x * away.x + away.y * away.y);
    // Avoids dividing by almost zero when both stand on one spot, taking +x instead. From (3, 4)
    // with the target at the origin, length is 5 and away is (0.6, 0.8), so a look-ahead of 5
    // gives the point (6, 8).
    away = length > 1e-5f ? away / length : Vector3(1, 0, 0);
    point = Vector3(at.x + away.x * lookAheadDistance.Get(), at.y + away.y * lookAheadDistance.Get(), at.z);
    return true;
}

TaskStatus Flee::OnUpdate() {
    if (!agent()) return TaskStatus::Failure;
    if (FarEnough()) return TaskStatus::Success;
    // A new point is chosen when the last is reached or there is none.
    if (HasPath() && !HasArrived()) return TaskStatus::Running;
    Vector3 point;
    if (!FleePoint(point) || !SetDestination(point)) return TaskStatus::Failure;
    return TaskStatus::Running;
}

}  // namespace engine

GRAVIK_REFLECT(engine::MovementAction, "MovementAction") {
    type.Base<engine::Action>();
}

GRAVIK_REFLECT(engine::Seek, "Seek") {
    type.Base<engine::MovementAction>()
        .Field("target", &engine::Seek::target)
        .Field("targetPosition", &engine::Seek::targetPosition)
        .Field("arriveDistance", &engine::Seek::arriveDistance);
}

GRAVIK_REFLECT(engine::Flee, "Flee") {
    type.Base<engine::MovementAction>()
        .Field("target", &engine::Flee::target)
        .Field("fleedDistance", &engine::Flee::fleedDistance)
        .Field("lookAheadDistance", &engine::Flee::lookAheadDistance)
        .Field("arriveDistance", &engine::Flee::arriveDistance);
}
