#pragma once
#include <array>
#include <cstdint>
#include <memory>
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
// Its storage covers only the rectangle of nodes it has reached, grown as the search spreads, so
// a field round a tower that the nearby monsters ask of costs a few thousand nodes, not the
// graph. A field holds for the graph as it was when it was started, and still holds after
// changes that stay clear of every node it reached (Holds tells); otherwise it must start again.
class GoalField {
public:
    GRAVIK_NESTED_ENUM(Answer, int, (Found, 0), (NoPath, 1), (Pending, 2));

    void Start(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
               const std::array<uint32_t, 32>& tagPenalties);
    // Whether the field answers for this goal on the graph as it is now. A graph changed since
    // only two nodes or more away from every node the field reached leaves the field's costs as
    // they were, so it goes on holding (and takes the graph's change count as its own).
    bool Holds(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
               const std::array<uint32_t, 32>& tagPenalties);

    // Grows the field until the start is reached, or `budget` nodes were expanded (the budget is
    // lowered by what was spent).
    Answer Reach(uint32_t start, uint32_t& budget);
    // For a start that was Found: its cost to the goal and its nodes from start to goal.
    uint64_t Cost(uint32_t start) const;
    void Path(uint32_t start, std::vector<uint32_t>& out) const;

    // Whether the field still answers on its graph as it is now (see Holds).
    bool Refresh();

    const GridGraph* graph() const { return graph_; }
    uint64_t graphChange() const { return change_; }
    // Nodes of storage the field covers now.
    size_t cells() const { return cells_.size(); }
    // Frames since the field last answered (the cache's measure of what to drop first).
    uint32_t idleFrames = 0;

private:
    // A node's cost to the goal, the next node toward it, and whether the field reached it (1)
    // or settled it (2); zero for a node the field has not reached.
    struct Cell {
        uint64_t cost;
        uint32_t next;
        uint32_t state;
    };
    // The cell of node (x, y), or nullptr outside the rectangle covered.
    Cell* CellAt(int x, int y);
    const Cell* CellAt(int x, int y) const;
    // Widens the rectangle covered to hold (x, y), by at least half again on each side it grows.
    void Cover(int x, int y);

    const GridGraph* graph_ = nullptr;
    uint64_t change_ = 0;
    uint32_t goal_ = 0;
    uint32_t tags_ = 0;
    std::array<uint32_t, 32> tagPenalties_{};
    GridRegion covered_;
    std::vector<Cell> cells_;
    MinHeap heap_;
};

// The goal fields of a path system: one per goal that agents keep asking for, kept from frame to
// frame while the graph changes clear of them, so that the crowds heading for the hero and for a
// hundred towers each pay for their goal's search once.
class GoalFieldCache {
public:
    // At most this many fields, covering at most this many nodes in all; past either, the field
    // idle longest makes way.
    size_t maxFields = 256;
    size_t maxCells = size_t{1} << 21;

    // The field for a goal: the one kept for it, or a new one from the second request for a goal
    // (a single search answers a goal asked once more cheaply); nullptr for a first request.
    GoalField* For(const GridGraph& graph, uint32_t goal, uint32_t traversableTags,
                   const std::array<uint32_t, 32>& tagPenalties);
    // Called once a frame: ages the fields.
    void NextFrame();
    void Clear();
    size_t size() const { return fields_.size(); }

private:
    struct Key {
        const GridGraph* graph;
        uint32_t goal;
        uint32_t tags;
        std::array<uint32_t, 32> tagPenalties;
        bool operator==(const Key&) const = default;
    };
    std::vector<std::unique_ptr<GoalField>> fields_;
    // The goals of the latest requests that got no field, to see a second request for one.
    std::array<Key, 256> recent_{};
    size_t nextRecent_ = 0;
};

}  // namespace engine
