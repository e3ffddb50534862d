#include "engine/path/GridSearch.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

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
    if (narrow_.size() != graph.nodeCount()) {
        narrow_.assign(graph.nodeCount(), State<uint32_t>{0, 0, 0});
        wide_.clear();
        generation_ = 0;
    }
    // Everything starts blocked, counted nowhere: the refresh of the whole grid fills it in.
    cells_.assign(graph.nodeCount(), Cell{0, 0, 0, false, false});
    tagCount_.fill(0);
    penalised_ = irregular_ = maxPenalty_ = 0;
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
        grid->flags.assign(open_.size(), 0);
        grid->built = false;
        grid->pits = false;
        grid->pending.clear();
        grid->pending.reserve(kPending);
    }
    walls_.built = true;
    Refresh(graph, {0, 0, width_ - 1, depth_ - 1});
}

GridSearch::JumpGrid& GridSearch::GridFor(uint32_t traversableTags) {
    if ((tagsInUse_ & ~traversableTags) == 0) {
        BringUpToDate(walls_);
        return walls_;
    }
    if (!masked_.built || masked_.mask != traversableTags) {
        masked_.mask = traversableTags;
        masked_.built = true;
        const size_t padded = open_.size();
        masked_.enter.assign(padded, 0);
        masked_.flags.assign(padded, 0);
        masked_.pits = false;
        masked_.pending.assign(1, {0, 0, width_ - 1, depth_ - 1});
    }
    BringUpToDate(masked_);
    return masked_;
}

// A change waits in the grid until a search needs the grid; past kPending waiting changes they
// are kept as the one region holding them all.
void GridSearch::Defer(JumpGrid& grid, const GridRegion& region) {
    if (grid.pending.size() < kPending) {
        grid.pending.push_back(region);
        return;
    }
    GridRegion all = region;
    for (const GridRegion& r : grid.pending) all = all.Union(r);
    grid.pending.assign(1, all);
}

// The waiting changes in three passes, each over every region, because each pass reads what the
// one before wrote round the region: the enterable cells (for a masked grid), the stops one cell
// beyond, then the straight jumps' flags along the lines of those stops.
void GridSearch::BringUpToDate(JumpGrid& grid) {
    if (grid.pending.empty()) return;
    const int pw = width_ + 2;
    if (!grid.enter.empty()) {
        bool pits = false;
        for (const GridRegion& region : grid.pending) {
            for (int y = region.yMin; y <= region.yMax; ++y) {
                for (int x = region.xMin; x <= region.xMax; ++x) {
                    const Cell& c = cells_[static_cast<size_t>(y) * width_ + x];
                    const bool enter = c.walkable && ((grid.mask >> c.tag) & 1u);
                    grid.enter[static_cast<size_t>(y + 1) * pw + (x + 1)] = enter ? 1 : 0;
                    pits = pits || (c.walkable && !enter);
                }
            }
        }
        grid.pits = grid.pits || pits;
    }
    for (const GridRegion& region : grid.pending) {
        const GridRegion g = region.Grown(1);
        for (int py = g.yMin + 1; py <= g.yMax + 1; ++py)
            for (int px = g.xMin + 1; px <= g.xMax + 1; ++px) RefreshStops(grid, px, py);
    }
    for (const GridRegion& region : grid.pending) SweepHits(grid, region);
    grid.pending.clear();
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
                maxPenalty_ = std::max(maxPenalty_, c.penalty);
            }
            open_[static_cast<size_t>(y + 1) * pw + (x + 1)] = n.walkable ? 1 : 0;
        }
    }
    if (penalised_ == 0) maxPenalty_ = 0;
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
    Defer(walls_, r);
    if (masked_.built) Defer(masked_, r);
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
    uint8_t& flags = grid.flags[static_cast<size_t>(py) * pw + px];
    flags &= 0x0Fu;
    if (grid.enter.empty()) return;
    uint8_t diagonal = 0;
    for (int d = 0; d < 4; ++d) {
        const int dx = (d & 1) ? 1 : -1, dy = (d & 2) ? 1 : -1;
        if ((pit(px - dx, py) && in(px - dx, py + dy) && open(px, py + dy)) ||
            (pit(px, py - dy) && in(px + dx, py - dy) && open(px + dx, py)))
            diagonal |= static_cast<uint8_t>(1u << d);
    }
    flags |= static_cast<uint8_t>(diagonal << 4);
}

