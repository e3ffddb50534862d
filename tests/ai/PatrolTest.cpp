#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NpcFixture.h"
#include "ai/Patrol.h"
#include "engine/base/Random.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/path/Seeker.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace {

// A patrolling guard on an open floor: its tree walks the patrol while "IsPatrol" holds and waits
// otherwise, as the guards' tree does between its watch and its fight.
class PatrolTest : public NpcTest {
protected:
    static constexpr const char* kPatrolTree = R"({"variables": [
        {"name": "Hero", "type": "GameObject"}, {"name": "IsPatrol", "type": "Bool"},
        {"name": "IsPatrolRandom", "type": "Bool"}, {"name": "PatrolLoiterDuration", "type": "Float"},
        {"name": "PatrolPath", "type": "GameObjectList"}],
        "root": {"type": "Selector", "children": [
            {"type": "Sequence", "abort": "Self", "children": [
                {"type": "CompareSharedBool", "variable": {"var": "IsPatrol"}, "compareTo": true},
                {"type": "Patrol", "PatrolPath": {"var": "PatrolPath"}, "IsPatrolRandom": {"var": "IsPatrolRandom"},
                 "LoiterDuration": {"var": "PatrolLoiterDuration"}}]},
            {"type": "Wait", "duration": 100}]}})";

    void SetUp() override {
        NpcTest::SetUp();
        GridGraph& graph = Make("Path Finding")->AddComponent<PathSystem>()->AddGridGraph();
        graph.center = Vector3(10, 10, 0);
        graph.SetDimensions(20, 20, 1.0f);
        graph.RecalculateConnections();
    }

    // A patroller at (5.5, 5.5) whose "Path" children stand at the given points.
    Npc* Patroller(const std::vector<Vector2>& points, bool random, float loiter) {
        SceneObject* root = Inactive("Patroller", {5.5f, 5.5f});
        auto* state = root->AddComponent<PatrollerBehavior>();
        state->RandomizePath = random;
        state->LoiterDuration = loiter;
        SceneObject* path = Make("Path", &root->transform());
        for (size_t i = 0; i < points.size(); ++i) {
            SceneObject* node = Make("PathNode_" + std::to_string(i), &path->transform());
            node->transform().SetPosition({points[i].x, points[i].y, 0});
        }
        auto* npc = root->AddComponent<Npc>();
        SceneObject* character =
            Character("Slime", Team::Monster, {5.5f, 5.5f}, kPatrolTree, [](AIVariables& v) {
                v.vars.Bools = {{"IsPatrol", false}};
            });
        character->AddComponent<Seeker>();
        character->AddComponent<PathAgent>()->maxSpeed = 4.0f;
        character->transform().SetParent(&root->transform());
        root->SetActive(true);
        return npc;
    }
    static Patrol* Walk(const Npc& npc) {
        for (Task* t : npc.ActorObject()->GetComponent<BehaviorTree>()->GetActiveTasks())
            if (auto* p = dynamic_cast<Patrol*>(t)) return p;
        return nullptr;
    }
    // The points reached, in order, over `seconds`: each time the guard comes to the one it walks to.
    std::vector<int> Visits(const Npc& npc, const std::vector<Vector2>& points, float seconds) {
        std::vector<int> visits;
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Step();
            const Patrol* walk = Walk(npc);
            const int i = walk ? walk->CurrentPoint() : -1;
            const Vector3 at = npc.ActorObject()->transform().position();
            if (i >= 0 && Vector2::Distance({at.x, at.y}, points[i]) < 0.25f &&
                (visits.empty() || visits.back() != i))
                visits.push_back(i);
        }
        return visits;
    }
};

const std::vector<Vector2> kSquare = {{3.5f, 3.5f}, {8.5f, 3.5f}, {8.5f, 8.5f}, {3.5f, 8.5f}};

// In child order round the loop and back to the first, standing a while at each point; alerted,
// the guard leaves its round where it is.
TEST_F(PatrolTest, AGuardWalksItsPathInOrderRoundTheLoopUntilAlerted) {
    Npc* guard = Patroller(kSquare, false, 0.5f);
    Step();
    ASSERT_NE(Walk(*guard), nullptr);
    EXPECT_EQ(Walk(*guard)->CurrentPoint(), 0);
    // Four sides of 5 at 4 a second, half a second at each corner: a round in under 9 s.
    EXPECT_EQ(Visits(*guard, kSquare, 9.0f), (std::vector<int>{0, 1, 2, 3, 0}));

    guard->Alert();
    Step();
    EXPECT_EQ(Walk(*guard), nullptr) << "the patrol ends with the state";
    const Vector3 alertedAt = guard->ActorObject()->transform().position();
    StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(guard->ActorObject()->transform().position(), alertedAt), 0.3f);
}

// At random, never the same point twice in a row; a point that is gone is left out.
TEST_F(PatrolTest, ARandomPatrolNeverRepeatsAPointAndSkipsOnesThatAreGone) {
    Random::InitState(11);
    Npc* guard = Patroller(kSquare, true, 0.0f);
    Step();
    const std::vector<int> visits = Visits(*guard, kSquare, 12.0f);
    ASSERT_GE(visits.size(), 6u);
    for (size_t i = 1; i < visits.size(); ++i) EXPECT_NE(visits[i], visits[i - 1]);

    Object::Destroy(&guard->transform().Find("Path")->GetChild(2)->sceneObject());
    Step();
    const std::vector<int> after = Visits(*guard, kSquare, 12.0f);
    ASSERT_GE(after.size(), 4u);
    for (int v : after) EXPECT_NE(v, 2);
}

}  // namespace
