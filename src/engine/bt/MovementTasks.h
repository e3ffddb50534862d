#pragma once
#include "engine/base/Vector3.h"
#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/scene/Handle.h"

namespace engine {

class PathAgent;
class SceneObject;

// The base of tasks that walk the tree's object with its PathAgent.
class MovementAction : public Action {
public:
    void OnStart() override;
    void OnEnd() override;

protected:
    PathAgent* agent() const;
    // Sets the agent's destination; false when no walkable node lies near the point.
    bool SetDestination(const Vector3& destination);
    // Holds the agent where it is (destination and path dropped).
    void Stop();
    bool HasPath() const;
    // The agent is at its destination (or, with no path to walk, at the end of what it had).
    bool HasArrived() const;
    void SearchNow();
    Vector3 Velocity() const;

private:
    // Whether a walkable node lay near the last destination asked for: an agent told the same
    // destination every tick asks the graphs again only when they or the question changed.
    struct NearestCheck {
        const void* system = nullptr;  // compared, never followed
        uint64_t epoch = 0, changes = 0;
        float x = 0.0f, y = 0.0f, z = 0.0f, maxDistance = 0.0f;
        uint32_t tags = 0;
        bool found = false;
        bool operator==(const NearestCheck&) const = default;
    };
    NearestCheck nearest_;
};

// Walks to the target object (or, without one, to targetPosition); Success within
// arriveDistance of it.
class Seek : public MovementAction {
public:
    Shared<Handle<SceneObject>> target;
    Shared<Vector3> targetPosition;
    Shared<float> arriveDistance = 0.2f;

    TaskStatus OnUpdate() override;

protected:
    virtual Vector3 Target() const;
    // Whether the agent counts as there.
    virtual bool Arrived() const;
};

// Walks away from the target: Success once farther than fleedDistance from it; otherwise it
// heads for a point lookAheadDistance straight away from the target, and fails when no such
// point can be walked to.
class Flee : public MovementAction {
public:
    Shared<Handle<SceneObject>> target;
    Shared<float> fleedDistance = 20.0f;
    Shared<float> lookAheadDistance = 5.0f;
    Shared<float> arriveDistance = 0.2f;

    TaskStatus OnUpdate() override;

protected:
    virtual bool FarEnough() const;
    // The next point to run to, or false when there is none.
    virtual bool FleePoint(Vector3& point) const;
};

}  // namespace engine