// A straight jump's flag is whether the first stop past the cell is one it may enter: swept
// along each line against the jump's way. The region (grown by one) holds every stop and
// enterable cell that changed, so on each line only the cells from its far end back to the
// first unchanged stop before it can change.
void GridSearch::SweepHits(JumpGrid& grid, const GridRegion& region) {
    const int pw = width_ + 2, ph = depth_ + 2;
    const uint8_t* enter = grid.enter.empty() ? open_.data() : grid.enter.data();
    uint8_t* flags = grid.flags.data();
    const auto bit = [](const uint64_t* line, int at) { return (line[at >> 6] >> (at & 63)) & 1u; };
    const auto set = [](uint8_t& f, int direction, bool on) {
        f = static_cast<uint8_t>((f & ~(1u << direction)) | (on ? 1u << direction : 0u));
    };
    // One line of n cells, cell i at at(i): the flags of `direction` for jumps towards higher i
    // (`up`) or lower, where the cells lo..hi changed.
    const auto sweep = [&](const uint64_t* stops, int n, int lo, int hi, bool up, int direction, auto at) {
        if (up) {
            bool hit = hi + 1 < n && enter[at(NextSet(stops, hi + 1))] != 0;
            for (int i = hi; i >= 0; --i) {
                set(flags[at(i)], direction, hit);
                if (bit(stops, i)) {
                    hit = enter[at(i)] != 0;
                    if (i < lo) break;
                }
            }
        } else {
            bool hit = lo > 0 && enter[at(PrevSet(stops, lo - 1))] != 0;
            for (int i = lo; i < n; ++i) {
                set(flags[at(i)], direction, hit);
                if (bit(stops, i)) {
                    hit = enter[at(i)] != 0;
                    if (i > hi) break;
                }
            }
        }
    };
    const GridRegion g = region.Grown(1);
    const int x0 = std::max(g.xMin + 1, 0), x1 = std::min(g.xMax + 1, pw - 1);
    const int y0 = std::max(g.yMin + 1, 0), y1 = std::min(g.yMax + 1, ph - 1);
    for (int py = y0; py <= y1; ++py) {
        const auto at = [py, pw](int x) { return static_cast<size_t>(py) * pw + x; };
        sweep(grid.stopRight.data() + static_cast<size_t>(py) * rowWords_, pw, x0, x1, true, 1, at);
        sweep(grid.stopLeft.data() + static_cast<size_t>(py) * rowWords_, pw, x0, x1, false, 3, at);
    }
    for (int px = x0; px <= x1; ++px) {
        const auto at = [px, pw](int y) { return static_cast<size_t>(y) * pw + px; };
        sweep(grid.stopUp.data() + static_cast<size_t>(px) * colWords_, ph, y0, y1, true, 2, at);
        sweep(grid.stopDown.data() + static_cast<size_t>(px) * colWords_, ph, y0, y1, false, 0, at);
    }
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

uint64_t GridSearch::CostBound(const GridQuery& query) const {
    const uint32_t entered = tagsInUse_ & query.traversableTags;
    uint64_t nodes = 0, tagMax = 0;
    for (int t = 0; t < 32; ++t) {
        if (!((entered >> t) & 1u)) continue;
        nodes += tagCount_[static_cast<size_t>(t)];
        if (query.tagPenalties)
            tagMax = std::max<uint64_t>(tagMax, (*query.tagPenalties)[static_cast<size_t>(t)]);
    }
    // A node is expanded at its cheapest cost, a path of fewer steps than nodes; what it pushes
    // adds one step (or a jump, at most a line across the grid) and the heuristic.
    const uint64_t across = GridCosts::Heuristic(width_, depth_);
    return (nodes + 1) * (GridCosts::DiagonalCost + maxPenalty_ + tagMax) + 2 * across;
}

template <>
std::vector<GridSearch::State<uint32_t>>& GridSearch::States<uint32_t>() {
    return narrow_;
}
template <>
std::vector<GridSearch::State<uint64_t>>& GridSearch::States<uint64_t>() {
    return wide_;
}
template <>
BasicRadixHeap<uint32_t>& GridSearch::Heap<uint32_t>() {
    return narrowHeap_;
}
template <>
BasicRadixHeap<uint64_t>& GridSearch::Heap<uint64_t>() {
    return wideHeap_;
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
        for (State<uint32_t>& s : narrow_) s.mark = 0;
        for (State<uint64_t>& s : wide_) s.mark = 0;
        generation_ = 1;
    }
    if (irregular_ == 0 && components_.Part(query.start) != components_.Part(query.goal)) return result;
    // The jumps keep a node's coordinates in 14 bits each.
    const bool jump = allowJumpPoints && width_ < (1 << 14) && depth_ < (1 << 14) && Uniform(query);
    const bool wide = CostBound(query) > UINT32_MAX;
    result = wide ? Search<uint64_t>(query, jump) : Search<uint32_t>(query, jump);
    result.usedJumpPoints = jump;
    result.wideCosts = wide;
    if (result.status != GridSearchStatus::Found) return result;

    // Walk the parents back; a jump point's parent may be several cells away, reached by
    // diagonal steps and then straight ones, so the cells between are filled in: straight steps
    // back along the longer side until the parent lies on a diagonal, then diagonal ones.
    const uint32_t w = static_cast<uint32_t>(width_);
    for (uint32_t at = query.goal;;) {
        const uint32_t parent = wide ? wide_[at].parent : narrow_[at].parent;
        path.push_back(at);
        if (at == query.start) break;
        int x = static_cast<int>(at % w), y = static_cast<int>(at / w);
        const int px = static_cast<int>(parent % w), py = static_cast<int>(parent / w);
        const int sx = (px > x) - (px < x), sy = (py > y) - (py < y);
        for (;;) {
            const int ax = std::abs(px - x), ay = std::abs(py - y);
            if (ax >= ay) x += sx;
            if (ay >= ax) y += sy;
            if (x == px && y == py) break;
            path.push_back(static_cast<uint32_t>(y * width_ + x));
        }
        at = parent;
    }
    std::reverse(path.begin(), path.end());
    return result;
}

