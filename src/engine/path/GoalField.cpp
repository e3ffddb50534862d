/*
 * Finds cheapest paths to one goal for many starts, with a Dijkstra search run backwards from the
 * goal, and caches those searches. Start puts the goal in the heap; Reach settles nodes until the
 * asked start is settled, the heap runs dry or the budget is spent, and a later call carries on
 * from the same heap and cells. Cost and Path then read the settled cells. Refresh decides whether
 * a field survives the graph's changes, and GoalFieldCache creates or restarts a field on the
 * second request for a goal it still remembers.
 */
#include "engine/path/GoalField.h"

#include <algorithm>
#include <optional>

#include "engine/path/GridSearch.h"

namespace engine {

namespace {

// A fresh cell has state 0. A reached cell's cost may still fall, while a settled cell's cost and
// next node are final.
constexpr uint32_t kReached = 1, kSettled = 2;
// The rectangle a new field covers round its goal, in nodes each side.
constexpr int kFirstReach = 8;
// A field nobody asked for this many frames is taken for a new goal before another is made.
constexpr uint32_t kUnusedFieldFrames = 30;

}  // namespace

GoalField::Cell* GoalField::CellAt(int x, int y) {
    return const_cast<Cell*>(static_cast<const GoalField*>(this)->CellAt(x, y));
}

const GoalField::Cell* GoalField::CellAt(int x, int y) const {
    if (x < covered_.xMin || y < covered_.yMin || x > covered_.xMax || y > covered_.yMax) return nullptr;
    const int w = covered_.xMax - covered_.xMin + 1;
    return &cells_[static_cast<size_t>((y - covered_.yMin) * w + (x - covered_.xMin))];
}

// A side that must move goes out by half the present width or height, at least kFirstReach, so a
// spreading search seldom has to copy its cells. With x covered from 12 to 28 (17 wide), x = 29
// moves xMax to 28 + 8 = 36. The caller passes a node inside the graph, so the clipping below
// cannot cut it off again.
void GoalField::Cover(int x, int y) {
    const int w = covered_.xMax - covered_.xMin + 1, h = covered_.yMax - covered_.yMin + 1;
    GridRegion grown = covered_;
    if (x < grown.xMin) grown.xMin = std::min(x, grown.xMin - std::max(w / 2, kFirstReach));
    if (x > grown.xMax) grown.xMax = std::max(x, grown.xMax + std::max(w / 2, kFirstReach));
    if (y < grown.yMin) grown.yMin = std::min(y, grown.yMin - std::max(h / 2, kFirstReach));
    if (y > grown.yMax) grown.yMax = std::max(y, grown.yMax + std::max(h / 2, kFirstReach));
    grown.xMin = std::max(grown.xMin, 0);
    grown.yMin = std::max(grown.yMin, 0);
    grown.xMax = std::min(grown.xMax, graph_->width() - 1);
    grown.yMax = std::min(grown.yMax, graph_->depth() - 1);
    const int gw = grown.xMax - grown.xMin + 1;
    std::vector<Cell> spare(static_cast<size_t>(gw) * static_cast<size_t>(grown.yMax - grown.yMin + 1),
                            Cell{0, 0, 0});
    // A wider rectangle changes the row stride, so the old cells move row by row to their new
    // offsets.
    for (int row = 0; row < h; ++row) {
        const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(row) * w;
        const size_t to =
            static_cast<size_t>((covered_.yMin + row - grown.yMin) * gw + (covered_.xMin - grown.xMin));
        std::copy(from, from + w, spare.begin() + static_cast<std::ptrdiff_t>(to));
    }
    cells_.swap(spare);
    covered_ = grown;
}

void GoalField::Start(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
                      const std::array<uint32_t, 32>& tagPenalties) {
    graph_ = &graph;
    change_ = graph.changeCount();
    goal_ = goal;
    tags_ = traversableTags;
    tagPenalties_ = tagPenalties;
    idleFrames = 0;
    heap_.clear();
    covered_ = GridRegion{};
    cells_.clear();
    if (goal >= graph.nodeCount() || !graph.nodes()[goal].HasTag(traversableTags)) return;
    const GridNode& g = graph.nodes()[goal];
    // For a goal at (3, 50) in a 100 x 100 graph this gives x 0 to 11 after clipping and y 42 to
    // 58, which is 12 * 17 = 204 cells.
    covered_ = GridRegion{g.x, g.y, g.x, g.y}.Grown(kFirstReach);
    covered_ = {std::max(covered_.xMin, 0), std::max(covered_.yMin, 0),
                std::min(covered_.xMax, graph.width() - 1), std::min(covered_.yMax, graph.depth() - 1)};
    cells_.assign(static_cast<size_t>(covered_.xMax - covered_.xMin + 1) *
                      static_cast<size_t>(covered_.yMax - covered_.yMin + 1),
                  Cell{0, 0, 0});
    *CellAt(g.x, g.y) = Cell{0, goal, kReached};
    heap_.Push(0, goal);
}

bool GoalField::Holds(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
                      const std::array<uint32_t, 32>& tagPenalties) {
    // Refresh stands last because it may move change_ forward and costs the most; it runs only for
    // a field whose goal, tags and penalties match.
    return graph_ == &graph && goal_ == goal && tags_ == traversableTags && tagPenalties_ == tagPenalties &&
           Refresh();
}

bool GoalField::Refresh() {
    if (!graph_) return false;
    if (change_ == graph_->changeCount()) return true;
    const std::optional<GridRegion> changed = graph_->ChangedSince(change_);
    // Without a region to test against, the field counts as undone.
    if (!changed) return false;
    // A changed node's links reach one node further, and a node next to a settled one that
    // gained a link to it should have been reached: two nodes round the change must be untouched.
    const GridRegion near = changed->Grown(2);
    // If the two rectangles do not meet, the loops run zero times and the field holds: a change
    // grown to x 38 to 43 against cells covering x 12 to 36 gives x0 = 38 and x1 = 36.
    const int x0 = std::max(near.xMin, covered_.xMin), x1 = std::min(near.xMax, covered_.xMax);
    const int y0 = std::max(near.yMin, covered_.yMin), y1 = std::min(near.yMax, covered_.yMax);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (CellAt(x, y)->state != 0) return false;
    // The changes up to now are accounted for, so the next call tests only newer ones.
    change_ = graph_->changeCount();
    return true;
}

// The start is tested before the heap and the budget, so a start settled for an earlier agent is
// Found even with a budget of 0. Pending leaves the heap and cells ready for the next call, which
// may ask for another start.
GoalField::Answer GoalField::Reach(uint32_t start, uint32_t& budget) {
    if (!graph_ || start >= graph_->nodeCount()) return Answer::NoPath;
    const auto& nodes = graph_->nodes();
    const int w = graph_->width(), depth = graph_->depth();
    const GridNode& s = nodes[start];
    for (;;) {
        const Cell* at = CellAt(s.x, s.y);
        if (at && at->state == kSettled) break;
        if (heap_.empty()) return Answer::NoPath;
        if (budget == 0) return Answer::Pending;
        const MinHeap::Entry e = heap_.Pop();
        const GridNode& to = nodes[e.node];
        Cell* settled = CellAt(to.x, to.y);
        // A node is pushed again whenever its cost falls, and the older entries stay in the heap.
        // They are dropped here, before the budget is charged.
        if (settled->state == kSettled || e.key != settled->cost) continue;
        settled->state = kSettled;
        --budget;
        // Entering `to` costs the same from every side but for the step.
        const uint64_t enter = static_cast<uint64_t>(to.penalty) + tagPenalties_[to.tag & 31u];
        for (int d = 0; d < 8; ++d) {
            // The neighbour that steps in direction d to reach this node.
            const int fx = to.x - GridDirections::dx[static_cast<size_t>(d)],
                      fy = to.y - GridDirections::dy[static_cast<size_t>(d)];
            if (fx < 0 || fy < 0 || fx >= w || fy >= depth) continue;
            const uint32_t from = static_cast<uint32_t>(fy * w + fx);
            const GridNode& f = nodes[from];
            // The link is tested on the node it leaves, so one-way links are followed only in the
            // direction an agent can walk them.
            if (!f.HasConnection(d) || !f.HasTag(tags_)) continue;
            Cell* cell = CellAt(fx, fy);
            if (!cell) {
                // Cover replaces the storage, so cell pointers taken earlier, `settled` among
                // them, must not be used from here on. That is why the cost below comes from
                // e.key.
                Cover(fx, fy);
                cell = CellAt(fx, fy);
            }
            if (cell->state == kSettled) continue;
            const uint64_t c = e.key + (d >= 4 ? GridCosts::DiagonalCost : GridCosts::StraightCost) + enter;
            if (cell->state == kReached && c >= cell->cost) continue;
            *cell = Cell{c, e.node, kReached};
            heap_.Push(c, from);
        }
    }
    idleFrames = 0;
    return Answer::Found;
}

// The start must have been Found on this field: a node outside the rectangle has no cell to read,
// and one merely reached may still get cheaper.
uint64_t GoalField::Cost(uint32_t start) const {
    const GridNode& s = graph_->nodes()[start];
    return CellAt(s.x, s.y)->cost;
}

void GoalField::Path(uint32_t start, std::vector<uint32_t>& out) const {
    out.clear();
    const auto& nodes = graph_->nodes();
    // Each next node was settled before the node pointing to it, so the walk ends at the goal. A
    // start equal to the goal gives one node.
    for (uint32_t at = start;; at = CellAt(nodes[at].x, nodes[at].y)->next) {
        out.push_back(at);
        if (at == goal_) break;
    }
}

GoalField* GoalFieldCache::For(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
                               const std::array<uint32_t, 32>& tagPenalties) {
    for (auto& field : fields_)
        if (field->Holds(graph, goal, traversableTags, tagPenalties)) return field.get();
    const Key key{&graph, goal, traversableTags, tagPenalties};
    // The goal is compared first to spare most entries the comparison of 32 tag penalties.
    const auto seen = std::find_if(recent_.begin(), recent_.end(),
                                   [&](const Key& k) { return k.goal == goal && k == key; });
    if (seen == recent_.end()) {
        // The ring overwrites its entries in turn, so a goal is forgotten once 256 further first
        // requests have come in.
        recent_[nextRecent_] = key;
        nextRecent_ = (nextRecent_ + 1) % recent_.size();
        return nullptr;
    }
    // A field the graph's changes undid first, else one nobody asked for a while; a new one while
    // the limits allow; else the one idle longest.
    GoalField* slot = nullptr;
    bool undone = false;
    size_t cells = 0;
    for (auto& field : fields_) {
        cells += field->cells();
        if (undone) continue;
        undone = !field->Refresh();
        if (undone || !slot || field->idleFrames > slot->idleFrames) slot = field.get();
    }
    // A field idle for 30 frames is reused even when the limits would allow another; one idle for
    // 12 is reused only when they do not.
    const bool unused = slot && (undone || slot->idleFrames >= kUnusedFieldFrames);
    if (!unused && fields_.size() < std::max<size_t>(maxFields, 1) && cells < maxCells) {
        fields_.push_back(std::make_unique<GoalField>());
        slot = fields_.back().get();
    }
    *seen = Key{};
    slot->Start(graph, goal, traversableTags, tagPenalties);
    // The cache keeps ownership, and a later call may restart this same field for another goal.
    return slot;
}

void GoalFieldCache::NextFrame() {
    for (auto& field : fields_) ++field->idleFrames;
}

// The fields point to their graphs, and For refreshes fields of other graphs too, so this must run
// before a graph with a field here is destroyed.
void GoalFieldCache::Clear() {
    fields_.clear();
    recent_.fill(Key{});
}

}  // namespace engine
