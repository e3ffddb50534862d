#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "GridMaps.h"
#include "engine/path/Avoidance.h"
#include "engine/path/PathAgent.h"
#include "engine/path/PathSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class PathAgentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        system_ = Make("Path")->AddComponent<PathSystem>();
    }
    GridGraph& Graph(const std::vector<std::string>& rows) {
        GridGraph& g = system_->AddGridGraph();
        FillGrid(g, rows);
        return g;
    }
    PathAgent* Agent(const std::string& name, Vector3 at, float speed) {
        SceneObject* o = Make(name);
        o->transform().SetPosition(at);
        auto* agent = o->AddComponent<PathAgent>();
        agent->maxSpeed = speed;
        return agent;
    }
    PathSystem* system_ = nullptr;
};

TEST_F(PathAgentTest, ReachesItsDestinationAroundAWallAndSaysSoOnce) {
    GridGraph& g = Graph({".....", "..#..", "..#..", "..#..", "....."});
    PathAgent* agent = Agent("Walker", {0.5f, 2.5f, 0}, 3.0f);
    agent->destination = Vector3(4.3f, 2.6f, 0);
    int reached = 0;
    agent->destinationReached.Add([&] { ++reached; });
    for (int frame = 0; frame < 600 && reached == 0; ++frame) {
        Step();
        const GridNode* under = g.GetNode(agent->transform().position());
        ASSERT_TRUE(under && under->walkable) << "walked into the wall at frame " << frame;
    }
    ASSERT_EQ(reached, 1);
    EXPECT_TRUE(agent->reachedDestination());
    EXPECT_TRUE(agent->reachedEndOfPath());
    EXPECT_NEAR(agent->remainingDistance(), 0.0f, agent->endReachedDistance);
    // Standing there (and searching again) does not report it again.
    StepSeconds(2.0f);
    EXPECT_EQ(reached, 1);
    EXPECT_LT(agent->velocity().magnitude(), 1e-3f);
    // A new destination re-arms the report.
    agent->destination = Vector3(0.5f, 0.5f, 0);
    StepSeconds(4.0f);
    EXPECT_EQ(reached, 2);
}

TEST_F(PathAgentTest, CanMoveAndCanSearchHoldItStill) {
    Graph({"......"});
    PathAgent* agent = Agent("Walker", {0.5f, 0.5f, 0}, 2.0f);
    agent->destination = Vector3(5.5f, 0.5f, 0);
    agent->canMove = false;
    StepSeconds(1.0f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->transform().position().x, 0.5f);
    agent->canMove = true;
    StepSeconds(0.5f);
    const float moved = agent->transform().position().x;
    EXPECT_GT(moved, 1.2f);
    // Teleporting drops the path; without searching it stays where it landed.
    agent->canSearch = false;
    agent->Teleport(Vector3(3.5f, 0.5f, 0));
    StepSeconds(0.5f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->transform().position().x, 3.5f);
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);
}

TEST_F(PathAgentTest, TwoAvoidingAgentsPassEachOtherWithoutOverlapping) {
    Graph({"..........", "..........", "..........", ".........."});
    PathAgent* a = Agent("A", {0.5f, 1.5f, 0}, 2.0f);
    PathAgent* b = Agent("B", {9.5f, 1.5f, 0}, 2.0f);
    for (PathAgent* p : {a, b}) {
        auto* avoid = p->sceneObject().AddComponent<AvoidanceAgent>();
        avoid->radius = 0.4f;
    }
    a->destination = Vector3(9.5f, 1.5f, 0);
    b->destination = Vector3(0.5f, 1.5f, 0);
    int reached = 0;
    a->destinationReached.Add([&] { ++reached; });
    b->destinationReached.Add([&] { ++reached; });
    float closest = 1e9f;
    for (int frame = 0; frame < 900 && reached < 2; ++frame) {
        Step();
        const float d = Vector3::Distance(a->transform().position(), b->transform().position());
        closest = std::min(closest, d);
        ASSERT_GE(d, 0.8f - 1e-4f) << "overlap at frame " << frame;
    }
    EXPECT_EQ(reached, 2) << "closest approach " << closest;
    EXPECT_LT(closest, 1.6f) << "they should pass near each other, not wait for ever";
}

TEST_F(PathAgentTest, ALockedAgentHoldsAndOthersGoRoundIt) {
    Graph({"..........", "..........", ".........."});
    PathAgent* walker = Agent("Walker", {0.5f, 1.5f, 0}, 2.0f);
    walker->sceneObject().AddComponent<AvoidanceAgent>();
    SceneObject* post = Make("Post");
    post->transform().SetPosition(Vector3(5.0f, 1.5f, 0));
    auto* locked = post->AddComponent<AvoidanceAgent>();
    locked->locked = true;
    locked->SetDesiredVelocity(Vector2(1, 0));
    walker->destination = Vector3(9.5f, 1.5f, 0);
    int reached = 0;
    walker->destinationReached.Add([&] { ++reached; });
    for (int frame = 0; frame < 900 && !reached; ++frame) {
        Step();
        ASSERT_GE(Vector3::Distance(walker->transform().position(), post->transform().position()),
                  0.8f - 1e-4f);
    }
    EXPECT_EQ(reached, 1) << walker->transform().position();
    EXPECT_EQ(post->transform().position(), Vector3(5.0f, 1.5f, 0));
}