template <typename Cost>
GridSearchResult GridSearch::Search(const GridQuery& query, bool jump) {
    std::vector<State<Cost>>& states = States<Cost>();
    if (states.size() != cells_.size()) states.assign(cells_.size(), State<Cost>{0, 0, 0});
    Heap<Cost>().clear();
    if (jump) {
        const JumpGrid& grid = GridFor(query.traversableTags);
        return grid.pits ? Jump<Cost, true>(query, grid) : Jump<Cost, false>(query, grid);
    }
    // The checks a query can do without are left out of the inner loop.
    const bool masked = (tagsInUse_ & ~query.traversableTags) != 0;
    bool tagCosts = false;
    for (int t = 0; t < 32 && query.tagPenalties; ++t)
        tagCosts =
            tagCosts || (((tagsInUse_ >> t) & 1u) && (*query.tagPenalties)[static_cast<size_t>(t)] != 0);
    return masked ? (tagCosts ? Plain<Cost, true, true>(query) : Plain<Cost, true, false>(query))
                  : (tagCosts ? Plain<Cost, false, true>(query) : Plain<Cost, false, false>(query));
}

template <typename Cost, bool Masked, bool TagCosts>
GridSearchResult GridSearch::Plain(const GridQuery& query) {
    GridSearchResult result;
    const Cell* cells = cells_.data();
    State<Cost>* state = States<Cost>().data();
    BasicRadixHeap<Cost>& heap = Heap<Cost>();
    const int w = width_;
    const int offsets[8] = {-w, 1, w, -1, 1 - w, 1 + w, w - 1, -1 - w};
    const uint32_t open = generation_ << 1, closed = open | 1u;
    const uint32_t uw = static_cast<uint32_t>(w);
    const int gx = static_cast<int>(query.goal % uw), gy = static_cast<int>(query.goal / uw);
    const uint32_t mask = query.traversableTags;
    const std::array<uint32_t, 32>* tagPenalty = query.tagPenalties;
    const auto h = [gx, gy](int x, int y) { return static_cast<Cost>(GridCosts::Heuristic(gx - x, gy - y)); };

    state[query.start] = {0, open, query.start};
    heap.Push(h(static_cast<int>(query.start % uw), static_cast<int>(query.start / uw)), query.start);
    while (!heap.empty()) {
        const auto e = heap.Pop();
        State<Cost>& s = state[e.node];
        if (s.mark == closed) continue;
        s.mark = closed;
        ++result.expanded;
        if (e.node == query.goal) {
            result.status = GridSearchStatus::Found;
            result.cost = s.g;
            return result;
        }
        const Cost g0 = s.g;
        const int x = static_cast<int>(e.node % uw), y = static_cast<int>(e.node / uw);
        for (uint32_t links = cells[e.node].links; links != 0; links &= links - 1) {
            const int d = __builtin_ctz(links);
            const uint32_t to = static_cast<uint32_t>(static_cast<int>(e.node) + offsets[d]);
            const Cell& n = cells[to];
            if constexpr (Masked) {
                if (!((mask >> n.tag) & 1u)) continue;
            }
            State<Cost>& t = state[to];
            if (t.mark == closed) continue;
            Cost g = g0 + (d >= 4 ? GridCosts::DiagonalCost : GridCosts::StraightCost) + n.penalty;
            if constexpr (TagCosts) g += static_cast<Cost>((*tagPenalty)[n.tag]);
            if (t.mark == open && g >= t.g) continue;
            t = {g, open, e.node};
            heap.Push(g + h(x + GridDirections::dx[static_cast<size_t>(d)],
                            y + GridDirections::dy[static_cast<size_t>(d)]),
                      to);
        }
    }
    return result;
}

