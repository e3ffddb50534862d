#include "engine/path/GridSearch.h"

#include <algorithm>

namespace engine {

namespace {

// Heap keys: f above, h below, so that among equal f the entry nearer the goal comes first.
uint64_t Key(uint64_t g, uint64_t h) {
    return ((g + h) << 24) | std::min<uint64_t>(h, (1u << 24) - 1);
}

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
    if (plainLinks_) {
        BuildEvents();
        BuildComponents(graph);
    } else {
        component_.clear();
    }
}

void GridSearch::BuildComponents(const GridGraph& graph) {
    const auto& nodes = graph.nodes();
    const int w = graph.width();
    const int offsets[8] = {-w, 1, w, -1, 1 - w, 1 + w, w - 1, -1 - w};
    component_.assign(nodes.size(), 0);
    std::vector<uint32_t> stack;
    uint32_t next = 0;
    for (const GridNode& n : nodes) {
        if (!n.walkable || component_[n.index] != 0) continue;
        component_[n.index] = ++next;
        stack.push_back(n.index);
        while (!stack.empty()) {
            const uint32_t at = stack.back();
            stack.pop_back();
            const GridNode& a = nodes[at];
            for (int d = 0; d < 8; ++d) {
                if (!a.HasConnection(d)) continue;
                const uint32_t to = static_cast<uint32_t>(static_cast<int>(at) + offsets[d]);
                if (component_[to] == 0) {
                    component_[to] = next;
                    stack.push_back(to);
                }
            }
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
    if (!component_.empty() && component_[query.start] != component_[query.goal]) return result;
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
    Push(Key(0, GridCosts::Heuristic(gx - nodes[query.start].x, gy - nodes[query.start].y)), query.start);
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
            Push(Key(g, GridCosts::Heuristic(gx - n.x, gy - n.y)), to);
        }
    }
    return result;
}

namespace {

// The first set bit at or after `from` (or at or before, scanning down); the rows always hold a
// set bit at each end (the blocked border), so the scans end inside the row.
int NextSet(const uint64_t* bits, int from) {
    int w = from >> 6;
    uint64_t word = bits[w] & (~0ull << (from & 63));
    while (word == 0) word = bits[++w];
    return (w << 6) + __builtin_ctzll(word);
}

int PrevSet(const uint64_t* bits, int from) {
    int w = from >> 6;
    const int shift = 63 - (from & 63);
    uint64_t word = bits[w] & (~0ull >> shift);
    while (word == 0) word = bits[--w];
    return (w << 6) + 63 - __builtin_clzll(word);
}

}  // namespace

void GridSearch::BuildEvents() {
    const int pw = width_ + 2, ph = static_cast<int>(open_.size()) / pw;
    rowWords_ = (pw + 63) / 64;
    colWords_ = (ph + 63) / 64;
    stopRight_.assign(static_cast<size_t>(rowWords_) * ph, 0);
    stopLeft_.assign(static_cast<size_t>(rowWords_) * ph, 0);
    stopUp_.assign(static_cast<size_t>(colWords_) * pw, 0);
    stopDown_.assign(static_cast<size_t>(colWords_) * pw, 0);
    const auto open = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < pw && py < ph && open_[static_cast<size_t>(py) * pw + px] != 0;
    };
    const auto set = [](std::vector<uint64_t>& v, int words, int line, int bit) {
        v[static_cast<size_t>(line) * words + (bit >> 6)] |= 1ull << (bit & 63);
    };
    // The same stops as the cell-by-cell jump: blocked, or a neighbour beside the line open
    // where the one behind it is blocked.
    for (int py = 0; py < ph; ++py) {
        for (int px = 0; px < pw; ++px) {
            const bool blocked = !open(px, py);
            if (blocked || (open(px, py - 1) && !open(px - 1, py - 1)) ||
                (open(px, py + 1) && !open(px - 1, py + 1)))
                set(stopRight_, rowWords_, py, px);
            if (blocked || (open(px, py - 1) && !open(px + 1, py - 1)) ||
                (open(px, py + 1) && !open(px + 1, py + 1)))
                set(stopLeft_, rowWords_, py, px);
            if (blocked || (open(px - 1, py) && !open(px - 1, py - 1)) ||
                (open(px + 1, py) && !open(px + 1, py - 1)))
                set(stopUp_, colWords_, px, py);
            if (blocked || (open(px - 1, py) && !open(px - 1, py + 1)) ||
                (open(px + 1, py) && !open(px + 1, py + 1)))
                set(stopDown_, colWords_, px, py);
        }
    }
}