TEST_F(PathAgentTest, AgentsKeepOffTheGraphBorders) {
    GridGraph& g = Graph({"......", "......", "######"});
    AvoidanceSimulator::Current().RebuildGraphObstacles(g);
    EXPECT_GT(AvoidanceSimulator::Current().segmentCount(), 0u);
    SceneObject* o = Make("Pusher");
    o->transform().SetPosition(Vector3(2.5f, 1.5f, 0));
    auto* avoid = o->AddComponent<AvoidanceAgent>();
    avoid->radius = 0.4f;
    for (int frame = 0; frame < 120; ++frame) {
        avoid->SetDesiredVelocity(Vector2(1.0f, 2.0f));  // into the wall row at y >= 2
        Step();
    }
    EXPECT_LE(o->transform().position().y, 2.0f - 0.4f + 1e-3f);
    EXPECT_GT(o->transform().position().x, 3.5f) << "it slides along the wall";
}

// Head on at an agent standing on its line: the walker turns aside to one side and keeps to it
// (a solver that judged the side afresh each frame swung from side to side, and one judging from
// its velocity alone slowed to a halt behind the other).
TEST_F(PathAgentTest, AWalkerPassesAStandingAgentOnOneSide) {
    Graph({"..........", "..........", ".........."});
    PathAgent* walker = Agent("Walker", {0.5f, 1.5f, 0}, 2.0f);
    walker->sceneObject().AddComponent<AvoidanceAgent>();
    SceneObject* idle = Make("Idle");
    idle->transform().SetPosition(Vector3(5.0f, 1.5f, 0));
    idle->AddComponent<AvoidanceAgent>();
    walker->destination = Vector3(9.5f, 1.5f, 0);
    int reached = 0, swaps = 0;
    walker->destinationReached.Add([&] { ++reached; });
    float side = 0.0f;
    for (int frame = 0; frame < 900 && !reached; ++frame) {
        Step();
        const Vector3 w = walker->transform().position(), o = idle->transform().position();
        ASSERT_GE(Vector3::Distance(w, o), 0.8f - 1e-4f) << "overlap at frame " << frame;
        const float off = w.y - 1.5f;
        if (w.x < o.x && std::fabs(off) > 0.02f) {
            if (side != 0.0f && (off > 0.0f) != (side > 0.0f)) ++swaps;
            side = off;
        }
    }
    EXPECT_EQ(reached, 1) << walker->transform().position();
    EXPECT_EQ(swaps, 0) << "the walker swapped sides on its way past";
}

// Agents on a ring, each heading for the opposite point: all meet in the middle, none may
// overlap another, and all get through.
TEST_F(PathAgentTest, ARingOfAgentsCrossesToTheOppositeSide) {
    Graph(std::vector<std::string>(14, std::string(14, '.')));
    constexpr int kAgents = 10;
    std::vector<PathAgent*> agents;
    int reached = 0;
    for (int i = 0; i < kAgents; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kAgents;
        PathAgent* p =
            Agent("A" + std::to_string(i), {7.0f + 5.5f * std::cos(a), 7.0f + 5.5f * std::sin(a), 0}, 2.0f);
        p->sceneObject().AddComponent<AvoidanceAgent>()->radius = 0.4f;
        p->destination = Vector3(7.0f - 5.5f * std::cos(a), 7.0f - 5.5f * std::sin(a), 0);
        p->destinationReached.Add([&] { ++reached; });
        agents.push_back(p);
    }
    for (int frame = 0; frame < 1200 && reached < kAgents; ++frame) {
        Step();
        for (int i = 0; i < kAgents; ++i)
            for (int j = i + 1; j < kAgents; ++j)
                ASSERT_GE(
                    Vector3::Distance(agents[i]->transform().position(), agents[j]->transform().position()),
                    0.8f - 1e-3f)
                    << "agents " << i << " and " << j << " overlap at frame " << frame;
    }
    EXPECT_EQ(reached, kAgents);
}

