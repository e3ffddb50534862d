#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "GridMaps.h"
#include "engine/path/GoalField.h"
#include "engine/path/GridSearch.h"
#include "engine/path/PathSystem.h"
#include "engine/path/Seeker.h"

using namespace engine;

namespace {

// Random maps with walls, tags (one of them left out of the mask on some maps), tag penalties
// and node penalties: every start read off a goal's field, grown a few nodes at a time, costs
// what a search of its own finds, and its path is made of links and costs that much.
TEST(GoalFieldTest, EveryStartCostsWhatItsOwnSearchFinds) {
    std::mt19937 rng(11);
    for (int map = 0; map < 8; ++map) {
        GridGraph graph;
        FillGrid(graph, RandomRows(rng, 24 + 5 * map, 20 + 3 * map, 0.12 + 0.02 * map, 0.1, '1'));
        if (map % 2 == 1)
            for (auto& n : graph.nodes()) n.penalty = static_cast<uint32_t>(rng() % 3) * 400;
        graph.NodesChanged();
        std::array<uint32_t, 32> tagPenalties{};
        tagPenalties[1] = map % 3 == 1 ? 1800 : 0;
        const uint32_t mask = map % 3 == 2 ? ~(1u << 1) : ~0u;
        std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(graph.nodeCount() - 1));
        uint32_t goal = pick(rng);
        while (!graph.nodes()[goal].HasTag(mask)) goal = pick(rng);
        GoalField field;
        field.Start(graph, goal, mask, tagPenalties);
        GridSearch search;
        int found = 0;
        for (int k = 0; k < 40; ++k) {
            const uint32_t start = pick(rng);
            if (!graph.nodes()[start].HasTag(mask)) continue;
            GoalField::Answer answer = GoalField::Answer::Pending;
            while (answer == GoalField::Answer::Pending) {
                uint32_t budget = 7;
                answer = field.Reach(start, budget);
            }
            std::vector<uint32_t> own, shared;
            const GridSearchResult r = search.Find(graph, {start, goal, mask, &tagPenalties}, own);
            ASSERT_EQ(answer == GoalField::Answer::Found, r.status == GridSearchStatus::Found)
                << "map " << map << " start " << start;
            if (answer != GoalField::Answer::Found) continue;
            ++found;
            EXPECT_EQ(field.Cost(start), r.cost) << "map " << map << " start " << start;
            field.Path(start, shared);
            ASSERT_FALSE(shared.empty());
            EXPECT_EQ(shared.front(), start);
            EXPECT_EQ(shared.back(), goal);
            EXPECT_EQ(WalkCost(graph, shared, &tagPenalties), r.cost);
            for (uint32_t n : shared) EXPECT_TRUE(graph.nodes()[n].HasTag(mask));
        }
        EXPECT_GT(found, 5) << "map " << map;
    }
}

// A field grown part way, then walls and penalties changed here and there: where it says it
// still holds, every start (reached before or not) costs what a fresh search of the changed
// graph finds; a change on what it reached undoes it, and so does one next to what it settled
// that opens a new way in.
TEST(GoalFieldTest, AFieldHoldsAfterChangesClearOfItOnlyWhileItsCostsStayRight) {
    std::mt19937 rng(5);
    const std::array<uint32_t, 32> noPenalties{};
    int held = 0, undone = 0;
    for (int round = 0; round < 30; ++round) {
        GridGraph graph;
        FillGrid(graph, RandomRows(rng, 60, 40, 0.15, 0.0, '1'));
        std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(graph.nodeCount() - 1));
        uint32_t goal = pick(rng);
        while (!graph.nodes()[goal].walkable) goal = pick(rng);
        GoalField field;
        field.Start(graph, goal, ~0u, noPenalties);
        uint32_t budget = 40 + static_cast<uint32_t>(rng() % 400);
        field.Reach(static_cast<uint32_t>(graph.nodeCount()) - 1, budget);
        // One small change somewhere: a wall opened or closed, or a penalty.
        GridNode& n = graph.nodes()[pick(rng)];
        if (rng() % 3 == 0)
            n.penalty += 2500;
        else
            n.walkable = !n.walkable;
        const GridRegion region{n.x, n.y, n.x, n.y};
        graph.RecalculateConnections(region.Grown(1));
        graph.NodesChanged(region);
        if (!field.Holds(graph, goal, ~0u, noPenalties)) {
            ++undone;
            continue;
        }
        ++held;
        GridSearch search;
        for (int k = 0; k < 30; ++k) {
            const uint32_t start = pick(rng);
            if (!graph.nodes()[start].walkable) continue;
            uint32_t all = ~0u;
            const GoalField::Answer answer = field.Reach(start, all);
            std::vector<uint32_t> own, shared;
            const GridSearchResult r = search.Find(graph, {start, goal, ~0u, nullptr}, own);
            ASSERT_EQ(answer == GoalField::Answer::Found, r.status == GridSearchStatus::Found)
                << "round " << round << " start " << start;
            if (answer != GoalField::Answer::Found) continue;
            EXPECT_EQ(field.Cost(start), r.cost) << "round " << round << " start " << start;
            field.Path(start, shared);
            EXPECT_EQ(WalkCost(graph, shared, nullptr), r.cost) << "round " << round << " start " << start;
        }
    }
    EXPECT_GT(held, 5);
    EXPECT_GT(undone, 2);
}

