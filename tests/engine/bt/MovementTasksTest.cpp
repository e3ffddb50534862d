/*
 * Runs the Seek and Flee tasks on a small walled grid and checks where the monster ends up and
 * with which status. The fixture builds the graph, the hero and the monster with its path agent;
 * each test then places the two, loads a one-task tree and steps frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/path/PathAgent.h"
#include "engine/path/PathSystem.h"
#include "engine/scene/Handle.h"

using namespace engine;

namespace {

class MovementTasksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GridGraph& g = Make("Path")->AddComponent<PathSystem>()->AddGridGraph();
        g.center = Vector3(10, 5, 0);
        // Centred on (10, 5), the 20 by 10 grid spans x 0 to 20 and y 0 to 10, so node (2, 2) has
        // its middle at (2.5, 2.5).
        g.SetDimensions(20, 10, 1.0f);
        // A wall across the middle with a gap at the top.
        for (int y = 0; y < 8; ++y) g.GetNode(10, y)->walkable = false;
        // Must follow the walkable changes, so that the connections take the wall into account.
        g.RecalculateConnections();
        hero_ = Make("Hero");
        monster_ = Make("Monster");
        agent_ = monster_->AddComponent<PathAgent>();
        agent_->maxSpeed = 4.0f;
    }
    BehaviorTree* Tree(const std::string& root) {
        auto* tree = monster_->AddComponent<BehaviorTree>();
        EXPECT_TRUE(
            tree->LoadText(R"({"variables": [{"name": "Hero", "type": "GameObject"}], "root": )" + root + "}",
                           "Trees/Mover"));
        // The JSON only declares the variable; it exists after the load, so the hero is filled in
        // here, before the first step.
        EXPECT_TRUE(tree->SetVariableValue("Hero", Handle<SceneObject>(hero_)));
        return tree;
    }
    SceneObject* hero_ = nullptr;
    SceneObject* monster_ = nullptr;
    PathAgent* agent_ = nullptr;
};

TEST_F(MovementTasksTest, SeekWalksRoundTheWallToTheTargetAndSucceeds) {
    monster_->transform().SetPosition(Vector3(2.5f, 2.5f, 0));
    hero_->transform().SetPosition(Vector3(17.5f, 2.5f, 0));
    BehaviorTree* tree = Tree(R"({"type": "Seek", "target": {"var": "Hero"}, "arriveDistance": 0.5})");
    // The frame cap turns a monster that never arrives into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 1200 && tree->IsRunning(); ++frame) Step();
    EXPECT_EQ(tree->status(), TaskStatus::Success);
    EXPECT_LT(Vector3::Distance(monster_->transform().position(), hero_->transform().position()), 0.6f);
    EXPECT_FALSE(agent_->HasDestination()) << "the agent stops when the task ends";
}

// The walkable-node check of an unchanged destination is kept between ticks, until the graph
// changes under it.
TEST_F(MovementTasksTest, SeekFailsOnceItsUnchangedDestinationIsWalledOff) {
    monster_->transform().SetPosition(Vector3(2.5f, 2.5f, 0));
    hero_->transform().SetPosition(Vector3(17.5f, 2.5f, 0));
    BehaviorTree* tree = Tree(R"({"type": "Seek", "target": {"var": "Hero"}, "arriveDistance": 0.5})");
    Step(3);
    ASSERT_EQ(tree->status(), TaskStatus::Running);
    GridGraph& g = *PathSystem::active()->graphs[0];
    // The block covers nodes x 13 to 19 and y 0 to 6, which includes the hero's own node (17, 2).
    for (int x = 13; x < 20; ++x)
        for (int y = 0; y < 7; ++y) g.GetNode(x, y)->walkable = false;
    g.RecalculateConnections();
    Step();
    EXPECT_EQ(tree->status(), TaskStatus::Failure);
}

TEST_F(MovementTasksTest, FleeRunsUntilFarEnough) {
    monster_->transform().SetPosition(Vector3(4.5f, 4.5f, 0));
    hero_->transform().SetPosition(Vector3(6.5f, 4.5f, 0));
    BehaviorTree* tree =
        Tree(R"({"type": "Flee", "target": {"var": "Hero"}, "fleedDistance": 5, "lookAheadDistance": 3})");
    // The two start 2 apart, short of the 5 required, so the first frame cannot succeed yet.
    Step();
    EXPECT_EQ(tree->status(), TaskStatus::Running);
    for (int frame = 0; frame < 600 && tree->IsRunning(); ++frame) Step();
    EXPECT_EQ(tree->status(), TaskStatus::Success);
    EXPECT_GT(Vector3::Distance(monster_->transform().position(), hero_->transform().position()), 5.0f);
}

TEST_F(MovementTasksTest, FleeFailsWithNowhereToRun) {
    // Backed against the graph's edge: the point away from the hero is off the graph.
    monster_->transform().SetPosition(Vector3(0.5f, 4.5f, 0));
    hero_->transform().SetPosition(Vector3(1.5f, 4.5f, 0));
    BehaviorTree* tree =
        Tree(R"({"type": "Flee", "target": {"var": "Hero"}, "fleedDistance": 5, "lookAheadDistance": 6})");
    // Six units away from the hero is x = 0.5 - 6 = -5.5, while the graph begins at 0, so the task
    // fails in its first frame.
    Step();
    EXPECT_EQ(tree->status(), TaskStatus::Failure);
}

}  // namespace