namespace {

// What the jumps of one search read, in padded cells ((y + 1) * pw + x + 1), the goal too.
struct JumpView {
    const uint8_t* open;   // walkable: a diagonal step may pass it
    const uint8_t* enter;  // the search may enter it
    const uint8_t* flags;
    const uint64_t *right, *left, *up, *down;
    int rowWords, colWords, pw;
    int gx, gy;
};

// A straight jump along the row from (px, py): the x of the jump point, or -1 when the way ends
// first. The goal on the way comes first.
template <int DX>
inline int RowJump(const JumpView& v, int px, int py) {
    const uint64_t* row = (DX > 0 ? v.right : v.left) + static_cast<size_t>(py) * v.rowWords;
    const int stop = DX > 0 ? NextSet(row, px + 1) : PrevSet(row, px - 1);
    if (py == v.gy && (DX > 0 ? (v.gx > px && v.gx <= stop) : (v.gx < px && v.gx >= stop))) return v.gx;
    return v.enter[py * v.pw + stop] ? stop : -1;
}

// The same along the column, giving the y of the jump point.
template <int DY>
inline int ColumnJump(const JumpView& v, int px, int py) {
    const uint64_t* column = (DY > 0 ? v.up : v.down) + static_cast<size_t>(px) * v.colWords;
    const int stop = DY > 0 ? NextSet(column, py + 1) : PrevSet(column, py - 1);
    if (px == v.gx && (DY > 0 ? (v.gy > py && v.gy <= stop) : (v.gy < py && v.gy >= stop))) return v.gy;
    return v.enter[stop * v.pw + px] ? stop : -1;
}

// Directions by their index in GridDirections; 8 is none (the start).
constexpr int Direction(int dx, int dy) {
    return dx == 0   ? (dy < 0 ? 0 : 2)
           : dy == 0 ? (dx > 0 ? 1 : 3)
           : dx > 0  ? (dy < 0 ? 4 : 5)
                     : (dy > 0 ? 6 : 7);
}
constexpr int kNoDirection = 8;

// A diagonal jump from (px, py), handing each jump point it finds to reach(x, y, direction): at
// every step, the points the straight jumps from there find (their flags say which, and on the
// goal's row or column the goal may lie on the way), so that the step itself, which would only
// lead on to those, is never put on the open list; and where it ends, the goal or a step beside a
// pit, which must be expanded in its own right.
template <int DX, int DY, typename Reach>
inline void DiagonalJump(const JumpView& v, int px, int py, Reach&& reach) {
    constexpr int quadrant = (DX > 0 ? 1 : 0) | (DY > 0 ? 2 : 0);
    constexpr int alongX = Direction(DX, 0), alongY = Direction(0, DY), diagonal = Direction(DX, DY);
    constexpr uint8_t pitStop = static_cast<uint8_t>(1u << (4 + quadrant));
    const int pw = v.pw;
    int c = py * pw + px;
    for (;;) {
        if (!(v.open[c + DX] & v.open[c + DY * pw] & v.enter[c + DY * pw + DX])) return;
        c += DY * pw + DX;
        px += DX;
        py += DY;
        const uint8_t flags = v.flags[c];
        if (flags & pitStop || (px == v.gx && py == v.gy)) {
            reach(px, py, diagonal);
            return;
        }
        if (py == v.gy) {
            if (const int x = RowJump<DX>(v, px, py); x >= 0) reach(x, py, alongX);
        } else if (flags & (1u << alongX)) {
            reach(RowJump<DX>(v, px, py), py, alongX);
        }
        if (px == v.gx) {
            if (const int y = ColumnJump<DY>(v, px, py); y >= 0) reach(px, y, alongY);
        } else if (flags & (1u << alongY)) {
            reach(px, ColumnJump<DY>(v, px, py), alongY);
        }
    }
}

// One jump from (px, py) in direction D (an index of GridDirections), each jump point it finds
// handed to reach(x, y, direction).
template <int D, typename Reach>
inline void JumpToward(const JumpView& v, int px, int py, Reach& reach) {
    if constexpr (D == 0 || D == 2) {
        if (const int y = ColumnJump<GridDirections::dy[D]>(v, px, py); y >= 0) reach(px, y, D);
    } else if constexpr (D == 1 || D == 3) {
        if (const int x = RowJump<GridDirections::dx[D]>(v, px, py); x >= 0) reach(x, py, D);
    } else {
        DiagonalJump<GridDirections::dx[D], GridDirections::dy[D]>(v, px, py, reach);
    }
}

// From the start, every open direction.
template <int D, typename Reach>
inline void FromStart(const JumpView& v, int px, int py, Reach& reach) {
    const int c = py * v.pw + px;
    constexpr int dx = GridDirections::dx[D], dy = GridDirections::dy[D];
    if (D >= 4 && (!v.open[c + dx] || !v.open[c + dy * v.pw])) return;
    if (v.enter[c + dy * v.pw + dx]) JumpToward<D>(v, px, py, reach);
}

// The jumps from a node a straight jump stopped at, as its stop forces: straight on, and on a
// side where a cell open beside the line has a blocked one behind it, the step into it and the
// diagonal past it, or the diagonal past a cell beside the line that the search may pass but not
// enter (Pits). The other cells round it are reached as cheaply without this node. The tests
// are worked out before any jump, without branches, so that the only branches left are the
// jumps taken.
template <int DX, int DY, bool Pits, typename Reach>
inline void FromStraight(const JumpView& v, int px, int py, Reach& reach) {
    const int pw = v.pw, c = py * pw + px;
    const int d = DX != 0 ? DX : DY * pw, s1 = DX != 0 ? pw : 1;
    const bool next = v.open[c + d];
    bool perpendicular[2], diagonal[2];
    for (int k = 0; k < 2; ++k) {
        const int at = c + (k == 0 ? s1 : -s1);
        perpendicular[k] = v.enter[at] & !v.open[at - d];
        bool pastPit = false;
        if constexpr (Pits) pastPit = v.open[at] & !v.enter[at] & v.enter[at + d];
        diagonal[k] = next & (perpendicular[k] | pastPit);
    }
    if (v.enter[c + d]) JumpToward<Direction(DX, DY)>(v, px, py, reach);
    if (diagonal[0]) JumpToward<DX != 0 ? Direction(DX, 1) : Direction(1, DY)>(v, px, py, reach);
    if (diagonal[1]) JumpToward<DX != 0 ? Direction(DX, -1) : Direction(-1, DY)>(v, px, py, reach);
    if (perpendicular[0]) JumpToward<DX != 0 ? Direction(0, 1) : Direction(1, 0)>(v, px, py, reach);
    if (perpendicular[1]) JumpToward<DX != 0 ? Direction(0, -1) : Direction(-1, 0)>(v, px, py, reach);
}

// The jumps from a node a diagonal jump stopped at (the goal, or a step beside a pit): both
// straight ways on, the diagonal on, and round a cell passed but not entered, the step back
// beside it. A diagonal may pass walkable cells it does not enter (open), a straight step only
// enters; the diagonal jump checks the cell it enters.
template <int DX, int DY, bool Pits, typename Reach>
inline void FromDiagonal(const JumpView& v, int px, int py, Reach& reach) {
    const int pw = v.pw, c = py * pw + px;
    const auto pit = [&v](int at) { return Pits && v.open[at] && !v.enter[at]; };
    if (v.enter[c + DY * pw]) JumpToward<Direction(0, DY)>(v, px, py, reach);
    if (v.enter[c + DX]) JumpToward<Direction(DX, 0)>(v, px, py, reach);
    if (v.open[c + DY * pw] && v.open[c + DX]) JumpToward<Direction(DX, DY)>(v, px, py, reach);
    if (pit(c - DX)) JumpToward<Direction(-DX, DY)>(v, px, py, reach);
    if (pit(c - DY * pw)) JumpToward<Direction(DX, -DY)>(v, px, py, reach);
}

// What a jump search keeps with each open-list entry, so that an expansion needs no division:
// the node's padded coordinates and the direction it was reached in.
uint32_t PackJump(int px, int py, int direction) {
    return static_cast<uint32_t>(px) | static_cast<uint32_t>(py) << 14 |
           static_cast<uint32_t>(direction) << 28;
}

}  // namespace

