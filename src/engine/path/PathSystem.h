#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/path/GoalField.h"
#include "engine/path/GraphUpdate.h"
#include "engine/path/GridGraph.h"
#include "engine/path/GridSearch.h"
#include "engine/path/Path.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace engine {

class TextAsset;

// Which nodes a nearest-node query accepts.
struct NearestNodeConstraint {
    bool walkableOnly = true;
    uint32_t tags = ~0u;
    float maxDistance = 2.0f;
};

struct NearestNode {
    GridGraph* graph = nullptr;
    GridNode* node = nullptr;
    explicit operator bool() const { return node != nullptr; }
};

// The scene's path-finding: its graphs, the queue of graph changes and the path requests. The
// first enabled one is the active one. Graph changes (updates and work items) are applied in the
// order queued, at the start of each frame and before any search; path requests are answered
// each frame after Update, in the order made, as many as the frame's search budget allows (the
// rest wait for the next frame, keeping their order).
//
// Requests for the same goal node (with the same tags and tag penalties) share work: from the
// second such request on, the goal gets a GoalField, grown from the goal only as far as the
// starts asked of it, and each start's path is read off it. A graph change drops the fields it
// reaches.
class PathSystem : public Behaviour {
public:
    ~PathSystem() override;

    static PathSystem* active();

    std::vector<std::unique_ptr<GridGraph>> graphs;
    // How far a path's start and end points may be snapped to reach a node.
    float maxNearestNodeDistance = 2.0f;
    // Nodes the queued requests may expand a frame: a single search runs to its end however far
    // that takes it past the budget, a goal field stops at the budget and goes on next frame.
    int searchBudget = 20000;
    // Goal fields kept at once; the one idle longest makes way for a new goal.
    int maxGoalFields = 256;

    GridGraph& AddGridGraph();
    // Scans every graph.
    void Scan();

    // Replaces the graphs by those of a graph file; on a malformed file one log line names the
    // source and the line, the graphs stay as they were, and the result is false.
    bool LoadGraphs(std::string_view text, std::string_view source);
    bool LoadGraphs(const TextAsset& asset);
    std::string SerializeGraphs() const;

    NearestNode GetNearest(const Vector3& position, const NearestNodeConstraint& constraint = {});

    // Moves on with every change to the graphs (their nodes, layout and number) and never comes
    // back to a value this or any other system had: an answer kept beside an equal state still
    // holds. Nodes edited by hand count from their NodesChanged() call.
    struct GraphState {
        uint64_t epoch = 0;
        uint64_t changes = 0;
        bool operator==(const GraphState&) const = default;
    };
    GraphState graphState() const;
    // The node whose cell holds the point, in the first graph that has one.
    GridNode* GetNode(const Vector3& position);

    // Queued changes.
    void UpdateGraphs(std::unique_ptr<GraphUpdateObject> update);
    void UpdateGraphs(const Bounds& bounds);
    // A work item runs with the system and may change nodes freely (recomputing links where it
    // changes walkability); every graph counts as changed afterwards.
    void AddWorkItem(std::function<void(PathSystem&)> item);
    // Applies everything queued now.
    void FlushGraphUpdates();
    bool HasPendingGraphUpdates() const { return !changes_.empty(); }
    // Raised after a flush that applied something.
    Event<> graphsUpdated;

    // Path requests: queued and answered after Update, or answered at once.
    void StartPath(std::shared_ptr<Path> path);
    void Calculate(Path& path);
    void CancelPath(const Path& path);
    // Answers the queued requests (the frame hook does this; tests may too).
    void ProcessPaths();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Takes the active slot and the frame hooks.
    void Activate();

    struct Change {
        std::unique_ptr<GraphUpdateObject> update;
        std::function<void(PathSystem&)> item;
    };
    void ApplyUpdate(GraphUpdateObject& update);
    // Answers a request unless a goal field runs out of budget first (false: still queued).
    bool Answer(Path& path, uint32_t& budget);

    std::deque<Change> changes_;
    // The queued requests from head_ on (before it: answered in the pass under way), in a
    // vector that keeps its room, so a steady stream of requests allocates nothing.
    std::vector<std::shared_ptr<Path>> requests_;
    size_t head_ = 0;
    std::vector<GridSearch> searches_;
    GoalFieldCache fields_;
    bool flushing_ = false;
    // Drawn afresh when the set of graphs is replaced or grows.
    uint64_t epoch_ = NextEpoch();
    static uint64_t NextEpoch();
};

}  // namespace engine
