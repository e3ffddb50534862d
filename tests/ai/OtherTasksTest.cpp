/*
 * Runs single behaviour tree tasks on a monster character for one frame and reads the tree's
 * status or the task's effects, then tests a target provider directly, without a tree. Each task
 * is the root of its own tree and gets its target through the "Other" variable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AIFixture.h"
#include "ai/NpcIdle.h"
#include "ai/TargetProvider.h"
#include "combat/Health.h"
#include "shared/Entity.h"
#include "towers/Build.h"

using namespace engine;
using namespace Gravik;

namespace {

class OtherTasksTest : public AITest {
protected:
    // A character at `at` running one task, its "Other" variable pointing at `other`.
    BehaviorTree* Run(Vector2 at, const std::string& task, SceneObject* other) {
        // The task's JSON is spliced in as the root, so the status of the tree is the result of
        // that one task.
        SceneObject* m =
            Character("Rat", Team::Monster, at,
                      R"({"variables": [{"name": "Other", "type": "GameObject"}], "root": )" + task + "}");
        m->AddComponent<PathAgent>();
        auto* tree = m->GetComponent<BehaviorTree>();
        // A tree that restarted would run its task again, and the finished status could no longer
        // be relied on after a Step().
        tree->restartWhenComplete = false;
        tree->SetVariableValue("Other", Handle<SceneObject>(other));
        return tree;
    }
};

// Far enough once beyond arriveDistance + fleedDistance + the target's radius (0.5 + 2 + 0.4).
TEST_F(OtherTasksTest, AFleeSucceedsOnlyBeyondItsDistanceCountedFromTheTargetsEdge) {
    const std::string flee = R"({"type": "FleeTarget", "target": {"var": "Other"}, "arriveDistance": 0.5,
        "fleedDistance": 2, "lookAheadDistance": 3})";
    Health* hero = MakeHealth("Hero", Team::Hero, {0, 0}, 10, "Player");
    // The limit is 2.9: 3.0 lies beyond it and 2.8 does not. Without the target's radius the limit
    // would be 2.5 and both would succeed.
    BehaviorTree* far = Run({3.0f, 0}, flee, &hero->sceneObject());
    BehaviorTree* near = Run({0, 2.8f}, flee, &hero->sceneObject());
    Step();
    EXPECT_EQ(far->status(), TaskStatus::Success);
    EXPECT_EQ(near->status(), TaskStatus::Running);
}

TEST_F(OtherTasksTest, AHealthCheckComparesTheCurrentHealthAndFailsWithoutOne) {
    const std::string check =
        R"({"type": "CheckHealth", "Entity": {"var": "Other"}, "Comparison": "LessThanEqualTo", "Value": 0})";
    Health* dead = MakeHealth("Dead", Team::Monster, {5, 0});
    dead->Kill();
    Health* alive = MakeHealth("Alive", Team::Monster, {5, 5});
    BehaviorTree* ofDead = Run({0, 0}, check, &dead->sceneObject());
    BehaviorTree* ofAlive = Run({0, 5}, check, &alive->sceneObject());
    // The rock is a plain object with no Health, so the check has nothing to compare and fails
    // rather than staying in the running state.
    BehaviorTree* ofNothing = Run({0, 10}, check, Make("Rock"));
    Step();
    EXPECT_EQ(ofDead->status(), TaskStatus::Success);
    EXPECT_EQ(ofAlive->status(), TaskStatus::Failure);
    EXPECT_EQ(ofNothing->status(), TaskStatus::Failure);
}

TEST_F(OtherTasksTest, StandingIdleWithNoFacingFacesDownAndHoldsTheAgent) {
    BehaviorTree* tree = Run({0, 0}, R"({"type": "NpcIdle"})", nullptr);
    auto* idle = tree->FindTask<NpcIdle>();
    // (9, 9) is no facing, so the check below also proves that Idled was raised. The listener is
    // added before the Step() that raises it.
    Vector2Int faced(9, 9);
    idle->Idled.Add([&](Vector2Int f) { faced = f; });
    Step();
    EXPECT_EQ(faced, Vector2Int(0, -1));
    EXPECT_FALSE(tree->GetComponent<PathAgent>()->canMove);
}

// The hero stands 20 from the world origin. A provider reset from its caller's position before its
// first use finds it there; the plain reset searches from the provider's last position (the origin
// before any use). An emptied queue stays empty until a reset.
TEST_F(OtherTasksTest, AProviderResetFromTheCallersPositionSearchesThereBeforeItsFirstUse) {
    SceneObject* hero = Inactive("Hero", {20, 0}, "Player");
    hero->AddComponent<Entity>();
    hero->AddComponent<Build>();
    hero->SetActive(true);
    Step();
    // Amount 1 to 1 queues a single target per reset, and the range of 5 is what makes the search
    // position matter. Each case takes a fresh provider because a provider keeps its last
    // position.
    const auto provider = [] {
        TargetProvider_HeroAndTurrets p;
        p.Amount = IntRange(1, 1);
        p.MaxDistance = 5;
        return p;
    };
    TargetProvider_HeroAndTurrets plain = provider();
    plain.Reset();
    EXPECT_FALSE(plain.HasQueuedTargets()) << "searched around the origin";

    TargetProvider_HeroAndTurrets fromCaller = provider();
    // From 18 the hero is 2 away, within the range of 5; from the origin it was 20 away.
    fromCaller.Reset(Vector2(18, 0));
    EXPECT_EQ(fromCaller.position(), Vector2(18, 0));
    EXPECT_EQ(fromCaller.GetNextTarget(Vector2(18, 0)), &hero->transform());
    EXPECT_EQ(fromCaller.GetNextTarget(Vector2(18, 0)), nullptr) << "no refill";
    fromCaller.Reset();
    EXPECT_EQ(fromCaller.GetNextTarget(Vector2(18, 0)), &hero->transform()) << "the plain reset, from 18";
}

}  // namespace