template <typename Cost, bool Pits>
GridSearchResult GridSearch::Jump(const GridQuery& query, const JumpGrid& grid) {
    GridSearchResult result;
    const int pw = width_ + 2;
    const uint32_t uw = static_cast<uint32_t>(width_);
    const int gx = static_cast<int>(query.goal % uw) + 1, gy = static_cast<int>(query.goal / uw) + 1;
    const JumpView v{open_.data(),
                     grid.enter.empty() ? open_.data() : grid.enter.data(),
                     grid.flags.data(),
                     grid.stopRight.data(),
                     grid.stopLeft.data(),
                     grid.stopUp.data(),
                     grid.stopDown.data(),
                     rowWords_,
                     colWords_,
                     pw,
                     gx,
                     gy};
    State<Cost>* state = States<Cost>().data();
    BasicRadixHeap<Cost>& heap = Heap<Cost>();
    const uint32_t open = generation_ << 1, closed = open | 1u;
    const auto h = [gx, gy](int x, int y) { return static_cast<Cost>(GridCosts::Heuristic(gx - x, gy - y)); };

    const int sx = static_cast<int>(query.start % uw) + 1, sy = static_cast<int>(query.start / uw) + 1;
    state[query.start] = {0, open, query.start};
    heap.Push(h(sx, sy), query.start, PackJump(sx, sy, kNoDirection));
    while (!heap.empty()) {
        const auto e = heap.Pop();
        State<Cost>& s = state[e.node];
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
        const int px = static_cast<int>(e.aux & 0x3FFFu), py = static_cast<int>((e.aux >> 14) & 0x3FFFu);
        // Each jump point reached from this node, at the cost of the way a jump takes: diagonal
        // steps first, then straight ones. A node of this search (open or closed: a closed one
        // holds its least cost) reached at no lower cost is left as it is.
        const Cost g0 = s.g;
        const uint32_t from = e.node;
        const auto reach = [&](int jx, int jy, int direction) {
            const uint32_t to = static_cast<uint32_t>(jy - 1) * uw + static_cast<uint32_t>(jx - 1);
            State<Cost>& t = state[to];
            const Cost g = g0 + static_cast<Cost>(GridCosts::Heuristic(jx - px, jy - py));
            if (((t.mark | 1u) == closed) & (g >= t.g)) return;
            t = {g, open, from};
            heap.Push(g + h(jx, jy), to, PackJump(jx, jy, direction));
        };
        switch (e.aux >> 28) {
            case 0:
                FromStraight<0, -1, Pits>(v, px, py, reach);
                break;
            case 1:
                FromStraight<1, 0, Pits>(v, px, py, reach);
                break;
            case 2:
                FromStraight<0, 1, Pits>(v, px, py, reach);
                break;
            case 3:
                FromStraight<-1, 0, Pits>(v, px, py, reach);
                break;
            case 4:
                FromDiagonal<1, -1, Pits>(v, px, py, reach);
                break;
            case 5:
                FromDiagonal<1, 1, Pits>(v, px, py, reach);
                break;
            case 6:
                FromDiagonal<-1, 1, Pits>(v, px, py, reach);
                break;
            case 7:
                FromDiagonal<-1, -1, Pits>(v, px, py, reach);
                break;
            default:
                FromStart<0>(v, px, py, reach);
                FromStart<1>(v, px, py, reach);
                FromStart<2>(v, px, py, reach);
                FromStart<3>(v, px, py, reach);
                FromStart<4>(v, px, py, reach);
                FromStart<5>(v, px, py, reach);
                FromStart<6>(v, px, py, reach);
                FromStart<7>(v, px, py, reach);
                break;
        }
    }
    return result;
}

}  // namespace engine
