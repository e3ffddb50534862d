#include "engine/path/GridSearch.h"

#include <algorithm>

namespace engine {

namespace {

// Open-list keys: f. The heuristic is consistent, so f never falls along a search.
uint64_t Key(uint64_t g, uint64_t h) {
    return g + h;
}

}  // namespace

void GridSearch::Prepare(const GridGraph& graph) {
    if (graph_ != &graph || cells_.size() != graph.nodeCount() || width_ != graph.width()) {
        Rebuild(graph);
        return;
    }
    if (seenChange_ == graph.changeCount()) return;
    const std::optional<GridRegion> changed = graph.ChangedSince(seenChange_);
    if (!changed) {
        Rebuild(graph);
        return;
    }
    seenChange_ = graph.changeCount();
    Refresh(graph, *changed);
}

void GridSearch::Rebuild(const GridGraph& graph) {
    ++rebuilds_;
    graph_ = &graph;
    seenChange_ = graph.changeCount();
    width_ = graph.width();
    depth_ = graph.depth();
    if (state_.size() != graph.nodeCount()) {
        state_.assign(graph.nodeCount(), State{0, 0, 0});
        generation_ = 0;
    }
    // Everything starts blocked, counted nowhere: the refresh of the whole grid fills it in.
    cells_.assign(graph.nodeCount(), Cell{0, 0, 0, false, false});
    tagCount_.fill(0);
    penalised_ = irregular_ = 0;
    const int pw = width_ + 2, ph = depth_ + 2;
    open_.assign(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0);
    rowWords_ = (pw + 63) / 64;
    colWords_ = (ph + 63) / 64;
    for (JumpGrid* grid : {&walls_, &masked_}) {
        grid->stopRight.assign(static_cast<size_t>(rowWords_) * ph, 0);
        grid->stopLeft.assign(static_cast<size_t>(rowWords_) * ph, 0);
        grid->stopUp.assign(static_cast<size_t>(colWords_) * pw, 0);
        grid->stopDown.assign(static_cast<size_t>(colWords_) * pw, 0);
        grid->enter.clear();
        grid->diagonal.clear();
        grid->built = false;
    }
    walls_.built = true;
    Refresh(graph, {0, 0, width_ - 1, depth_ - 1});
}

GridSearch::JumpGrid& GridSearch::GridFor(const GridGraph& graph, uint32_t traversableTags) {
    if ((tagsInUse_ & ~traversableTags) == 0) return walls_;
    if (!masked_.built || masked_.mask != traversableTags) {
        masked_.mask = traversableTags;
        masked_.built = true;
        const size_t padded = open_.size();
        masked_.enter.assign(padded, 0);
        masked_.diagonal.clear();
        FillMasked(graph, {0, 0, width_ - 1, depth_ - 1});
    }
    return masked_;
}

// The enterable cells of the region under the masked grid's tags, then its stops one cell
// beyond (they depend on the cells around them).
void GridSearch::FillMasked(const GridGraph&, const GridRegion& region) {
    const int pw = width_ + 2;
    bool pits = false;
    for (int y = region.yMin; y <= region.yMax; ++y) {
        for (int x = region.xMin; x <= region.xMax; ++x) {
            const Cell& c = cells_[static_cast<size_t>(y) * width_ + x];
            const bool enter = c.walkable && ((masked_.mask >> c.tag) & 1u);
            masked_.enter[static_cast<size_t>(y + 1) * pw + (x + 1)] = enter ? 1 : 0;
            pits = pits || (c.walkable && !enter);
        }
    }
    if (pits && masked_.diagonal.empty()) masked_.diagonal.assign(open_.size(), 0);
    const GridRegion g = region.Grown(1);
    for (int py = g.yMin + 1; py <= g.yMax + 1; ++py)
        for (int px = g.xMin + 1; px <= g.xMax + 1; ++px) RefreshStops(masked_, px, py);
}

void GridSearch::Refresh(const GridGraph& graph, const GridRegion& region) {
    const GridRegion r{std::max(region.xMin, 0), std::max(region.yMin, 0), std::min(region.xMax, width_ - 1),
                       std::min(region.yMax, depth_ - 1)};
    if (r.empty()) return;
    const int pw = width_ + 2;
    const auto& nodes = graph.nodes();
    for (int y = r.yMin; y <= r.yMax; ++y) {
        for (int x = r.xMin; x <= r.xMax; ++x) {
            const size_t i = static_cast<size_t>(y) * width_ + x;
            const GridNode& n = nodes[i];
            Cell& c = cells_[i];
            if (c.walkable) {
                --tagCount_[c.tag];
                penalised_ -= c.penalty != 0;
            }
            c.penalty = n.penalty;
            c.links = n.connections;
            c.tag = n.tag & 31u;
            c.walkable = n.walkable;
            if (c.walkable) {
                ++tagCount_[c.tag];
                penalised_ += c.penalty != 0;
            }
            open_[static_cast<size_t>(y + 1) * pw + (x + 1)] = n.walkable ? 1 : 0;
        }
    }
    tagsInUse_ = 0;
    for (int t = 0; t < 32; ++t)
        if (tagCount_[static_cast<size_t>(t)] != 0) tagsInUse_ |= 1u << t;
    // A node's expected links depend on its neighbours' walkability, and a stop on the cells
    // around it: both are redone one cell beyond the region.
    const GridRegion g = r.Grown(1);
    for (int y = std::max(g.yMin, 0); y <= std::min(g.yMax, depth_ - 1); ++y) {
        for (int x = std::max(g.xMin, 0); x <= std::min(g.xMax, width_ - 1); ++x) {
            Cell& c = cells_[static_cast<size_t>(y) * width_ + x];
            uint8_t expect = 0;
            if (c.walkable) {
                const size_t at = static_cast<size_t>(y + 1) * pw + (x + 1);
                for (int d = 0; d < 8; ++d) {
                    const int dx = GridDirections::dx[d], dy = GridDirections::dy[d];
                    bool ok = open_[at + dy * pw + dx] != 0;
                    if (d >= 4) ok = ok && open_[at + dx] != 0 && open_[at + dy * pw] != 0;
                    if (ok) expect |= static_cast<uint8_t>(1u << d);
                }
            }
            const bool irregular = expect != c.links;
            irregular_ += irregular;
            irregular_ -= c.irregular;
            c.irregular = irregular;
        }
    }
    for (int py = g.yMin + 1; py <= g.yMax + 1; ++py)
        for (int px = g.xMin + 1; px <= g.xMax + 1; ++px) RefreshStops(walls_, px, py);
    if (masked_.built) FillMasked(graph, r);
    if (cells_.size() == nodes.size() && r.xMin == 0 && r.yMin == 0 && r.xMax == width_ - 1 &&
        r.yMax == depth_ - 1)
        components_.Build(open_.data(), width_, depth_);
    else
        components_.Refresh(open_.data(), r);
}

// The stops of one padded cell for a grid: a cell it may not enter, or a neighbour beside the
// line that no path avoiding the cell reaches as cheaply (the same stops as a cell-by-cell
// jump). Beside the plain rule (a node open beside the line where the one behind it is a wall)
// a node that may be passed but not entered beside the line forces the diagonal past it, and,
// for diagonal jumps, the step back round it.
void GridSearch::RefreshStops(JumpGrid& grid, int px, int py) {
    const int pw = width_ + 2, ph = depth_ + 2;
    if (px < 0 || py < 0 || px >= pw || py >= ph) return;
    const uint8_t* enter = grid.enter.empty() ? open_.data() : grid.enter.data();
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < pw && y < ph; };
    const auto open = [&](int x, int y) {
        return inside(x, y) && open_[static_cast<size_t>(y) * pw + x] != 0;
    };
    const auto in = [&](int x, int y) { return inside(x, y) && enter[static_cast<size_t>(y) * pw + x] != 0; };
    const auto pit = [&](int x, int y) { return open(x, y) && !in(x, y); };
    const auto put = [](std::vector<uint64_t>& v, int words, int line, int bit, bool on) {
        uint64_t& word = v[static_cast<size_t>(line) * words + static_cast<size_t>(bit >> 6)];
        const uint64_t mask = 1ull << (bit & 63);
        word = on ? (word | mask) : (word & ~mask);
    };
    // Moving along (dx, dy), one straight direction: forced by the side cells at (sx, sy) and
    // (-sx, -sy).
    const auto forced = [&](int dx, int dy) {
        bool any = false;
        for (int side : {-1, 1}) {
            const int sx = dy * side, sy = dx * side;
            any = any || (in(px + sx, py + sy) && !open(px + sx - dx, py + sy - dy)) ||
                  (pit(px + sx, py + sy) && in(px + sx + dx, py + sy + dy) && open(px + dx, py + dy));
        }
        return any;
    };
    const bool blocked = !in(px, py);
    put(grid.stopRight, rowWords_, py, px, blocked || forced(1, 0));
    put(grid.stopLeft, rowWords_, py, px, blocked || forced(-1, 0));
    put(grid.stopUp, colWords_, px, py, blocked || forced(0, 1));
    put(grid.stopDown, colWords_, px, py, blocked || forced(0, -1));
    if (grid.diagonal.empty()) return;
    uint8_t diagonal = 0;
    for (int d = 0; d < 4; ++d) {
        const int dx = (d & 1) ? 1 : -1, dy = (d & 2) ? 1 : -1;
        if ((pit(px - dx, py) && in(px - dx, py + dy) && open(px, py + dy)) ||
            (pit(px, py - dy) && in(px + dx, py - dy) && open(px + dx, py)))
            diagonal |= static_cast<uint8_t>(1u << d);
    }
    grid.diagonal[static_cast<size_t>(py) * pw + px] = diagonal;
}

