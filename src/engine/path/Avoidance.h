#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class GridGraph;

namespace detail {
// A half-plane of velocities, those v with Dot(normal, v) >= offset (normal of unit length).
struct VelocityLimit {
    Vector2 normal;
    float offset;
};
}  // namespace detail

// A disc that steers around other agents and obstacles. Each frame, after Update, the
// AvoidanceSimulator picks for every agent the velocity nearest its desired one that keeps it
// clear of its neighbours within the time horizon (each of two agents on their ways taking half
// the turn, or all of it the one that gives way: to a walker where it stands, to one with the way
// where heads meet, backing off there) and out of walls and other agents within the step, and
// moves it by that velocity. Agents never move into overlap: a velocity that would is refused.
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
    // How many of the nearest agents within neighbourDistance it steers by. Agents it could run
    // into within the frame are always kept apart, however many there are.
    int maxNeighbours = 10;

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
    // Whether it gave way last frame (those behind it give way too).
    bool givesWay_ = false;
    // Where the simulator left it last, if it has.
    Vector2 lastEnd_ = Vector2::zero();
    bool hasLastEnd_ = false;
    // How far its nearest neighbours reached last frame (where the next search starts).
    float reach_ = 0.0f;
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
    // What a step reads of each agent, copied once a frame so that the neighbour tests read one
    // array instead of every agent's component.
    struct Body {
        Vector2 velocity, wanted;
        float radius;
        uint32_t layer;
        bool locked, givesWay;
    };
    using Limit = detail::VelocityLimit;
    // Another agent a step might run into: where it stands, the squared sum of the radii, and
    // the squared distance now (a step may end nearer only if it ends apart).
    struct Hard {
        Vector2 q;
        float r2, dist2;
    };
    // An agent within neighbourDistance: the squared distance between where both stood at the
    // frame's start, which picks the nearest.
    struct Seen {
        float dist2;
        int index;
    };
    // A wall segment within reach of a step: its start and direction, and the least squared
    // distance a step may end at (0: none, the agent moves away from it).
    struct CloseSegment {
        Vector2 a, ab;
        float invLen2, limit2;
    };
    void RebuildBuckets();
    // Sorts the agents into rows by where they stand, each row along x.
    void BuildAgentGrid();
    int AgentRow(float y) const;
    // Counts by coarse cell the agents that stir: those that move, want to, or were placed.
    void BuildStirGrid();
    size_t StirCell(Vector2 p) const;
    // Whether no agent stirs within reach of p.
    bool Calm(Vector2 p, float reach) const;
    // The limits on agent i's velocity: first the hard ones (every agent it might touch within
    // the step, in hard_, and the wall segments within its reach, in close_), then one for each
    // of its nearest maxNeighbours neighbours, keeping clear of it for the time horizon.
    void GatherAgents(const AvoidanceAgent& self, int i, Vector2 p, float dt);
    void GatherSegments(const AvoidanceAgent& self, Vector2 p, float dt);
    // The velocity nearest the wanted one within the limits; where the neighbours' limits leave
    // nothing, the one that breaks the worst of them least, the hard ones kept.
    Vector2 Choose(const AvoidanceAgent& self, Vector2 p, float dt);
    // Whether agent a, heading against agent b, has the way.
    bool HasTheWay(int a, int b) const;
    // Whether a step at v runs into nothing new: the check behind the hard limits.
    bool Allowed(Vector2 p, Vector2 v, float dt) const;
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
    std::vector<Body> bodies_;
    float maxRadius_ = 0.0f, maxStep_ = 0.0f, maxRange_ = 0.0f;
    // The velocity the agent being settled is after: the one it wants, or backing off.
    Vector2 target_ = Vector2::zero();
    // An agent in its row, with what the neighbour search reads of it, so that the search
    // reads a row's agents in a run.
    struct CellAgent {
        Vector2 at;
        int index;
        uint32_t layer;
    };
    // The agents by row, along x: row r holds cellAgents_[rowStart_[r]] up to rowStart_[r + 1].
    float rowHeight_ = 1.0f;
    Vector2 gridOrigin_ = Vector2::zero(), gridExtent_ = Vector2::zero();
    int rows_ = 0;
    std::vector<uint32_t> rowStart_, rowOf_;
    // The agents' numbers in the rows' order of the last frame.
    std::vector<uint32_t> order_;
    std::vector<CellAgent> cellAgents_;
    // The agents that stir, by coarse cell, and whether each does.
    float stirSize_ = 1.0f, stirScale_ = 1.0f;
    int stirX_ = 0, stirY_ = 0;
    std::vector<uint32_t> stirCells_;
    std::vector<char> stirring_;
    // The nearest neighbours, nearest first, and those within reach of the step.
    std::vector<Seen> near_, touch_;
    // The limits of one agent: the hard ones, those of neighbours it gives way to, the others,
    // and all of them in that order for the solver.
    std::vector<Limit> hardLimits_, giveWay_, limits_, solve_;
    std::vector<Hard> hard_;
    std::vector<CloseSegment> close_;
    std::vector<uint32_t> segmentSeen_;
    uint32_t segmentStamp_ = 0;
};

}  // namespace engine
