/*
 * Drives a live path system on small maps drawn as rows of characters and checks the answers
 * seekers get back. Each test lays out a grid, sends a request through a seeker or straight to the
 * system, then compares cost, points and node state with values worked out by hand. Graph changes
 * are queued first and take effect when a later search is computed, so the order of queueing,
 * stepping and checking matters. The last test covers which system is active when several exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "GridMaps.h"
#include "engine/base/Log.h"
#include "engine/path/PathSystem.h"
#include "engine/path/Seeker.h"
#include "engine/physics/Collider2D.h"

using namespace engine;

namespace {

class PathSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The handler captures this fixture, so the one it replaces is kept for TearDown to put
        // back. It goes in before the system is created so that anything logged on creation is
        // recorded too.
        previous_ = Log::SetHandler([this](const LogEntry& e) { logs_.push_back(e.message); });
        system_ = Make("Path")->AddComponent<PathSystem>();
    }
    void TearDown() override {
        // Restored before the base teardown, so messages logged while the engine shuts down no
        // longer reach logs_.
        Log::SetHandler(previous_);
        EngineTest::TearDown();
    }

    // The new graph belongs to system_, which tests can also reach as system_->graphs[0] when they
    // add just one.
    GridGraph& Graph(const std::vector<std::string>& rows) {
        GridGraph& g = system_->AddGridGraph();
        FillGrid(g, rows);
        return g;
    }

    // Asks a seeker for a path and runs the frame that answers it.
    Path Request(Seeker& seeker, Vector3 from, Vector3 to) {
        Path answer;
        int calls = 0;
        seeker.StartPath(from, to, [&](Path& p) {
            // A copy, so the result does not keep the seeker's own path object in use; the reuse
            // check further down depends on that.
            answer = p;
            ++calls;
        });
        // The callback writes to locals by reference, so the answer has to arrive within this
        // step, exactly once.
        Step();
        EXPECT_EQ(calls, 1);
        return answer;
    }

    PathSystem* system_ = nullptr;
    std::vector<std::string> logs_;
    LogHandler previous_;
};

TEST_F(PathSystemTest, AnUpdateByBoundsRetagsNodesAndTheNextSearchSeesIt) {
    Graph({".....", ".....", "....."});
    Seeker* seeker = Make("Walker")->AddComponent<Seeker>();
    // Clears bit 3 of the mask, so this seeker may not enter nodes tagged 3. None exist yet, and
    // the first path runs straight along row 1 in four steps.
    seeker->traversableTags = ~(1u << 3);
    const Path before = Request(*seeker, {0.5f, 1.5f, 0}, {4.5f, 1.5f, 0});
    ASSERT_FALSE(before.error);
    EXPECT_EQ(before.cost, 4u * GridCosts::StraightCost);

    // Tag 3 over column 2, rows 0..1: the straight row is closed, the top row stays open.
    auto update = std::make_unique<GraphUpdateObject>(Bounds(Vector3(2.5f, 1.0f, 0), Vector3(0.8f, 1.8f, 1)));
    // The box spans x 2.1 to 2.9 and y 0.1 to 1.9, which takes in the node centres (2.5, 0.5) and
    // (2.5, 1.5) but not (2.5, 2.5).
    update->modifyTag = true;
    update->setTag = 3;
    system_->UpdateGraphs(std::move(update));
    EXPECT_TRUE(system_->HasPendingGraphUpdates());

    const Path after = Request(*seeker, {0.5f, 1.5f, 0}, {4.5f, 1.5f, 0});
    ASSERT_FALSE(after.error);
    EXPECT_FALSE(system_->HasPendingGraphUpdates());
    GridGraph& g = *system_->graphs[0];
    EXPECT_EQ(g.GetNode(2, 0)->tag, 3);
    EXPECT_EQ(g.GetNode(2, 1)->tag, 3);
    EXPECT_EQ(g.GetNode(2, 2)->tag, 0);
    // The route is (0,1), (1,1), (2,2), (3,1), (4,1). Tagged nodes stay walkable, so the two
    // diagonals may pass the corner of (2,1) although the seeker cannot enter it.
    EXPECT_EQ(after.cost, 2u * GridCosts::DiagonalCost + 2u * GridCosts::StraightCost);
    for (uint32_t n : after.nodes) EXPECT_NE(g.nodes()[n].tag, 3) << "the path crosses a retagged node";
}

// A subclass rule sees each node once, and updates and work items run in the order queued.
TEST_F(PathSystemTest, UpdatesAndWorkItemsApplyInOrderBeforeTheSearch) {
    struct KeepHigher : GraphUpdateObject {
        using GraphUpdateObject::GraphUpdateObject;
        void Apply(GridNode& node) override {
            // Read before the base call overwrites the tag. The first update turns 0 into 5; the
            // second writes 2, finds 5 was higher and puts it back.
            const uint8_t old = node.tag;
            GraphUpdateObject::Apply(node);
            if (old > node.tag) node.tag = old;
        }
    };
    Graph({"....", "...."});
    std::vector<std::string> order;
    const Bounds all(Vector3(2, 1, 0), Vector3(4, 2, 1));
    auto a = std::make_unique<KeepHigher>(all);
    a->modifyTag = true;
    a->setTag = 5;
    system_->UpdateGraphs(std::move(a));
    system_->AddWorkItem([&](PathSystem& s) {
        order.push_back(Format("item sees tag {0}", s.graphs[0]->GetNode(0, 0)->tag));
        // Closing a node inside a work item: the item recomputes the links itself.
        GridNode& n = *s.graphs[0]->GetNode(1, 0);
        n.walkable = false;
        s.graphs[0]->RecalculateConnectionsAround(n);
    });
    auto b = std::make_unique<KeepHigher>(all);
    b->modifyTag = true;
    b->setTag = 2;  // lower: kept at 5 by the rule
    system_->UpdateGraphs(std::move(b));
    int updated = 0;
    // Subscribed after everything was queued and still notified, since nothing has been applied
    // yet. Two updates and a work item handled together raise it once.
    system_->graphsUpdated.Add([&] { ++updated; });

    GridGraph& g = *system_->graphs[0];
    Path path;
    path.startPoint = {0.5f, 0.5f, 0};
    path.endPoint = {2.5f, 0.5f, 0};
    // Called directly, without a seeker or a frame step, so the search itself must first apply
    // what is queued.
    system_->Calculate(path);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "item sees tag 5");
    EXPECT_EQ(g.GetNode(3, 1)->tag, 5);
    EXPECT_EQ(updated, 1);
    ASSERT_FALSE(path.error);
    // With (1,0) closed, the way is (0,0), (0,1), (1,1), (2,1), (2,0). A diagonal would cut the
    // closed node's corner, which leaves four straight steps.
    EXPECT_EQ(path.cost, 4u * GridCosts::StraightCost) << "the closed node is walked round, corners uncut";
}

TEST_F(PathSystemTest, ScanMarksNodesUnderObstacleCollidersUnwalkable) {
    GridGraph& g = Graph({"....", "....", "...."});
    g.obstacleLayers = 1 << 14;
    // The wall covers x 1.25 to 1.75 and y 0.2 to 1.8. A disc of radius 0.45 at (1.5, 2.5) reaches
    // down to 2.05 and at (0.5, 0.5) right to 0.95, so both of those nodes stay clear.
    g.collisionDiameter = 0.9f;
    SceneObject* wall = Make("Wall");
    wall->SetLayer(14);
    wall->transform().SetPosition(Vector3(1.5f, 1.0f, 0));
    wall->AddComponent<BoxCollider2D>()->SetSize(Vector2(0.5f, 1.6f));
    SceneObject* other = Make("Decor");  // on a layer the scan ignores
    other->transform().SetPosition(Vector3(3.5f, 2.5f, 0));
    other->AddComponent<BoxCollider2D>();
    // Runs after the colliders are placed, because walkability is taken from what stands there at
    // the time of the scan.
    system_->Scan();
    EXPECT_FALSE(g.GetNode(1, 0)->walkable);
    EXPECT_FALSE(g.GetNode(1, 1)->walkable);
    EXPECT_TRUE(g.GetNode(1, 2)->walkable);
    EXPECT_TRUE(g.GetNode(3, 2)->walkable);
    EXPECT_FALSE(g.GetNode(0, 0)->HasConnection(1)) << "no link into the wall";
    EXPECT_FALSE(g.GetNode(0, 2)->HasConnection(4)) << "no diagonal past the wall's corner";
}

TEST_F(PathSystemTest, EndPointsSnapToNearbyNodesButNotFarOnes) {
    Graph({"..#..", "..#..", "....."});
    Seeker* seeker = Make("Walker")->AddComponent<Seeker>();
    // Inside a wall: snapped to the nearest open node.
    const Path snapped = Request(*seeker, {0.5f, 0.5f, 0}, {2.5f, 0.6f, 0});
    ASSERT_FALSE(snapped.error) << snapped.errorLog;
    // The nearest open centres are (1.5, 0.5) and (3.5, 0.5), both about 1.005 away, so the
    // tolerance accepts either side of the wall.
    EXPECT_NEAR(Vector3::Distance(snapped.vectorPath.back(), Vector3(2.5f, 0.6f, 0)), 1.0f, 0.2f);
    // Far outside the graph: an error that says which end.
    const Path outside = Request(*seeker, {-9.0f, 0.5f, 0}, {4.5f, 0.5f, 0});
    EXPECT_TRUE(outside.error);
    EXPECT_NE(outside.errorLog.find("start point"), std::string::npos) << outside.errorLog;
    const Path goalOutside = Request(*seeker, {0.5f, 0.5f, 0}, {4.5f, 40.0f, 0});
    EXPECT_TRUE(goalOutside.error);
    EXPECT_NE(goalOutside.errorLog.find("end point"), std::string::npos) << goalOutside.errorLog;
}

TEST_F(PathSystemTest, ANewRequestReplacesThePendingOne) {
    Graph({"....."});
    Seeker* seeker = Make("Walker")->AddComponent<Seeker>();
    int first = 0, second = 0;
    seeker->StartPath({0.5f, 0.5f, 0}, {4.5f, 0.5f, 0}, [&](Path&) { ++first; });
    seeker->StartPath({0.5f, 0.5f, 0}, {2.5f, 0.5f, 0}, [&](Path&) { ++second; });
    // Two frames rather than one, giving the replaced request time to show up if it were still
    // going to be answered.
    Step(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ASSERT_NE(seeker->GetCurrentPath(), nullptr);
    EXPECT_EQ(seeker->GetCurrentPath()->cost, 2u * GridCosts::StraightCost);
}

TEST_F(PathSystemTest, AnAnswerSomeoneHoldsSurvivesTheSeekersNextRequest) {
    Graph({"....."});
    Seeker* seeker = Make("Walker")->AddComponent<Seeker>();
    // Holding this pointer is what stops the seeker from reusing the path object for its next
    // request.
    const std::shared_ptr<Path> held = seeker->StartPath({0.5f, 0.5f, 0}, {4.5f, 0.5f, 0});
    Step();
    ASSERT_TRUE(held->IsDone());
    const Path again = Request(*seeker, {0.5f, 0.5f, 0}, {2.5f, 0.5f, 0});
    EXPECT_EQ(held->cost, 4u * GridCosts::StraightCost) << "the held answer was overwritten";
    EXPECT_EQ(held->vectorPath.size(), 5u);
    EXPECT_EQ(again.cost, 2u * GridCosts::StraightCost);
    // Held by nobody else, the seeker's path object is asked again, and answers anew.
    const Path* reused = seeker->GetCurrentPath();
    const Path third = Request(*seeker, {4.5f, 0.5f, 0}, {3.5f, 0.5f, 0});
    EXPECT_EQ(seeker->GetCurrentPath(), reused);
    EXPECT_FALSE(third.error);
    EXPECT_EQ(third.cost, 1u * GridCosts::StraightCost);
    // One step gives two points. Three would mean that points of the previous two-step answer were
    // left in the reused object.
    EXPECT_EQ(third.vectorPath.size(), 2u);
}

TEST_F(PathSystemTest, TheSmootherDropsCornersWithoutCuttingWalls) {
    Graph({".......", ".......", "...#...", "......."});
    auto* walker = Make("Walker");
    Seeker* seeker = walker->AddComponent<Seeker>();
    walker->AddComponent<SimpleSmoother>();
    const Path p = Request(*seeker, {0.5f, 0.5f, 0}, {6.5f, 3.5f, 0});
    ASSERT_FALSE(p.error);
    // The nodes list keeps the full route from the search, while vectorPath holds just the points
    // the smoother kept.
    EXPECT_LT(p.vectorPath.size(), p.nodes.size());
    GridGraph& g = *system_->graphs[0];
    // Every straight stretch between kept points stays on open nodes.
    for (size_t i = 1; i < p.vectorPath.size(); ++i) {
        // Both ends are sampled. Even a segment across the whole map, about 6.7 units, is checked
        // every 0.07 units, far finer than a node.
        for (int s = 0; s <= 100; ++s) {
            const Vector3 q = Vector3::Lerp(p.vectorPath[i - 1], p.vectorPath[i], s / 100.0f);
            ASSERT_TRUE(g.GetNode(q)->walkable) << "segment " << i << " crosses the wall at " << q;
        }
    }
}

}  // namespace

// A reloaded level enables its system before the old level's destruction reaches the old one.
TEST_F(PathSystemTest, TheNextSystemTakesOverWhenTheActiveOneGoes) {
    PathSystem* next = Make("Path (reloaded)")->AddComponent<PathSystem>();
    EXPECT_EQ(PathSystem::active(), system_);
    EXPECT_EQ(logs_.size(), 1u) << "a second system beside a live one is reported";

    // Destruction waits for the step below, so the third system is created while the old one still
    // exists but is already marked to go.
    Object::Destroy(&system_->sceneObject());
    PathSystem* third = Make("Path (after)")->AddComponent<PathSystem>();
    EXPECT_EQ(logs_.size(), 1u) << "one that replaces a system on its way out is not";
    Step();
    // Of the two systems waiting, the one created earlier takes over. From here system_ is gone,
    // so the fixture's Graph helper cannot be used and the grid is added to next directly.
    EXPECT_EQ(PathSystem::active(), next);

    Seeker* seeker = Make("Walker")->AddComponent<Seeker>();
    FillGrid(next->AddGridGraph(), {"...", "..."});
    // The third system has no graph, so a path without an error must come from next.
    const Path path = Request(*seeker, {0.5f, 0.5f, 0}, {2.5f, 0.5f, 0});
    EXPECT_FALSE(path.error) << "the new system answers searches";

    // Disabling is enough to hand over; the active system need not be destroyed.
    next->SetEnabled(false);
    EXPECT_EQ(PathSystem::active(), third);
}
