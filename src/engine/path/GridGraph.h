#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"

namespace engine {

// The eight neighbour directions of a grid node, by index: the four straight ones first, then
// the diagonals, each diagonal lying between straight directions d - 4 and d - 3.
struct GridDirections {
    static constexpr std::array<int, 8> dx = {0, 1, 0, -1, 1, 1, -1, -1};
    static constexpr std::array<int, 8> dy = {-1, 0, 1, 0, -1, 1, 1, -1};
    static constexpr bool IsDiagonal(int direction) { return direction >= 4; }
};

// One cell of a grid graph. Tags are 0..31; a tag's bit in a traversable-tag mask lets a
// search enter the node. The elevation separates floors: nodes link only at equal elevation
// unless one of them is a stair (elevation -1).
struct GridNode {
    Vector3 position = Vector3::zero();
    uint32_t penalty = 0;
    int32_t elevation = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t index = 0;
    uint8_t tag = 0;
    bool walkable = true;
    // One bit per neighbour direction that a search may take from this node.
    uint8_t connections = 0;

    bool HasConnection(int direction) const { return (connections >> direction) & 1u; }
    bool HasTag(uint32_t tagMask) const { return walkable && ((tagMask >> tag) & 1u); }
};

// Cells (xMin, yMin) to (xMax, yMax), both corners included; empty when xMin > xMax.
struct GridRegion {
    int xMin = 0, yMin = 0, xMax = -1, yMax = -1;

    bool empty() const { return xMin > xMax || yMin > yMax; }
    // The smallest region holding both.
    GridRegion Union(const GridRegion& other) const;
    // Grown by `cells` on every side.
    GridRegion Grown(int cells) const { return {xMin - cells, yMin - cells, xMax + cells, yMax + cells}; }
};

// A rectangle of width x depth square nodes on the x-y plane, centred on `center`. Node (x, y)
// covers [min + x * nodeSize, min + (x + 1) * nodeSize) along each axis.
//
// Change nodes inside a graph update or a work item of the PathSystem, which tell the searches;
// code that edits nodes directly calls NodesChanged() afterwards.
class GridGraph {
public:
    GridGraph() = default;
    virtual ~GridGraph() = default;
    GridGraph(const GridGraph&) = delete;
    GridGraph& operator=(const GridGraph&) = delete;

    std::string name = "Grid Graph";
    Vector3 center = Vector3::zero();
    // Scan settings: colliders on these layers make a node unwalkable when they overlap a
    // circle of collisionDiameter * nodeSize around its centre.
    int32_t obstacleLayers = 0;
    float collisionDiameter = 1.0f;
    uint32_t initialPenalty = 0;

    // Lays out width x depth nodes (walkable, tag 0, initial penalty) and links them.
    void SetDimensions(int width, int depth, float nodeSize);
    int width() const { return width_; }
    int depth() const { return depth_; }
    float nodeSize() const { return nodeSize_; }
    size_t nodeCount() const { return nodes_.size(); }

    std::vector<GridNode>& nodes() { return nodes_; }
    const std::vector<GridNode>& nodes() const { return nodes_; }
    // None outside the grid.
    GridNode* GetNode(int x, int y);
    const GridNode* GetNode(int x, int y) const;
    // The node whose cell holds the point (z ignored), none outside.
    GridNode* GetNode(const Vector3& position);
    // The cell a point falls in, which may lie outside the grid.
    Vector2Int CellAt(const Vector3& position) const;
    // The nodes whose centres lie inside the bounds (x and y only, edges included), row by row.
    std::vector<GridNode*> GetNodesInRegion(const Bounds& bounds);
    // The nearest node to the point among those passing the test, searched ring by ring out to
    // maxDistance; none when no node qualifies.
    template <typename Accept>
    GridNode* GetNearest(const Vector3& position, float maxDistance, Accept&& accept);

    // Recomputes every node's walkability (unless physics says otherwise through CheckWalkable)
    // and tags and penalties reset, then the connections.
    void Scan();
    // The connections of one node, of the nodes of a region, or of every node.
    void RecalculateConnections(GridNode& node);
    void RecalculateConnections(const GridRegion& region);
    void RecalculateConnections();
    // The node and its neighbours, after the node's walkability or elevation changed.
    void RecalculateConnectionsAround(GridNode& node);

    // Tells the searches that nodes changed (walkability, tags, penalties or connections):
    // anywhere, or only inside a region, which lets them bring up to date just what it touches.
    void NodesChanged();
    void NodesChanged(const GridRegion& region);
    uint64_t changeCount() const { return changeCount_; }
    // The region holding every change made after the count was `since` (empty when none);
    // nullopt when a change anywhere came since, or too many changes to tell.
    std::optional<GridRegion> ChangedSince(uint64_t since) const;

    // Whether a search may step from a to its neighbour b. The default: both walkable, and at
    // the same elevation or one of them a stair.
    virtual bool IsValidConnection(const GridNode& a, const GridNode& b) const;
    // Whether a node is free during a scan. The default asks physics for obstacles.
    virtual bool CheckWalkable(const GridNode& node) const;

private:
    // The connections of one node, without telling the searches.
    void Link(GridNode& node);

    std::vector<GridNode> nodes_;
    int width_ = 0;
    int depth_ = 0;
    float nodeSize_ = 1.0f;
    uint64_t changeCount_ = 0;
    // The regions of the latest changes, by change count modulo the ring's size; a change
    // anywhere is kept as an empty region.
    static constexpr size_t kChangeRing = 64;
    std::array<GridRegion, kChangeRing> changes_{};
};

template <typename Accept>
GridNode* GridGraph::GetNearest(const Vector3& position, float maxDistance, Accept&& accept) {
    if (nodes_.empty()) return nullptr;
    const Vector2Int cell = CellAt(position);
    const int maxRing = static_cast<int>(maxDistance / nodeSize_) + 2;
    GridNode* best = nullptr;
    float bestSqr = maxDistance * maxDistance;
    for (int ring = 0; ring <= maxRing; ++ring) {
        // Nodes of ring r lie at least (r - 1) nodes away; stop once that beats the best.
        const float ringMin = (ring - 1) * nodeSize_;
        if (best && ring > 0 && ringMin * ringMin > bestSqr) break;
        for (int y = cell.y - ring; y <= cell.y + ring; ++y) {
            for (int x = cell.x - ring; x <= cell.x + ring; ++x) {
                if (ring > 0 && y != cell.y - ring && y != cell.y + ring && x != cell.x - ring &&
                    x != cell.x + ring)
                    continue;
                GridNode* node = GetNode(x, y);
                if (!node || !accept(*node)) continue;
                const float ddx = node->position.x - position.x, ddy = node->position.y - position.y;
                const float sqr = ddx * ddx + ddy * ddy;
                if (sqr <= bestSqr) {
                    if (!best || sqr < bestSqr) best = node;
                    bestSqr = sqr;
                }
            }
        }
    }
    return best;
}

}  // namespace engine