int GridSearch::JumpStraight(int x, int y, int dx, int dy, int gx, int gy) const {
    const int pw = width_ + 2;
    const int px = x + 1, py = y + 1;
    int stop;
    if (dy == 0) {
        const uint64_t* row = (dx > 0 ? stopRight_ : stopLeft_).data() + static_cast<size_t>(py) * rowWords_;
        stop = dx > 0 ? NextSet(row, px + 1) : PrevSet(row, px - 1);
        // The goal on the way comes first.
        if (gy == y && (dx > 0 ? (gx + 1 > px && gx + 1 <= stop) : (gx + 1 < px && gx + 1 >= stop)))
            return static_cast<int>(py * pw + gx + 1);
        const int c = py * pw + stop;
        return open_[static_cast<size_t>(c)] ? c : -1;
    }
    const uint64_t* col = (dy > 0 ? stopUp_ : stopDown_).data() + static_cast<size_t>(px) * colWords_;
    stop = dy > 0 ? NextSet(col, py + 1) : PrevSet(col, py - 1);
    if (gx == x && (dy > 0 ? (gy + 1 > py && gy + 1 <= stop) : (gy + 1 < py && gy + 1 >= stop)))
        return static_cast<int>((gy + 1) * pw + px);
    const int c = stop * pw + px;
    return open_[static_cast<size_t>(c)] ? c : -1;
}

int GridSearch::JumpFrom(int x, int y, int dx, int dy, int gx, int gy) const {
    if (dx == 0 || dy == 0) return JumpStraight(x, y, dx, dy, gx, gy);
    const int pw = width_ + 2;
    const auto cell = [pw](int cx, int cy) { return static_cast<uint32_t>((cy + 1) * pw + (cx + 1)); };
    for (;;) {
        if (!Open(cell(x + dx, y)) || !Open(cell(x, y + dy))) return -1;
        x += dx;
        y += dy;
        const uint32_t c = cell(x, y);
        if (!Open(c)) return -1;
        if (x == gx && y == gy) return static_cast<int>(c);
        if (JumpStraight(x, y, dx, 0, gx, gy) >= 0 || JumpStraight(x, y, 0, dy, gx, gy) >= 0)
            return static_cast<int>(c);
    }
}

GridSearchResult GridSearch::Jump(const GridGraph& graph, const GridQuery& query) {
    GridSearchResult result;
    const auto& nodes = graph.nodes();
    const int pw = width_ + 2;
    const uint32_t open = generation_ << 1, closed = open | 1u;
    const int gx = nodes[query.goal].x, gy = nodes[query.goal].y;

    state_[query.start] = {0, query.start, open};
    Push(Key(0, GridCosts::Heuristic(gx - nodes[query.start].x, gy - nodes[query.start].y)), query.start);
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
        // Coordinates from the index: reading the node records would cost a cache miss each.
        const int x = static_cast<int>(e.node % static_cast<uint32_t>(width_)),
                  y = static_cast<int>(e.node / static_cast<uint32_t>(width_));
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
            const int px = static_cast<int>(s.parent % static_cast<uint32_t>(width_)),
                      py = static_cast<int>(s.parent / static_cast<uint32_t>(width_));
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
            Push(Key(g, GridCosts::Heuristic(gx - jx, gy - jy)), to);
        }
    }
    return result;
}

}  // namespace engine