bool GridSearch::Uniform(const GridQuery& query) const {
    if (irregular_ != 0 || penalised_ != 0) return false;
    // Only the tags the query enters cost anything.
    const uint32_t entered = tagsInUse_ & query.traversableTags;
    if (query.tagPenalties) {
        for (int t = 0; t < 32; ++t)
            if (((entered >> t) & 1u) && (*query.tagPenalties)[static_cast<size_t>(t)] != 0) return false;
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
    if (irregular_ == 0 && components_.Part(query.start) != components_.Part(query.goal)) return result;
    // The jumps keep a node's coordinates in 14 bits each.
    const bool jump = allowJumpPoints && width_ < (1 << 14) && depth_ < (1 << 14) && Uniform(query);
    if (jump) {
        result = Jump(query, GridFor(graph, query.traversableTags));
    } else {
        // The checks a query can do without are left out of the inner loop.
        const bool masked = (tagsInUse_ & ~query.traversableTags) != 0;
        bool tagCosts = false;
        for (int t = 0; t < 32 && query.tagPenalties; ++t)
            tagCosts =
                tagCosts || (((tagsInUse_ >> t) & 1u) && (*query.tagPenalties)[static_cast<size_t>(t)] != 0);
        result = masked ? (tagCosts ? Plain<true, true>(graph, query) : Plain<true, false>(graph, query))
                        : (tagCosts ? Plain<false, true>(graph, query) : Plain<false, false>(graph, query));
    }
    result.usedJumpPoints = jump;
    if (result.status != GridSearchStatus::Found) return result;

    // Walk the parents back; jump-point parents may be several cells away in a straight or
    // diagonal line, so the cells between are filled in.
    const uint32_t w = static_cast<uint32_t>(width_);
    for (uint32_t at = query.goal;;) {
        const uint32_t parent = state_[at].parent;
        path.push_back(at);
        if (at == query.start) break;
        const int ax = static_cast<int>(at % w), ay = static_cast<int>(at / w);
        const int px = static_cast<int>(parent % w), py = static_cast<int>(parent / w);
        const int sx = (px > ax) - (px < ax), sy = (py > ay) - (py < ay);
        for (int x = ax + sx, y = ay + sy; x != px || y != py; x += sx, y += sy)
            path.push_back(static_cast<uint32_t>(y * width_ + x));
        at = parent;
    }
    std::reverse(path.begin(), path.end());
    return result;
}

template <bool Masked, bool TagCosts>
GridSearchResult GridSearch::Plain(const GridGraph&, const GridQuery& query) {
    GridSearchResult result;
    const Cell* cells = cells_.data();
    State* state = state_.data();
    const int w = width_;
    const int offsets[8] = {-w, 1, w, -1, 1 - w, 1 + w, w - 1, -1 - w};
    const uint32_t open = generation_ << 1, closed = open | 1u;
    const uint32_t uw = static_cast<uint32_t>(w);
    const int gx = static_cast<int>(query.goal % uw), gy = static_cast<int>(query.goal / uw);
    const uint32_t mask = query.traversableTags;
    const std::array<uint32_t, 32>* tagPenalty = query.tagPenalties;

    state[query.start] = {0, query.start, open};
    heap_.Push(Key(0, GridCosts::Heuristic(gx - static_cast<int>(query.start % uw),
                                           gy - static_cast<int>(query.start / uw))),
               query.start);
    while (!heap_.empty()) {
        const RadixHeap::Entry e = heap_.Pop();
        State& s = state[e.node];
        if (s.mark == closed) continue;
        s.mark = closed;
        ++result.expanded;
        if (e.node == query.goal) {
            result.status = GridSearchStatus::Found;
            result.cost = s.g;
            return result;
        }
        const uint64_t g0 = s.g;
        const int x = static_cast<int>(e.node % uw), y = static_cast<int>(e.node / uw);
        for (uint32_t links = cells[e.node].links; links != 0; links &= links - 1) {
            const int d = __builtin_ctz(links);
            const uint32_t to = static_cast<uint32_t>(static_cast<int>(e.node) + offsets[d]);
            const Cell& n = cells[to];
            if constexpr (Masked) {
                if (!((mask >> n.tag) & 1u)) continue;
            }
            State& t = state[to];
            if (t.mark == closed) continue;
            uint64_t g = g0 + (d >= 4 ? GridCosts::DiagonalCost : GridCosts::StraightCost) + n.penalty;
            if constexpr (TagCosts) g += (*tagPenalty)[n.tag];
            if (t.mark == open && g >= t.g) continue;
            t = {g, e.node, open};
            heap_.Push(Key(g, GridCosts::Heuristic(gx - (x + GridDirections::dx[static_cast<size_t>(d)]),
                                                   gy - (y + GridDirections::dy[static_cast<size_t>(d)]))),
                       to);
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

int GridSearch::JumpStraight(int x, int y, int dx, int dy, int gx, int gy, int& jx, int& jy) const {
    const int pw = width_ + 2;
    const int px = x + 1, py = y + 1;
    int stop;
    if (dy == 0) {
        const uint64_t* row =
            (dx > 0 ? jump_->stopRight : jump_->stopLeft).data() + static_cast<size_t>(py) * rowWords_;
        stop = dx > 0 ? NextSet(row, px + 1) : PrevSet(row, px - 1);
        jy = y;
        // The goal on the way comes first.
        if (gy == y && (dx > 0 ? (gx + 1 > px && gx + 1 <= stop) : (gx + 1 < px && gx + 1 >= stop))) {
            jx = gx;
            return static_cast<int>(py * pw + gx + 1);
        }
        jx = stop - 1;
        const int c = py * pw + stop;
        return Enter(static_cast<uint32_t>(c)) ? c : -1;
    }
    const uint64_t* col =
        (dy > 0 ? jump_->stopUp : jump_->stopDown).data() + static_cast<size_t>(px) * colWords_;
    stop = dy > 0 ? NextSet(col, py + 1) : PrevSet(col, py - 1);
    jx = x;
    if (gx == x && (dy > 0 ? (gy + 1 > py && gy + 1 <= stop) : (gy + 1 < py && gy + 1 >= stop))) {
        jy = gy;
        return static_cast<int>((gy + 1) * pw + px);
    }
    jy = stop - 1;
    const int c = stop * pw + px;
    return Enter(static_cast<uint32_t>(c)) ? c : -1;
}

int GridSearch::JumpFrom(int x, int y, int dx, int dy, int gx, int gy, int& jx, int& jy) const {
    if (dx == 0 || dy == 0) return JumpStraight(x, y, dx, dy, gx, gy, jx, jy);
    const int pw = width_ + 2;
    const auto cell = [pw](int cx, int cy) { return static_cast<uint32_t>((cy + 1) * pw + (cx + 1)); };
    const uint8_t* diagonal = jump_->diagonal.empty() ? nullptr : jump_->diagonal.data();
    const uint8_t bit = static_cast<uint8_t>(1u << ((dx > 0 ? 1 : 0) | (dy > 0 ? 2 : 0)));
    for (;;) {
        if (!Open(cell(x + dx, y)) || !Open(cell(x, y + dy))) return -1;
        x += dx;
        y += dy;
        const uint32_t c = cell(x, y);
        if (!Enter(c)) return -1;
        jx = x;
        jy = y;
        if (x == gx && y == gy) return static_cast<int>(c);
        if (diagonal && (diagonal[c] & bit)) return static_cast<int>(c);
        int sx, sy;
        if (JumpStraight(x, y, dx, 0, gx, gy, sx, sy) >= 0 || JumpStraight(x, y, 0, dy, gx, gy, sx, sy) >= 0)
            return static_cast<int>(c);
    }
}

namespace {

// What a jump search keeps with each open-list entry, so that an expansion needs no division:
// the node's coordinates and the direction it was reached in.
uint32_t PackJump(int x, int y, int dx, int dy) {
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 14 |
           static_cast<uint32_t>((dx + 1) | (dy + 1) << 2) << 28;
}

}  // namespace

GridSearchResult GridSearch::Jump(const GridQuery& query, const JumpGrid& grid) {
    GridSearchResult result;
    jump_ = &grid;
    enter_ = grid.enter.empty() ? open_.data() : grid.enter.data();
    const int pw = width_ + 2;
    const uint32_t open = generation_ << 1, closed = open | 1u;
    const uint32_t uw = static_cast<uint32_t>(width_);
    const int gx = static_cast<int>(query.goal % uw), gy = static_cast<int>(query.goal / uw);

    const int sx = static_cast<int>(query.start % uw), sy = static_cast<int>(query.start / uw);
    state_[query.start] = {0, query.start, open};
    heap_.Push(Key(0, GridCosts::Heuristic(gx - sx, gy - sy)), query.start, PackJump(sx, sy, 0, 0));
    while (!heap_.empty()) {
        const RadixHeap::Entry e = heap_.Pop();
        State& s = state_[e.node];
        if (s.mark == closed) continue;
        s.mark = closed;
        ++result.expanded;
        if (e.node == query.goal) {
            result.status = GridSearchStatus::Found;
            result.cost = s.g;
            return result;
        }
        // The first entry of a node taken from the heap is its cheapest, pushed with the parent
        // the state holds, so its direction is the parent's.
        const int x = static_cast<int>(e.aux & 0x3FFFu), y = static_cast<int>((e.aux >> 14) & 0x3FFFu);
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
        // A diagonal may pass walkable cells it does not enter (Open), a straight step only
        // enters (Enter); JumpFrom checks the diagonal's own cell. Without such cells the two
        // tests agree and this is the plain rule.
        if (e.node == query.start) {
            for (int d = 0; d < 8; ++d) {
                const int ddx = GridDirections::dx[d], ddy = GridDirections::dy[d];
                if (d >= 4 && (!Open(c + ddx) || !Open(c + ddy * pw))) continue;
                if (Enter(c + ddy * pw + ddx)) add(ddx, ddy);
            }
        } else {
            const int dx = static_cast<int>((e.aux >> 28) & 3u) - 1,
                      dy = static_cast<int>((e.aux >> 30) & 3u) - 1;
            if (dx != 0 && dy != 0) {
                const bool vertical = Enter(c + dy * pw), horizontal = Enter(c + dx);
                if (vertical) add(0, dy);
                if (horizontal) add(dx, 0);
                if (Open(c + dy * pw) && Open(c + dx)) add(dx, dy);
                // Round a cell passed but not entered: the step back beside it.
                if (Open(c - dx) && !Enter(c - dx)) add(-dx, dy);
                if (Open(c - dy * pw) && !Enter(c - dy * pw)) add(dx, -dy);
            } else if (dx != 0) {
                const bool next = Open(c + dx), up = Open(c + pw), down = Open(c - pw);
                if (Enter(c + dx)) add(dx, 0);
                if (next && up) add(dx, 1);
                if (next && down) add(dx, -1);
                if (Enter(c + pw)) add(0, 1);
                if (Enter(c - pw)) add(0, -1);
            } else {
                const bool next = Open(c + dy * pw), right = Open(c + 1), left = Open(c - 1);
                if (Enter(c + dy * pw)) add(0, dy);
                if (next && right) add(1, dy);
                if (next && left) add(-1, dy);
                if (Enter(c + 1)) add(1, 0);
                if (Enter(c - 1)) add(-1, 0);
            }
        }
        for (int i = 0; i < count; ++i) {
            int jx, jy;
            if (JumpFrom(x, y, dirs[i][0], dirs[i][1], gx, gy, jx, jy) < 0) continue;
            const uint32_t to = static_cast<uint32_t>(jy * width_ + jx);
            State& t = state_[to];
            if (t.mark == closed) continue;
            const uint64_t g = s.g + GridCosts::Heuristic(jx - x, jy - y);
            if (t.mark == open && g >= t.g) continue;
            t = {g, e.node, open};
            heap_.Push(Key(g, GridCosts::Heuristic(gx - jx, gy - jy)), to,
                       PackJump(jx, jy, dirs[i][0], dirs[i][1]));
        }
    }
    return result;
}

}  // namespace engine
