#pragma once
#include "engine/bt/MovementTasks.h"

namespace engine {
class Transform;
}

namespace Gravik {

// Runs from the target until farther than arriveDistance + fleedDistance + the target's health
// radius; fails when walls or pits leave no point worth running to.
class FleeTarget : public engine::Flee {
public:
    static constexpr float minFleeThreshold = 0.5f;
    static constexpr float lookAheadPadding = 0.2f;

    // Probes lookAheadDistance straight away from the target against walls and pits; the point
    // where the probe stops, moved back by the character's radius when it hit something. False when
    // that leaves less than minFleeThreshold to run and the character would still be too near.
    static bool CanFleeTarget(const engine::Transform& self, const engine::Transform& target,
                              float lookAheadDistance, float healthRadius, float fleeDistance,
                              engine::Vector3& fleePoint);

    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

private:
    float fleeDistance = 0.0f;
    float healthRadius = 0.0f;
    float targetHealthRadius = 0.0f;
};

// Whether the named flee task would find a point to run to now.
class CanFleeTarget : public engine::Conditional {
public:
    // The index of the flee task in the tree, in tree order among the flee tasks (0: the first).
    int FleeTargetTask = 0;

    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

private:
    FleeTarget* task = nullptr;
    float healthRadius = 0.0f;
};

}  // namespace Gravik