class SharedGoalTest : public EngineTest {};

// Agents heading for one goal, answered over several frames under a small budget: each path
// costs what a single search finds, the answers come in the order asked, and a graph change
// drops the field, so the paths after it go round the new wall.
TEST_F(SharedGoalTest, SeekersOfOneGoalGetTheCostOfTheirOwnSearchesInOrder) {
    auto* system = Make("Path")->AddComponent<PathSystem>();
    std::vector<std::string> rows(30, std::string(40, '.'));
    for (int y = 3; y < 27; ++y) rows[static_cast<size_t>(y)][20] = '#';
    for (int x = 5; x < 35; ++x) rows[15][static_cast<size_t>(x)] = x == 12 ? '.' : '#';
    FillGrid(system->AddGridGraph(), rows);
    GridGraph& graph = *system->graphs[0];
    system->searchBudget = 150;
    const Vector3 goal(38.5f, 28.5f, 0);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> px(0, 39), py(0, 29);
    std::vector<Seeker*> seekers;
    std::vector<Vector3> starts;
    std::vector<int> answered;
    std::vector<Path> paths(24);
    for (int i = 0; i < 24; ++i) {
        Vector3 at;
        do at = Vector3(px(rng) + 0.5f, py(rng) + 0.5f, 0);
        while (!graph.GetNode(at)->walkable);
        starts.push_back(at);
        seekers.push_back(Make("Agent")->AddComponent<Seeker>());
        seekers.back()->StartPath(at, goal, [&, i](Path& p) {
            paths[static_cast<size_t>(i)] = p;
            answered.push_back(i);
        });
    }
    int frames = 0;
    while (answered.size() < seekers.size() && frames < 100) {
        Step();
        ++frames;
    }
    ASSERT_EQ(answered.size(), seekers.size());
    EXPECT_GT(frames, 1) << "the budget spreads the searches over frames";
    for (size_t i = 0; i < answered.size(); ++i) EXPECT_EQ(answered[i], static_cast<int>(i));
    GridSearch single;
    const uint32_t goalNode = graph.GetNode(goal)->index;
    for (size_t i = 0; i < paths.size(); ++i) {
        std::vector<uint32_t> own;
        const GridSearchResult r =
            single.Find(graph, {graph.GetNode(starts[i])->index, goalNode, ~0u, nullptr}, own);
        ASSERT_EQ(r.status, GridSearchStatus::Found);
        ASSERT_FALSE(paths[i].error) << paths[i].errorLog;
        EXPECT_EQ(paths[i].cost, r.cost) << "agent " << i;
        EXPECT_EQ(WalkCost(graph, paths[i].nodes, nullptr), r.cost) << "agent " << i;
    }

    // A wall across the gap: the field made before it no longer holds.
    auto update =
        std::make_unique<GraphUpdateObject>(Bounds(Vector3(12.5f, 15.5f, 0), Vector3(0.5f, 0.5f, 1)));
    update->modifyWalkability = true;
    update->setWalkability = false;
    system->UpdateGraphs(std::move(update));
    system->searchBudget = 1 << 20;
    std::vector<Path> after(2);
    for (int i = 0; i < 2; ++i)
        seekers[static_cast<size_t>(i)]->StartPath(starts[static_cast<size_t>(i)], goal,
                                                   [&, i](Path& p) { after[static_cast<size_t>(i)] = p; });
    Step();
    for (int i = 0; i < 2; ++i) {
        std::vector<uint32_t> own;
        const GridSearchResult r = single.Find(
            graph, {graph.GetNode(starts[static_cast<size_t>(i)])->index, goalNode, ~0u, nullptr}, own);
        EXPECT_EQ(after[static_cast<size_t>(i)].error, r.status != GridSearchStatus::Found);
        if (r.status == GridSearchStatus::Found) {
            EXPECT_EQ(after[static_cast<size_t>(i)].cost, r.cost);
        }
    }
}

}  // namespace
