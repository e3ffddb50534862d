#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/path/GridGraph.h"
#include "engine/path/MinHeap.h"

namespace engine {

// The cost of the cheapest way from nodes to one goal, shared by every agent heading there: a
// search outward from the goal over the links taken backwards (Dijkstra), with the costs of
// GridSearch (a step, and the entered node's penalty and tag penalty). It grows only as far as
// the starts asked of it and may stop at a budget and go on later, so a crowd heading for the
// hero or a tower pays for one search, and each agent's path is the walk down the field: a
// cheapest path by the graph's costs, the cost a search from the agent would find.
//
// A field holds for the graph as it was when it was started; after any change it must start
// again (PathSystem drops its fields when a graph changes).
class GoalField {
public:
    GRAVIK_NESTED_ENUM(Answer, int, (Found, 0), (NoPath, 1), (Pending, 2));

    void Start(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
               const std::array<uint32_t, 32>& tagPenalties);
    bool Holds(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
               const std::array<uint32_t, 32>& tagPenalties) const;

    // Grows the field until the start is reached, or `budget` nodes were expanded (the budget is
    // lowered by what was spent).
    Answer Reach(uint32_t start, uint32_t& budget);
    // For a start that was Found: its cost to the goal and its nodes from start to goal.
    uint64_t Cost(uint32_t start) const { return cost_[start]; }
    void Path(uint32_t start, std::vector<uint32_t>& out) const;

    const GridGraph* graph() const { return graph_; }
    uint64_t graphChange() const { return change_; }
    // Frames since the field last answered (the PathSystem's measure of what to drop first).
    uint32_t idleFrames = 0;

private:
    const GridGraph* graph_ = nullptr;
    uint64_t change_ = 0;
    uint32_t goal_ = 0;
    uint32_t tags_ = 0;
    std::array<uint32_t, 32> tagPenalties_{};
    // Per node: the cost to the goal, the next node toward it, and a stamp saying whether this
    // field reached it (1) or settled it (2) in the current start.
    std::vector<uint64_t> cost_;
    std::vector<uint32_t> next_;
    std::vector<uint8_t> state_;
    MinHeap heap_;
};

}  // namespace engine
