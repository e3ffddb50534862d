#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class GridGraph;

// A disc that steers around other agents and obstacles. Each frame, after Update, the
// AvoidanceSimulator picks for every agent the velocity nearest its desired one that does not
// bring it into another agent or an obstacle within the time horizon, and moves it by that
// velocity. Agents never move into overlap: a velocity that would is refused.
class AvoidanceAgent : public Behaviour {
public:
    ~AvoidanceAgent() override;

    float radius = 0.4f;
    float maxSpeed = 2.0f;
    // This agent's layer bits, and the layers of agents it steers around.
    uint32_t layer = 1;
    uint32_t collidesWith = ~0u;
    // A locked agent does not move; others steer around it as a still obstacle.
    bool locked = false;
    // How far ahead (seconds) collisions count, and how far away neighbours are looked at.
    float timeHorizon = 1.5f;
    float neighbourDistance = 4.0f;

    // The velocity it would like (clamped to maxSpeed) for this frame.
    void SetDesiredVelocity(const Vector2& velocity) { desired_ = velocity; }
    Vector2 desiredVelocity() const { return desired_; }
    // The velocity it moved with last frame.
    Vector2 velocity() const { return velocity_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AvoidanceSimulator;
    Vector2 desired_ = Vector2::zero();
    Vector2 velocity_ = Vector2::zero();
};

// The agents and static obstacles of the current World. Obstacles are segments: the borders
// between walkable and blocked nodes of a graph, and polygons added by code.
class AvoidanceSimulator {
public:
    static AvoidanceSimulator& Current();

    // Replaces the graph's border segments (call again after its walkability changes).
    void RebuildGraphObstacles(const GridGraph& graph);
    // A closed polygon obstacle; the id removes it.
    int AddObstacle(const std::vector<Vector2>& corners);
    void RemoveObstacle(int id);
    void ClearObstacles();
    size_t segmentCount() const { return segments_.size(); }

    // Steers and moves every enabled agent by the frame's delta time (the frame hook does this).
    void Step(float deltaTime);

    void Register(AvoidanceAgent& agent);
    void Unregister(AvoidanceAgent& agent);

private:
    struct Segment {
        Vector2 a, b;
        int owner;  // 0 = graph borders, else the obstacle id
    };
    void RebuildBuckets();
    // Moves an agent by the velocity chosen for it.
    void Settle(AvoidanceAgent& agent, int index, Vector2 from, Vector2 velocity, float dt);

    std::vector<AvoidanceAgent*> agents_;
    std::vector<Segment> segments_;
    int nextObstacle_ = 1;
    // Segments bucketed on a coarse grid so that each agent looks at the few near it.
    float bucketSize_ = 2.0f;
    Vector2 bucketOrigin_ = Vector2::zero();
    int bucketsX_ = 0, bucketsY_ = 0;
    std::vector<std::vector<int>> buckets_;
    bool bucketsDirty_ = true;
    // Working arrays kept between frames.
    std::vector<Vector2> positions_;
    std::vector<Vector2> settled_;
    std::vector<std::pair<int64_t, int>> cells_;
    std::vector<int> near_;
    std::vector<int> nearSegments_;
    std::vector<uint32_t> segmentSeen_;
    uint32_t segmentStamp_ = 0;
};

}  // namespace engine
