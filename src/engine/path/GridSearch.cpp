#include "engine/path/GridSearch.h"

#include <algorithm>

namespace engine {

namespace {

struct EntryAfter {
    template <typename E>
    bool operator()(const E& a, const E& b) const {
        return a.f > b.f;
    }
};

}  // namespace

void GridSearch::Push(uint64_t f, uint32_t node) {
    heap_.push_back({f, node});
    std::push_heap(heap_.begin(), heap_.end(), EntryAfter{});
}

GridSearch::Entry GridSearch::Pop() {
    std::pop_heap(heap_.begin(), heap_.end(), EntryAfter{});
    Entry e = heap_.back();
    heap_.pop_back();
    return e;
}

void GridSearch::Prepare(const GridGraph& graph) {
    if (graph_ == &graph && seenChange_ == graph.changeCount() && state_.size() == graph.nodeCount()) return;
    if (state_.size() != graph.nodeCount() || graph_ != &graph) {
        state_.assign(graph.nodeCount(), State{0, 0, 0});
        generation_ = 0;
    }
    graph_ = &graph;
    seenChange_ = graph.changeCount();
    width_ = graph.width();
    const int pw = graph.width() + 2;
    open_.assign(static_cast<size_t>(pw) * static_cast<size_t>(graph.depth() + 2), 0);
    anyPenalty_ = false;
    tagsInUse_ = 0;
    for (const GridNode& n : graph.nodes()) {
        if (!n.walkable) continue;
        open_[static_cast<size_t>(n.y + 1) * pw + (n.x + 1)] = 1;
        anyPenalty_ = anyPenalty_ || n.penalty != 0;
        tagsInUse_ |= 1u << n.tag;
    }
    // The links follow plain walkability when each node's bits are what the no-corner-cutting
    // rule gives from the walkable flags alone.
    plainLinks_ = true;
    for (const GridNode& n : graph.nodes()) {
        uint8_t expect = 0;
        if (n.walkable) {
            const size_t c = static_cast<size_t>(n.y + 1) * pw + (n.x + 1);
            for (int d = 0; d < 8; ++d) {
                const int dx = GridDirections::dx[d], dy = GridDirections::dy[d];
                bool ok = open_[c + dy * pw + dx] != 0;
                if (d >= 4) ok = ok && open_[c + dx] != 0 && open_[c + dy * pw] != 0;
                if (ok) expect |= static_cast<uint8_t>(1u << d);
            }
        }
        if (expect != n.connections) {
            plainLinks_ = false;
            break;
        }
    }
}

bool GridSearch::Uniform(const GridGraph&, const GridQuery& query) const {
    if (!plainLinks_ || anyPenalty_ || (tagsInUse_ & ~query.traversableTags) != 0) return false;
    if (query.tagPenalties) {
        for (int t = 0; t < 32; ++t)
            if (((tagsInUse_ >> t) & 1u) && (*query.tagPenalties)[t] != 0) return false;
    }
    return true;
}

GridSearchResult GridSearch::Find(const GridGraph& graph, const GridQuery& query,
                                  std::vector<uint32_t>& path) {
    path.clear();
    GridSearchResult result;
    const auto& nodes = graph.nodes();
    if (query.start >= nodes.size() || !nodes[query.start].HasTag(query.traversableTags)) {
        result.status = GridSearchStatus::StartNotTraversable;
        return result;
    }
    if (query.goal >= nodes.size() || !nodes[query.goal].HasTag(query.traversableTags)) {
        result.status = GridSearchStatus::GoalNotTraversable;
        return result;
    }
    Prepare(graph);
    if (++generation_ >= (1u << 31)) {
        for (State& s : state_) s.mark = 0;
        generation_ = 1;
    }
    heap_.clear();
    const bool jump = allowJumpPoints && Uniform(graph, query);
    result = jump ? Jump(graph, query) : Plain(graph, query);
    result.usedJumpPoints = jump;
    if (result.status != GridSearchStatus::Found) return result;

    // Walk the parents back; jump-point parents may be several cells away in a straight or
    // diagonal line, so the cells between are filled in.
    for (uint32_t at = query.goal;;) {
        const uint32_t parent = state_[at].parent;
        path.push_back(at);
        if (at == query.start) break;
        const int ax = nodes[at].x, ay = nodes[at].y, px = nodes[parent].x, py = nodes[parent].y;
        const int sx = (px > ax) - (px < ax), sy = (py > ay) - (py < ay);
        for (int x = ax + sx, y = ay + sy; x != px || y != py; x += sx, y += sy)
            path.push_back(static_cast<uint32_t>(y * width_ + x));
        at = parent;
    }
    std::reverse(path.begin(), path.end());
    return result;
}

GridSearchResult GridSearch::Plain(const GridGraph& graph, const GridQuery& query) {
    GridSearchResult result;
    const auto& nodes = graph.nodes();
    const int w = graph.width();
    const int offsets[8] = {-w, 1, w, -1, 1 - w, 1 + w, w - 1, -1 - w};
    const uint32_t open = generation_ << 1, closed = open | 1u;
    const int gx = nodes[query.goal].x, gy = nodes[query.goal].y;
    const uint32_t mask = query.traversableTags;
    const std::array<uint32_t, 32>* tagPenalty = query.tagPenalties;

    state_[query.start] = {0, query.start, open};
    Push(GridCosts::Heuristic(gx - nodes[query.start].x, gy - nodes[query.start].y), query.start);
    while (!heap_.empty()) {
        const Entry e = Pop();
        State& s = state_[e.node];
        if (s.mark == closed) continue;
        s.mark = closed;
        ++result.expanded;
        if (e.node == query.goal) {
            result.status = GridSearchStatus::Found;
            result.cost = s.g;
            return result;
        }
        const GridNode& from = nodes[e.node];
        for (int d = 0; d < 8; ++d) {
            if (!from.HasConnection(d)) continue;
            const uint32_t to = static_cast<uint32_t>(static_cast<int>(e.node) + offsets[d]);
            const GridNode& n = nodes[to];
            if (!((mask >> n.tag) & 1u)) continue;
            State& t = state_[to];
            if (t.mark == closed) continue;
            uint64_t g = s.g + (d >= 4 ? GridCosts::DiagonalCost : GridCosts::StraightCost) + n.penalty;
            if (tagPenalty) g += (*tagPenalty)[n.tag];
            if (t.mark == open && g >= t.g) continue;
            t = {g, e.node, open};
            Push(g + GridCosts::Heuristic(gx - n.x, gy - n.y), to);
        }
    }
    return result;
}

int GridSearch::JumpFrom(int x, int y, int dx, int dy, int gx, int gy) const {
    const int pw = width_ + 2;
    const auto cell = [pw](int cx, int cy) { return static_cast<uint32_t>((cy + 1) * pw + (cx + 1)); };
    for (;;) {
        if (dx != 0 && dy != 0 && (!Open(cell(x + dx, y)) || !Open(cell(x, y + dy)))) return -1;
        x += dx;
        y += dy;
        const uint32_t c = cell(x, y);
        if (!Open(c)) return -1;
        if (x == gx && y == gy) return static_cast<int>(c);
        if (dx != 0 && dy != 0) {
            if (JumpFrom(x, y, dx, 0, gx, gy) >= 0 || JumpFrom(x, y, 0, dy, gx, gy) >= 0)
                return static_cast<int>(c);
        } else if (dx != 0) {
            if ((Open(c - pw) && !Open(c - pw - dx)) || (Open(c + pw) && !Open(c + pw - dx)))
                return static_cast<int>(c);
        } else {
            const int back = -dy * pw;
            if ((Open(c - 1) && !Open(c - 1 + back)) || (Open(c + 1) && !Open(c + 1 + back)))
                return static_cast<int>(c);
        }
    }
}

GridSearchResult GridSearch::Jump(const GridGraph& graph, const GridQuery& query) {
    GridSearchResult result;
    const auto& nodes = graph.nodes();
    const int pw = width_ + 2;
    const uint32_t open = generation_ << 1, closed = open | 1u;
    const int gx = nodes[query.goal].x, gy = nodes[query.goal].y;

    state_[query.start] = {0, query.start, open};
    Push(GridCosts::Heuristic(gx - nodes[query.start].x, gy - nodes[query.start].y), query.start);
    while (!heap_.empty()) {
        const Entry e = Pop();
        State& s = state_[e.node];
        if (s.mark == closed) continue;
        s.mark = closed;
        ++result.expanded;
        if (e.node == query.goal) {
            result.status = GridSearchStatus::Found;
            result.cost = s.g;
            return result;
        }
        const int x = nodes[e.node].x, y = nodes[e.node].y;
        const uint32_t c = static_cast<uint32_t>((y + 1) * pw + (x + 1));
        // The directions worth trying: all open ones from the start, else those the arrival
        // direction leaves unpruned.
        int dirs[8][2];
        int count = 0;
        const auto add = [&](int ddx, int ddy) {
            dirs[count][0] = ddx;
            dirs[count][1] = ddy;
            ++count;
        };
        if (e.node == query.start) {
            for (int d = 0; d < 8; ++d) {
                const int ddx = GridDirections::dx[d], ddy = GridDirections::dy[d];
                if (d >= 4 && (!Open(c + ddx) || !Open(c + ddy * pw))) continue;
                if (Open(c + ddy * pw + ddx)) add(ddx, ddy);
            }
        } else {
            const int px = nodes[s.parent].x, py = nodes[s.parent].y;
            const int dx = (x > px) - (x < px), dy = (y > py) - (y < py);
            if (dx != 0 && dy != 0) {
                const bool vertical = Open(c + dy * pw), horizontal = Open(c + dx);
                if (vertical) add(0, dy);
                if (horizontal) add(dx, 0);
                if (vertical && horizontal) add(dx, dy);
            } else if (dx != 0) {
                const bool next = Open(c + dx), up = Open(c + pw), down = Open(c - pw);
                if (next) {
                    add(dx, 0);
                    if (up) add(dx, 1);
                    if (down) add(dx, -1);
                }
                if (up) add(0, 1);
                if (down) add(0, -1);
            } else {
                const bool next = Open(c + dy * pw), right = Open(c + 1), left = Open(c - 1);
                if (next) {
                    add(0, dy);
                    if (right) add(1, dy);
                    if (left) add(-1, dy);
                }
                if (right) add(1, 0);
                if (left) add(-1, 0);
            }
        }
        for (int i = 0; i < count; ++i) {
            const int jp = JumpFrom(x, y, dirs[i][0], dirs[i][1], gx, gy);
            if (jp < 0) continue;
            const int jx = jp % pw - 1, jy = jp / pw - 1;
            const uint32_t to = static_cast<uint32_t>(jy * width_ + jx);
            State& t = state_[to];
            if (t.mark == closed) continue;
            const uint64_t g = s.g + GridCosts::Heuristic(jx - x, jy - y);
            if (t.mark == open && g >= t.g) continue;
            t = {g, e.node, open};
            Push(g + GridCosts::Heuristic(gx - jx, gy - jy), to);
        }
    }
    return result;
}

}  // namespace engine
