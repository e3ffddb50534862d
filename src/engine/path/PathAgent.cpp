/*
 * Each Update counts the time since the last search, asks the Seeker for a new path when one is
 * due and turns the current points into a velocity. The answer comes back through a callback to
 * OnPath, which hands a good path to SetPath and drops the points on an error. The methods share
 * points_ and next_, the index of the point being walked to; next_ must stay below points_.size()
 * while there are points, as Steer, steeringTarget and remainingDistance index without a check.
 * Distances leave out z, and moving keeps the object's height.
 */
#include "engine/path/PathAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/path/Avoidance.h"
#include "engine/path/PathSystem.h"
#include "engine/path/Seeker.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

float Flat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void PathAgent::Awake() {
    if (!GetComponent<Seeker>()) sceneObject().AddComponent<Seeker>();
}

Seeker* PathAgent::seeker() const {
    return GetComponent<Seeker>();
}

// Infinity or NaN in x or y means no destination; z is not looked at.
bool PathAgent::HasDestination() const {
    return std::isfinite(destination.x) && std::isfinite(destination.y);
}

bool PathAgent::reachedDestination() const {
    return HasDestination() && Flat(transform().position(), destination) <= endReachedDistance;
}

// The agent must already be heading for the last point, so a path that passes close to its own end
// on the way does not count as finished.
bool PathAgent::reachedEndOfPath() const {
    return !points_.empty() && next_ + 1 == points_.size() &&
           Flat(transform().position(), points_.back()) <= endReachedDistance;
}

void PathAgent::SearchPath() {
    // The timer restarts even when nothing can be asked, so a missing seeker is tried again after
    // repathRate, not every frame.
    sinceSearch_ = 0.0f;
    Seeker* s = seeker();
    if (!s || !HasDestination()) return;
    // The answer may come after the agent is destroyed; the handle then yields null and the path
    // is ignored.
    Handle<PathAgent> self(this);
    pending_ = s->StartPath(transform().position(), destination, [self](Path& path) {
        if (PathAgent* agent = self.get()) agent->OnPath(path);
    });
    // A path already done has no later answer to clear pending_; keeping it would hold pathPending
    // true and stop Update from searching again.
    if (pending_ && pending_->IsDone()) pending_.reset();
}

void PathAgent::OnPath(Path& path) {
    pending_.reset();
    if (path.error) {
        points_.clear();
        return;
    }
    SetPath(path);
}

void PathAgent::SetPath(const Path& path) {
    // Room grows by doubling, so that an agent taking path after path soon stops allocating.
    if (points_.capacity() < path.vectorPath.size())
        points_.reserve(std::max({path.vectorPath.size(), 2 * points_.capacity(), Path::kReservedNodes}));
    points_.assign(path.vectorPath.begin(), path.vectorPath.end());
    // The first point may lie behind the agent; Steer skips it when the agent is near it or past
    // it.
    next_ = 0;
    // When the destination lies in the path's last node, finish on the destination itself.
    if (!points_.empty() && HasDestination()) {
        PathSystem* system = PathSystem::active();
        if (system && path.graphIndex >= 0 && static_cast<size_t>(path.graphIndex) < system->graphs.size()) {
            GridGraph& graph = *system->graphs[static_cast<size_t>(path.graphIndex)];
            const GridNode* last = path.nodes.empty() ? nullptr : &graph.nodes()[path.nodes.back()];
            if (last && graph.GetNode(destination) == last)
                points_.back() = Vector3(destination.x, destination.y, points_.back().z);
        }
    }
}

void PathAgent::ClearPath() {
    // Without the cancel, the old request's callback could still reach OnPath and bring points
    // back.
    if (Seeker* s = seeker()) s->CancelCurrentPathRequest();
    pending_.reset();
    points_.clear();
    next_ = 0;
    velocity_ = Vector3::zero();
}

void PathAgent::Teleport(const Vector3& position, bool clearPath) {
    transform().SetPosition(position);
    if (clearPath) {
        ClearPath();
        // Far above any ordinary repathRate, so the next Update searches from the new place at
        // once.
        sinceSearch_ = 1e9f;
    }
}

void PathAgent::OnDisable() {
    ClearPath();
    // Update no longer refreshes the wanted velocity, so the avoidance agent would otherwise be
    // left with the last one.
    if (auto* avoidance = GetComponent<AvoidanceAgent>()) avoidance->SetDesiredVelocity(Vector2::zero());
}

