#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
// each frame after Update, in the order made.
class PathSystem : public Behaviour {
public:
    ~PathSystem() override;

    static PathSystem* active();

    std::vector<std::unique_ptr<GridGraph>> graphs;
    // How far a path's start and end points may be snapped to reach a node.
    float maxNearestNodeDistance = 2.0f;

    GridGraph& AddGridGraph();
    // Scans every graph.
    void Scan();

    // Replaces the graphs by those of a graph file; on a malformed file one log line names the
    // source and the line, the graphs stay as they were, and the result is false.
    bool LoadGraphs(std::string_view text, std::string_view source);
    bool LoadGraphs(const TextAsset& asset);
    std::string SerializeGraphs() const;

    NearestNode GetNearest(const Vector3& position, const NearestNodeConstraint& constraint = {});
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
    struct Change {
        std::unique_ptr<GraphUpdateObject> update;
        std::function<void(PathSystem&)> item;
    };
    void ApplyUpdate(GraphUpdateObject& update);

    std::deque<Change> changes_;
    std::deque<std::shared_ptr<Path>> requests_;
    std::vector<GridSearch> searches_;
    bool flushing_ = false;
};

}  // namespace engine
