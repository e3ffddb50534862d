/*
 * Checks a hero that moves over a node graph in steps of half a node. The tests send a request,
 * let Settle run the frames it needs, then compare place, facing and the string of event letters.
 * A request made while standing starts a step; one made during a step only turns the hero, whereas
 * a dash asked for then waits for the step's end. Dashes and queued walks are split into steps
 * that wait in one queue and are taken in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MovementFixture.h"
#include "engine/scene/Time.h"
#include "services/input/InputManager.h"
#include "towers/Build.h"

using namespace engine;
using namespace Gravik;

// One request from a standing hero, then the frames it needs: where it ends and where it faces.
TEST_F(MovementTest, StepsOnTheGridSlideAlongBlockedSidesAndStopAtWalls) {
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 request;
        std::vector<Vector2Int> blocked;
        Vector3 to;
        Vector3 facing;
    };
    // The place half a node ahead is rounded to find the node to test: 3.5 gives node 4 but 2.5
    // gives node 3, so the hero may stand half a node from a wall. A diagonal from (3, 5) needs
    // (4, 6), (4, 5) and (3, 6) all free; otherwise x is tried, then y, and the facing follows the
    // side taken. At x = 9 the step to 9.5 rounds to node 10, outside the graph.
    const std::vector<Case> cases = {
        {"a step tests the node it rounds to", {3, 5, 0}, {1, 0, 0}, {{3, 5}}, {3.5f, 5, 0}, {1, 0, 0}},
        {"the node ahead blocked", {3, 5, 0}, {1, 0, 0}, {{4, 5}}, {3, 5, 0}, {1, 0, 0}},
        {"half a step toward a wall", {3, 5, 0}, {-1, 0, 0}, {{2, 5}}, {2.5f, 5, 0}, {-1, 0, 0}},
        {"then no further", {2.5f, 5, 0}, {-1, 0, 0}, {{2, 5}}, {2.5f, 5, 0}, {-1, 0, 0}},
        {"between rows: one row free", {3, 5.5f, 0}, {1, 0, 0}, {{4, 5}}, {3.5f, 5.5f, 0}, {1, 0, 0}},
        {"between rows: both blocked", {3, 5.5f, 0}, {1, 0, 0}, {{4, 5}, {4, 6}}, {3, 5.5f, 0}, {1, 0, 0}},
        {"a free diagonal", {3, 5, 0}, {0.7f, 0.7f, 0}, {}, {3.5f, 5.5f, 0}, {1, 1, 0}},
        {"a diagonal slides along x", {3, 5, 0}, {1, 1, 0}, {{3, 6}}, {3.5f, 5, 0}, {1, 0, 0}},
        {"a diagonal slides along y", {3, 5, 0}, {1, 1, 0}, {{4, 5}}, {3, 5.5f, 0}, {0, 1, 0}},
        {"x is preferred to y", {3, 5, 0}, {1, 1, 0}, {{4, 6}}, {3.5f, 5, 0}, {1, 0, 0}},
        {"a blocked diagonal turns the hero only",
         {3, 5, 0},
         {1, 1, 0},
         {{4, 5}, {3, 6}},
         {3, 5, 0},
         {1, 1, 0}},
        {"halves round away from zero", {3, 5, 0}, {0.5f, -0.5f, 0}, {}, {3.5f, 4.5f, 0}, {1, -1, 0}},
        {"mostly up is up", {3, 5, 0}, {0.3f, 0.9f, 0}, {}, {3, 5.5f, 0}, {0, 1, 0}},
        {"off the grid is snapped first", {3.1f, 4.9f, 0}, {0, 1, 0}, {}, {3, 5.5f, 0}, {0, 1, 0}},
        {"out of the graph is blocked", {9, 5, 0}, {1, 0, 0}, {}, {9, 5, 0}, {1, 0, 0}},
    };
    AddMover();
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One mover serves all the cases: walls and place are reset here, but its facing carries
        // over from the case before.
        for (auto& node : graph->nodes()) node.walkable = true;
        for (Vector2Int b : c.blocked) graph->GetNode(b.x, b.y)->walkable = false;
        hero->transform().SetPosition(c.from);
        mover->Move(c.request);
        Settle();
        EXPECT_EQ(At(), c.to);
        EXPECT_EQ(mover->Facing, c.facing);
    }
}

TEST_F(MovementTest, WalkingStepsAvoidEveryTagButNoneAndARequestMidStepOnlyTurns) {
    AddMover();
    TagNode(4, 5, AStarTag::Structure);
    mover->Move({1, 0, 0});
    EXPECT_FALSE(mover->IsMoving) << "Structure stops a walk";
    mover->Move({0, 1, 0});
    ASSERT_TRUE(mover->IsMoving);
    Step();
    events.clear();
    // The step under way keeps its target; the request to the left turns the hero, raises one
    // event and is not kept for later.
    mover->Move({-1, 0, 0});
    EXPECT_EQ(mover->Facing, Vector3(-1, 0, 0));
    EXPECT_EQ(events, "M");
    Settle();
    EXPECT_EQ(At(), Vector3(3, 5.5f, 0)) << "the step went on to its end";
}

TEST_F(MovementTest, ARequestThatRoundsToZeroIsNoRequest) {
    AddMover();
    Step();
    events.clear();
    mover->Move({0.3f, 0.2f, 0});
    mover->Move({0, 0, 0});
    EXPECT_EQ(mover->Facing, Vector3(0, -1, 0)) << "the facing is never zero";
    EXPECT_EQ(events, "");
    mover->Dash({0.3f, 0.2f, 0});
    Settle();
    EXPECT_EQ(At(), Vector3(3, 3, 0)) << "a dash with no direction goes the way the hero faces";
}

TEST_F(MovementTest, ADashQueuesItsStepsEndsOnTheLastAndCoolsDown) {
    AddMover();
    Step();
    events.clear();
    mover->Dash({1, 0, 0});
    EXPECT_TRUE(mover->IsDashing);
    EXPECT_EQ(mover->queuedMoved.size(), 4u) << "DashLength 2 in steps of 0.5";
    Settle();
    EXPECT_EQ(At(), Vector3(5, 5, 0));
    // Four steps give eight M. The dash ends before the last step reports its own end, so seven
    // come before the E and one after it.
    EXPECT_EQ(events, "S" + std::string(7, 'M') + "EM")
        << "each step's start and end; the dash ends with the last";
    EXPECT_FALSE(mover->IsDashing);
    EXPECT_NEAR(mover->dashTimer, 1.0f - FrameDelta(), 1e-5f) << "counting from the frame it ended";
    EXPECT_FALSE(mover->canDash());
    events.clear();
    mover->Dash({1, 0, 0});
    EXPECT_FALSE(mover->IsDashing) << "cooling down: a move instead";
    EXPECT_TRUE(mover->IsMoving);
    EXPECT_EQ(events, "M");
}

TEST_F(MovementTest, TheCooldownCountsInFrameTimeAndRechargesOnce) {
    AddMover();
    mover->DashCooldown = 1;
    std::vector<std::vector<float>> charges;
    mover->DashChargeUpdated.Add([&](float t, float c, float p) { charges.push_back({t, c, p}); });
    Step();
    mover->dashTimer = 1;  // as a dash leaves it
    SetFrameDelta(0.25f);
    Step(5);
    // Each entry holds the time left, the cooldown and the share regained, such as 1 - 0.75 / 1 =
    // 0.25. Five frames give four entries, as the fifth finds nothing left to count.
    EXPECT_EQ(charges, (std::vector<std::vector<float>>{
                           {0.75f, 1, 0.25f}, {0.5f, 1, 0.5f}, {0.25f, 1, 0.75f}, {0, 1, 1}}));
    EXPECT_EQ(events, "R");
    EXPECT_TRUE(mover->canDash());
}

// A dash starts toward Structure, whose node its first step may not enter: it ends there and then.
TEST_F(MovementTest, ARefusedDashStepEndsTheDash) {
    struct Case {
        const char* what;
        AStarTag tag;
        Vector2Int at;
        Vector3 to;
    };
    // Structure stops the very first step, since 3.5 rounds to node 4. The pit at node 5 lets the
    // steps to 3.5 and 4 through and refuses the one to 4.5, so the dash ends at 4 and the step
    // still queued is dropped.
    for (const Case c : {Case{"structure ahead", AStarTag::Structure, {4, 5}, {3, 5, 0}},
                         {"a wall two steps on", AStarTag::Pit, {5, 5}, {4, 5, 0}}}) {
        SCOPED_TRACE(c.what);
        hero->transform().SetPosition({3, 5, 0});
        for (auto& node : graph->nodes()) node.tag = 0;
        TagNode(c.at.x, c.at.y, c.tag);
        if (!mover) AddMover();
        // The first case leaves a cooldown running, during which the second Dash would only be a
        // move.
        mover->dashTimer = 0;
        Step();
        events.clear();
        mover->Dash({1, 0, 0});
        Settle();
        Step();
        EXPECT_EQ(At(), c.to);
        EXPECT_FALSE(mover->IsDashing);
        EXPECT_TRUE(mover->queuedMoved.empty());
        EXPECT_EQ(mover->dashTimer > 0, true) << "the cooldown started";
        EXPECT_NE(events.find("E"), std::string::npos) << events;
    }
}

TEST_F(MovementTest, ADashAskedMidStepStartsWhenTheStepEnds) {
    AddMover();
    mover->Move({0, 1, 0});
    Step();
    mover->Dash({1, 0, 0});
    EXPECT_FALSE(mover->IsDashing);
    Settle();
    EXPECT_EQ(At(), Vector3(5, 5.5f, 0)) << "half a step up, then the dash to the right";
    EXPECT_NE(events.find("SM"), std::string::npos) << events;
}

TEST_F(MovementTest, QueuedWalksTakeTheirTimeAndAWalkBehindADashEndsIt) {
    AddMover();
    Step();
    mover->QueueMove({0, 1, 0}, 1);
    EXPECT_EQ(mover->queuedMoved.size(), 2u);
    const float start = Time::time();
    Settle();
    EXPECT_EQ(At(), Vector3(3, 6, 0));
    EXPECT_NEAR(Time::time() - start, mover->MoveDuration(), 2.5f / 60) << "a frame's slack per step";

    // The walk lines up behind the dash's four steps: 2 to the right from (3, 6) to (5, 6), then 1
    // down to (5, 5).
    mover->Dash({1, 0, 0});
    mover->QueueMove({0, -1, 0}, 1);
    Settle();
    EXPECT_EQ(At(), Vector3(5, 5, 0));
    EXPECT_EQ(std::count(events.begin(), events.end(), 'E'), 1);
}

TEST_F(MovementTest, AttacksTurnTheHeroAndSwitchingInputOffEndsTheStep) {
    AddMover();
    Step();
    mover->OnAttacked({1, 0});
    EXPECT_EQ(mover->Facing, Vector3(1, 0, 0));
    mover->OnAttacked({0, 0});
    EXPECT_EQ(mover->Facing, Vector3(1, 0, 0)) << "a cancelled attack keeps the facing";

    mover->Move({0, 1, 0});
    Step();
    // Switching input off puts the hero at the step's end at once, with no frame in between. The
    // switch is static, so the test turns it on again for whatever runs after it.
    InputManager::IsGameplayInputEnabled(false);
    EXPECT_EQ(At(), Vector3(3, 5.5f, 0));
    EXPECT_FALSE(mover->IsMoving);
    InputManager::IsGameplayInputEnabled(true);
}

TEST_F(MovementTest, BuildingATowerHaltsTheHeroForHalfASecond) {
    Build* build = hero->AddComponent<Build>();
    AddMover();
    Step();
    mover->Move({1, 0, 0});
    Step();
    const Vector3 halted = At();
    build->TowerBuilt.Invoke(1, 0);
    mover->Move({0, 1, 0});
    StepSeconds(0.4f);
    EXPECT_EQ(At(), halted);
    EXPECT_EQ(mover->Facing, Vector3(1, 0, 0)) << "requests are lost meanwhile";
    // The halted step is paused, not dropped: once the half second is over it goes on to x = 3.5,
    // while the request upward stays lost.
    StepSeconds(0.2f);
    Settle();
    EXPECT_EQ(At(), Vector3(3.5f, 5, 0));
}
