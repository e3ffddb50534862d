#include "engine/path/GoalField.h"

#include <algorithm>

#include "engine/path/GridSearch.h"

namespace engine {

namespace {

constexpr uint8_t kReached = 1, kSettled = 2;

}  // namespace

void GoalField::Start(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
                      const std::array<uint32_t, 32>& tagPenalties) {
    graph_ = &graph;
    change_ = graph.changeCount();
    goal_ = goal;
    tags_ = traversableTags;
    tagPenalties_ = tagPenalties;
    idleFrames = 0;
    cost_.resize(graph.nodeCount());
    next_.resize(graph.nodeCount());
    state_.assign(graph.nodeCount(), 0);
    heap_.clear();
    if (goal >= graph.nodeCount() || !graph.nodes()[goal].HasTag(traversableTags)) return;
    cost_[goal] = 0;
    next_[goal] = goal;
    state_[goal] = kReached;
    heap_.Push(0, goal);
}

bool GoalField::Holds(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
                      const std::array<uint32_t, 32>& tagPenalties) const {
    return graph_ == &graph && change_ == graph.changeCount() && goal_ == goal && tags_ == traversableTags &&
           tagPenalties_ == tagPenalties;
}

GoalField::Answer GoalField::Reach(uint32_t start, uint32_t& budget) {
    if (!graph_ || start >= state_.size()) return Answer::NoPath;
    const auto& nodes = graph_->nodes();
    const int w = graph_->width();
    while (state_[start] != kSettled) {
        if (heap_.empty()) return Answer::NoPath;
        if (budget == 0) return Answer::Pending;
        const MinHeap::Entry e = heap_.Pop();
        if (state_[e.node] == kSettled || e.key != cost_[e.node]) continue;
        state_[e.node] = kSettled;
        --budget;
        const GridNode& to = nodes[e.node];
        // Entering `to` costs the same from every side but for the step.
        const uint64_t enter = static_cast<uint64_t>(to.penalty) + tagPenalties_[to.tag & 31u];
        for (int d = 0; d < 8; ++d) {
            // The neighbour that steps in direction d to reach this node.
            const int fx = to.x - GridDirections::dx[static_cast<size_t>(d)],
                      fy = to.y - GridDirections::dy[static_cast<size_t>(d)];
            if (fx < 0 || fy < 0 || fx >= w || fy >= graph_->depth()) continue;
            const uint32_t from = static_cast<uint32_t>(fy * w + fx);
            const GridNode& f = nodes[from];
            if (!f.HasConnection(d) || !f.HasTag(tags_) || state_[from] == kSettled) continue;
            const uint64_t c = e.key + (d >= 4 ? GridCosts::DiagonalCost : GridCosts::StraightCost) + enter;
            if (state_[from] == kReached && c >= cost_[from]) continue;
            cost_[from] = c;
            next_[from] = e.node;
            state_[from] = kReached;
            heap_.Push(c, from);
        }
    }
    idleFrames = 0;
    return Answer::Found;
}

void GoalField::Path(uint32_t start, std::vector<uint32_t>& out) const {
    out.clear();
    for (uint32_t at = start;; at = next_[at]) {
        out.push_back(at);
        if (at == goal_) break;
    }
}

}  // namespace engine
