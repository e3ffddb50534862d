#pragma once
#include <cstdint>
#include <memory>

#include "engine/base/Vector3.h"
#include "engine/path/Path.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace engine {

class AvoidanceAgent;
class Seeker;

// Walks its object to a destination along paths from a Seeker on the same object (added when
// missing). It searches again every repathRate seconds while canSearch, and moves at up to
// maxSpeed while canMove. With an enabled AvoidanceAgent on the object it hands its wanted
// velocity to that agent, which moves the object; otherwise it moves the transform itself.
class PathAgent : public Behaviour {
public:
    float maxSpeed = 1.0f;
    bool canMove = true;
    bool canSearch = true;
    // Stops where it is, keeping its path and destination.
    bool isStopped = false;
    float repathRate = 0.5f;
    // How near the destination (or the path's end) counts as there.
    float endReachedDistance = 0.2f;
    // How near a corner the agent turns toward the next one.
    float pickNextWaypointDistance = 1.0f;

    // No destination: positive infinity.
    Vector3 destination = Vector3::positiveInfinity();
    bool HasDestination() const;

    // Asks for a path from where it is to the destination now.
    void SearchPath();
    bool pathPending() const { return pending_ != nullptr; }
    bool hasPath() const { return !points_.empty(); }
    // Within endReachedDistance of the destination (x and y).
    bool reachedDestination() const;
    // At the last point of the current path (which may stop short of an unreachable destination).
    bool reachedEndOfPath() const;
    Vector3 velocity() const;
    Vector3 steeringTarget() const;
    // Along the rest of the path, from the current position.
    float remainingDistance() const;
    // Jumps there; by default the path is dropped (a search follows when canSearch).
    void Teleport(const Vector3& position, bool clearPath = true);
    // Drops the path and any pending request.
    void ClearPath();
    // Follows a path given by hand, as if it had come from a search.
    void SetPath(const Path& path);

    // Raised once when the agent comes within endReachedDistance of a destination; setting a
    // different destination re-arms it.
    Event<> destinationReached;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnPath(Path& path);
    Vector2 Steer(const Vector3& at);

    Seeker* seeker() const;
    std::shared_ptr<Path> pending_;
    std::vector<Vector3> points_;
    size_t next_ = 0;
    float sinceSearch_ = 1e9f;
    Vector3 velocity_ = Vector3::zero();
    Vector3 reportedFor_ = Vector3::positiveInfinity();
    bool reported_ = false;
};

}  // namespace engine
