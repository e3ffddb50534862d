/*
 * Checks local avoidance against a box-shaped obstacle, and the speed reported for a
 * path-following agent that is held still. The fixture lays a walkable floor, and its helpers
 * create an agent and feed it a velocity to the right frame by frame, so avoidance is judged by
 * how far the agent gets. The box test takes one pusher through three stages, each starting where
 * the last one left it.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ai/AIPathExtensions.h"
#include "ai/RVOBoxObstacle.h"
#include "engine/path/Avoidance.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathAgent.h"
#include "engine/path/PathSystem.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace {

class AvoidanceExtrasTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An open floor of 60 x 10 nodes from the origin, for the agents to walk on.
        engine::GridGraph& graph = Make("Path")->AddComponent<PathSystem>()->AddGridGraph();
        graph.center = Vector3(30, 5, 0);
        graph.SetDimensions(60, 10, 1.0f);
        graph.RecalculateConnections();
    }
    // An agent at the origin that wants to go right for a second.
    AvoidanceAgent* Pusher() {
        auto* agent = Make("Pusher")->AddComponent<AvoidanceAgent>();
        agent->radius = 0.4f;
        return agent;
    }
    void Push(AvoidanceAgent* agent) {
        for (int frame = 0; frame < 60; ++frame) {
            agent->SetDesiredVelocity(Vector2(3.0f, 0.0f));
            Step();
        }
    }
};

TEST_F(AvoidanceExtrasTest, ABoxKeepsAgentsOutAndFollowsItsObject) {
    SceneObject* crate = Make("Crate");
    crate->transform().SetPosition({2, 0, 0});
    crate->transform().SetLocalScale({2, 2, 1});
    auto* box = crate->AddComponent<RVOBoxObstacle>();
    box->size = {-1, 1};  // a negative size counts as positive
    EXPECT_EQ(box->CreateObstacles(),
              (std::vector<Vector3>{{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}}));
    AvoidanceAgent* pusher = Pusher();
    Push(pusher);
    // Scaled by its object, the box's near side is at x = 1.
    EXPECT_LE(pusher->transform().position().x, 1.0f - 0.4f + 1e-3f);

    crate->transform().SetPosition({2, 5, 0});
    Push(pusher);
    EXPECT_GT(pusher->transform().position().x, 2.0f) << "the box moved out of the way";
    box->SetEnabled(false);
    // The crate now stands one unit ahead on the agent's line, where an active box would have its
    // near side at the agent itself. Passing the crate's centre takes just over 1 of the roughly 3
    // units a push can cover.
    crate->transform().SetPosition({pusher->transform().position().x + 1.0f, 0, 0});
    Step();
    Push(pusher);
    EXPECT_GT(pusher->transform().position().x, crate->transform().position().x)
        << "a switched-off box is gone";
}

TEST_F(AvoidanceExtrasTest, AnAgentsSpeedIsZeroWhileItMayNotMoveOrIsLocked) {
    struct Case {
        bool canMove;
        bool locked;
        bool moving;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        SceneObject* o = Make("Walker");
        o->transform().SetPosition({0.5f, 5.5f, 0});
        auto* agent = o->AddComponent<PathAgent>();
        agent->maxSpeed = 2.0f;
        auto* avoidance = o->AddComponent<AvoidanceAgent>();
        agent->destination = Vector3(50.5f, 5.5f, 0);
        Step(5);
        // The flags change only after five frames of walking, and the speed is read without
        // another frame, so a zero comes from the flags and not from slowing down. The goal is 50
        // units off, which rules out arrival as the cause.
        agent->canMove = c.canMove;
        avoidance->locked = c.locked;
        const float speed = AIPathExtensions::GetSpeed(*agent);
        if (c.moving)
            EXPECT_GT(speed, 0.0f);
        else
            EXPECT_EQ(speed, 0.0f) << c.canMove << c.locked;
        Object::Destroy(o);
        Step();
    }
}

}  // namespace