Vector3 PathAgent::velocity() const {
    if (const auto* avoidance = GetComponent<AvoidanceAgent>(); avoidance && avoidance->enabled()) {
        const Vector2 v = avoidance->velocity();
        return Vector3(v.x, v.y, 0.0f);
    }
    return velocity_;
}

Vector3 PathAgent::steeringTarget() const {
    return points_.empty() ? transform().position() : points_[next_];
}

float PathAgent::remainingDistance() const {
    // With a destination but no path the distance is unknown; infinity keeps a caller from taking
    // it for arrival.
    if (points_.empty()) return HasDestination() ? Mathf::Infinity : 0.0f;
    float d = Flat(transform().position(), points_[next_]);
    for (size_t i = next_ + 1; i < points_.size(); ++i) d += Flat(points_[i - 1], points_[i]);
    return d;
}

Vector2 PathAgent::Steer(const Vector3& at) {
    // Move on when near the corner, or once past it along the next stretch (pushed aside by
    // avoidance, the agent may never come near the corner itself).
    while (next_ + 1 < points_.size()) {
        const Vector3 &corner = points_[next_], &after = points_[next_ + 1];
        const float past =
            (at.x - corner.x) * (after.x - corner.x) + (at.y - corner.y) * (after.y - corner.y);
        // With the corner at (5, 0), the next point at (5, 5) and the agent at (6.5, 0.5), the
        // distance is about 1.58 but past is 0.5 * 5 = 2.5, so the corner is dropped. The last
        // point is never skipped.
        if (Flat(at, corner) >= pickNextWaypointDistance && past <= 0.0f) break;
        ++next_;
    }
    const Vector3& target = points_[next_];
    const float distance = Flat(at, target);
    const bool last = next_ + 1 == points_.size();
    // Stopping at half the arrival distance leaves the agent well inside what reachedEndOfPath
    // accepts.
    if (last && distance <= endReachedDistance * 0.5f) return Vector2::zero();
    float speed = maxSpeed;
    // Slow down to land on the last point instead of overshooting it.
    const float dt = Time::deltaTime();
    // At distance 0.15 with dt 0.1 the speed is capped at 1.5, which covers exactly 0.15. A dt of
    // zero must not reach the division.
    if (last && dt > 0.0f) speed = std::min(speed, distance / dt);
    // Guards the division below when endReachedDistance is zero and the agent stands on the point.
    if (distance < 1e-6f) return Vector2::zero();
    return Vector2((target.x - at.x) / distance * speed, (target.y - at.y) / distance * speed);
}

void PathAgent::Update() {
    const float dt = Time::deltaTime();
    sinceSearch_ += dt;
    // destination is a plain field with no setter, so a change is noticed by comparing it here.
    if (destination != reportedFor_) {
        reportedFor_ = destination;
        reported_ = false;
    }
    if (canSearch && HasDestination() && !pathPending() && sinceSearch_ >= repathRate) SearchPath();

    const Vector3 at = transform().position();
    Vector2 wanted = Vector2::zero();
    if (canMove && !isStopped && !points_.empty()) wanted = Steer(at);
    auto* avoidance = GetComponent<AvoidanceAgent>();
    if (avoidance && avoidance->enabled()) {
        avoidance->maxSpeed = maxSpeed;
        avoidance->SetDesiredVelocity(wanted);
    } else {
        velocity_ = Vector3(wanted.x, wanted.y, 0.0f);
        transform().SetPosition(Vector3(at.x + wanted.x * dt, at.y + wanted.y * dt, at.z));
    }
    if (!reported_ && reachedDestination()) {
        reported_ = true;
        destinationReached.Invoke();
    }
}

}  // namespace engine

GRAVIK_REFLECT(engine::PathAgent, "PathAgent") {
    type.Base<engine::Behaviour>()
        .Field("maxSpeed", &engine::PathAgent::maxSpeed)
        .Field("canMove", &engine::PathAgent::canMove)
        .Field("canSearch", &engine::PathAgent::canSearch)
        .Field("repathRate", &engine::PathAgent::repathRate)
        .Field("endReachedDistance", &engine::PathAgent::endReachedDistance)
        .Field("pickNextWaypointDistance", &engine::PathAgent::pickNextWaypointDistance);
}