// Two crowds heading opposite ways through a door two nodes wide, as crowds for different goals
// meet in a level's doors: both get through, none overlapping another. Agents that each took
// half of every turn met in the door and held there for good.
TEST_F(PathAgentTest, CrowdsMeetingInADoorGetThrough) {
    std::vector<std::string> rows(10, std::string(25, '.'));
    for (int y = 0; y < 10; ++y)
        if (y != 4 && y != 5) rows[static_cast<size_t>(y)][12] = '#';
    AvoidanceSimulator::Current().RebuildGraphObstacles(Graph(rows));
    constexpr int kRows = 4, kColumns = 3;
    std::vector<PathAgent*> agents;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < kRows * kColumns; ++i) {
            const float x = 7.5f - static_cast<float>(i % kColumns),
                        y = 3.0f + static_cast<float>(i / kColumns);
            PathAgent* p =
                Agent("A" + std::to_string(agents.size()), {side == 0 ? x : 25.0f - x, y, 0}, 3.0f);
            p->sceneObject().AddComponent<AvoidanceAgent>()->radius = 0.3f;
            p->repathRate = 1.0f;
            // Beyond where the other crowd starts, which is empty once it has left.
            p->destination = Vector3(side == 0 ? 30.0f - x : x - 5.0f, y, 0);
            agents.push_back(p);
        }
    }
    const auto through = [&] {
        int n = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            const float x = agents[i]->transform().position().x;
            n += i < kRows * kColumns ? x > 14.0f : x < 11.0f;
        }
        return n;
    };
    const int total = static_cast<int>(agents.size());
    int frame = 0;
    for (; frame < 60 * 30 && through() < total; ++frame) {
        Step();
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j)
                ASSERT_GE(
                    Vector3::Distance(agents[i]->transform().position(), agents[j]->transform().position()),
                    0.6f - 1e-3f)
                    << "agents " << i << " and " << j << " overlap at frame " << frame;
    }
    EXPECT_EQ(through(), total) << "after " << frame / 60 << " s";
}

// Agents that want to stand and have nothing moving near them are left standing unsolved; two
// placed a little into each other must still be parted, and one standing apart stays put.
TEST_F(PathAgentTest, StandingAgentsPlacedOverlappingAreParted) {
    Graph(std::vector<std::string>(8, std::string(8, '.')));
    std::vector<AvoidanceAgent*> discs;
    for (const Vector3 at : {Vector3(4.0f, 4.0f, 0), Vector3(4.75f, 4.0f, 0), Vector3(1.0f, 1.0f, 0)}) {
        SceneObject* o = Make("Disc");
        o->transform().SetPosition(at);
        discs.push_back(o->AddComponent<AvoidanceAgent>());
    }
    StepSeconds(0.5f);
    const auto apart = [&](int a, int b) {
        return Vector3::Distance(discs[static_cast<size_t>(a)]->transform().position(),
                                 discs[static_cast<size_t>(b)]->transform().position());
    };
    EXPECT_GE(apart(0, 1), 0.8f - 1e-3f);
    EXPECT_EQ(discs[2]->transform().position(), Vector3(1.0f, 1.0f, 0));
    const Vector3 settled = discs[0]->transform().position();
    // Placed into the other again: parted again, though nothing else stirs.
    discs[0]->transform().SetPosition(discs[1]->transform().position() - Vector3(0.75f, 0, 0));
    StepSeconds(0.5f);
    EXPECT_GE(apart(0, 1), 0.8f - 1e-3f) << "was at " << settled;
}

// A crowd pressing round one goal steps the same, to the bit, wherever an agent far from it
// stands: the agents each steers by, and the order it meets them in, are found by distance and
// not by the cells the simulator happens to sort them into (which the far agent moves). Agents
// starting on a lattice put many at exactly the same distances.
TEST_F(PathAgentTest, ACrowdStepsAlikeWhereverAFarAgentStands) {
    const auto run = [&](Vector3 far) {
        Graph(std::vector<std::string>(12, std::string(12, '.')));
        std::vector<PathAgent*> crowd;
        for (int i = 0; i < 25; ++i) {
            PathAgent* p = Agent(
                "A" + std::to_string(i),
                {2.0f + 0.7f * static_cast<float>(i % 5), 2.0f + 0.7f * static_cast<float>(i / 5), 0}, 3.0f);
            p->sceneObject().AddComponent<AvoidanceAgent>()->radius = 0.3f;
            p->destination = Vector3(8.5f, 8.5f, 0);
            crowd.push_back(p);
        }
        SceneObject* loner = Make("Far");
        loner->transform().SetPosition(far);
        loner->AddComponent<AvoidanceAgent>();
        Step(240);
        std::vector<Vector3> at;
        for (PathAgent* p : crowd) at.push_back(p->transform().position());
        return at;
    };
    const std::vector<Vector3> first = run({-20.3f, -17.9f, 0});
    TearDown();
    SetUp();
    const std::vector<Vector3> second = run({-53.1f, -41.7f, 0});
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i].x == second[i].x && first[i].y == second[i].y)
            << "agent " << i << ": " << first[i] << " against " << second[i];
}

// Worlds made one after another often share an address; the second must still start empty.
TEST(AvoidanceSimulatorTest, ANewWorldStartsWithoutTheLastOnesObstacles) {
    auto world = std::make_unique<World>();
    GridGraph g;
    FillGrid(g, {"..#", "..."});
    AvoidanceSimulator::Current().RebuildGraphObstacles(g);
    ASSERT_GT(AvoidanceSimulator::Current().segmentCount(), 0u);
    world.reset();
    world = std::make_unique<World>();
    EXPECT_EQ(AvoidanceSimulator::Current().segmentCount(), 0u);
}

}  // namespace
