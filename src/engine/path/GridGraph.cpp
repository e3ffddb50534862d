/*
 * Keeps a rectangular grid of nodes in row order, with the link bits that a search follows from
 * each one. Laying out and scanning fill in the node fields first and link afterwards, because a
 * link depends on the walkability and elevation of both its ends. Relinking ends by recording a
 * change, either with its region or as a change anywhere, in a ring of 64 entries. GridSearch
 * compares the count it last saw with the graph's and refreshes just the region changed since, or
 * rebuilds when the ring cannot tell.
 */
#include "engine/path/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/base/Assert.h"
#include "engine/physics/Physics2D.h"

namespace engine {

// Node positions are fixed here from `center`, while CellAt reads `center` afresh, so after moving
// it this must run again for the two to agree. A bad size or spacing leaves an empty grid.
void GridGraph::SetDimensions(int width, int depth, float nodeSize) {
    const bool sized = GRAVIK_ASSERT(width >= 0 && depth >= 0, "PATH: a grid graph has no negative size");
    const bool spaced = GRAVIK_ASSERT(nodeSize > 0.0f, "PATH: a grid graph needs a positive node size");
    if (!sized || !spaced) width = depth = 0;
    width_ = width;
    depth_ = depth;
    // The fallback keeps the divisions by the node size in CellAt and GetNearest away from zero.
    nodeSize_ = nodeSize > 0.0f ? nodeSize : 1.0f;
    nodes_.assign(static_cast<size_t>(width_) * static_cast<size_t>(depth_), GridNode{});
    const float minX = center.x - width_ * nodeSize_ * 0.5f;
    const float minY = center.y - depth_ * nodeSize_ * 0.5f;
    for (int y = 0; y < depth_; ++y) {
        for (int x = 0; x < width_; ++x) {
            GridNode& node = nodes_[static_cast<size_t>(y) * width_ + x];
            node.x = x;
            node.y = y;
            node.index = static_cast<uint32_t>(y * width_ + x);
            node.position = Vector3(minX + (x + 0.5f) * nodeSize_, minY + (y + 0.5f) * nodeSize_, center.z);
            node.penalty = initialPenalty;
        }
    }
    RecalculateConnections();
}

GridNode* GridGraph::GetNode(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= depth_) return nullptr;
    return &nodes_[static_cast<size_t>(y) * width_ + x];
}

const GridNode* GridGraph::GetNode(int x, int y) const {
    return const_cast<GridGraph*>(this)->GetNode(x, y);
}

Vector2Int GridGraph::CellAt(const Vector3& position) const {
    // With 10 nodes of size 1 centred on 0 the left edge is -5: a point at 4.9 gives 9.9, so cell
    // 9, and one at 5 gives 10, just outside.
    const float fx = (position.x - (center.x - width_ * nodeSize_ * 0.5f)) / nodeSize_;
    const float fy = (position.y - (center.y - depth_ * nodeSize_ * 0.5f)) / nodeSize_;
    // Far-away points clamp before the conversion so that they stay outside without overflow.
    const auto toCell = [](float f) {
        // Written as a negated test so that NaN also lands here, outside the grid.
        if (!(f > -1e8f)) return -100000000;
        if (f > 1e8f) return 100000000;
        return static_cast<int>(std::floor(f));
    };
    return {toCell(fx), toCell(fy)};
}

GridNode* GridGraph::GetNode(const Vector3& position) {
    const Vector2Int cell = CellAt(position);
    return GetNode(cell.x, cell.y);
}

std::vector<GridNode*> GridGraph::GetNodesInRegion(const Bounds& bounds) {
    std::vector<GridNode*> out;
    if (nodes_.empty()) return out;
    const Vector3 lo = bounds.min(), hi = bounds.max();
    const Vector2Int a = CellAt(lo), b = CellAt(hi);
    for (int y = std::max(a.y, 0); y <= std::min(b.y, depth_ - 1); ++y) {
        for (int x = std::max(a.x, 0); x <= std::min(b.x, width_ - 1); ++x) {
            GridNode& node = nodes_[static_cast<size_t>(y) * width_ + x];
            // The cell range also takes in border cells whose centres lie outside the bounds; this
            // test drops them.
            if (node.position.x >= lo.x && node.position.x <= hi.x && node.position.y >= lo.y &&
                node.position.y <= hi.y)
                out.push_back(&node);
        }
    }
    return out;
}

bool GridGraph::CheckWalkable(const GridNode& node) const {
    if (obstacleLayers == 0) return true;
    const float radius = collisionDiameter * nodeSize_ * 0.5f;
    return Physics2D::OverlapCircle(Vector2(node.position.x, node.position.y), radius, obstacleLayers) ==
           nullptr;
}

void GridGraph::Scan() {
    // A graph that keeps the default check asks physics a row at a time, with the same answers;
    // a subclass's own check is asked node by node.
    const bool byRow = obstacleLayers != 0 && typeid(*this) == typeid(GridGraph);
    const float radius = collisionDiameter * nodeSize_ * 0.5f;
    std::vector<Vector2> centers;
    for (int y = 0; y < depth_; ++y) {
        GridNode* row = nodes_.data() + static_cast<size_t>(y) * width_;
        std::vector<uint8_t> blocked;
        if (byRow) {
            centers.clear();
            for (int x = 0; x < width_; ++x) centers.emplace_back(row[x].position.x, row[x].position.y);
            blocked = Physics2D::OverlapCircleEach(centers, radius, obstacleLayers);
        }
        for (int x = 0; x < width_; ++x) {
            GridNode& node = row[x];
            // Tag and penalty are reset before the check, so an override of CheckWalkable sees the
            // reset values; elevation is kept.
            node.tag = 0;
            node.penalty = initialPenalty;
            node.walkable = byRow ? blocked[x] == 0 : CheckWalkable(node);
        }
    }
    RecalculateConnections();
}

bool GridGraph::IsValidConnection(const GridNode& a, const GridNode& b) const {
    if (!a.walkable || !b.walkable) return false;
    return a.elevation == b.elevation || a.elevation == -1 || b.elevation == -1;
}

GridRegion GridRegion::Union(const GridRegion& other) const {
    // Empty regions must not reach the min and max: the default (0, 0, -1, -1) joined with cell
    // (5, 5) would stretch to (0, 0, 5, 5).
    if (empty()) return other;
    if (other.empty()) return *this;
    return {std::min(xMin, other.xMin), std::min(yMin, other.yMin), std::max(xMax, other.xMax),
            std::max(yMax, other.yMax)};
}

void GridGraph::NodesChanged() {
    changes_[++changeCount_ % kChangeRing] = GridRegion{};
}

void GridGraph::NodesChanged(const GridRegion& region) {
    // Stored in the ring, an empty region would read as a change anywhere and force a full
    // rebuild.
    if (region.empty()) return;
    changes_[++changeCount_ % kChangeRing] = region;
}

std::optional<GridRegion> GridGraph::ChangedSince(uint64_t since) const {
    // At most 63 changes are told apart: at count 100, `since` 37 still gets a region and 36 gets
    // nullopt.
    if (since > changeCount_ || changeCount_ - since >= kChangeRing) return std::nullopt;
    GridRegion all;
    for (uint64_t c = since + 1; c <= changeCount_; ++c) {
        const GridRegion& r = changes_[c % kChangeRing];
        if (r.empty()) return std::nullopt;
        all = all.Union(r);
    }
    return all;
}

// Rewrites this node's own bits only; the neighbours' bits towards it stay as they were.
void GridGraph::RecalculateConnections(GridNode& node) {
    Link(node);
    NodesChanged({node.x, node.y, node.x, node.y});
}

void GridGraph::RecalculateConnections(const GridRegion& region) {
    const GridRegion r{std::max(region.xMin, 0), std::max(region.yMin, 0), std::min(region.xMax, width_ - 1),
                       std::min(region.yMax, depth_ - 1)};
    if (r.empty()) return;
    for (int y = r.yMin; y <= r.yMax; ++y)
        for (int x = r.xMin; x <= r.xMax; ++x) Link(nodes_[static_cast<size_t>(y) * width_ + x]);
    NodesChanged(r);
}

void GridGraph::Link(GridNode& node) {
    uint8_t bits = 0;
    if (node.walkable) {
        for (int d = 0; d < 4; ++d) {
            const GridNode* other = GetNode(node.x + GridDirections::dx[d], node.y + GridDirections::dy[d]);
            if (other && IsValidConnection(node, *other)) bits |= static_cast<uint8_t>(1u << d);
        }
        // A diagonal step never cuts a corner: both straight steps beside it must be open.
        for (int d = 4; d < 8; ++d) {
            // Direction 7 (left and up) gives a = 3 (left) and b = 8 & 3 = 0 (up). The straight
            // bits must be complete before this loop reads them.
            const int a = d - 4, b = (d - 3) & 3;
            if (!((bits >> a) & 1u) || !((bits >> b) & 1u)) continue;
            const GridNode* other = GetNode(node.x + GridDirections::dx[d], node.y + GridDirections::dy[d]);
            if (other && IsValidConnection(node, *other)) bits |= static_cast<uint8_t>(1u << d);
        }
    }
    node.connections = bits;
}

void GridGraph::RecalculateConnections() {
    for (GridNode& node : nodes_) Link(node);
    NodesChanged();
}

void GridGraph::RecalculateConnectionsAround(GridNode& node) {
    // One cell of growth is enough: the node can also open or close a diagonal between two of its
    // neighbours, as (3, 3) does for the step from (3, 2) to (4, 3), and both ends lie within the
    // grown region.
    RecalculateConnections(GridRegion{node.x, node.y, node.x, node.y}.Grown(1));
}

}  // namespace engine
