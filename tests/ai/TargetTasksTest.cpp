#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AIFixture.h"
#include "ai/AttackTarget.h"
#include "ai/CheckDistance.h"
#include "ai/GravikRVOLayer.h"
#include "ai/SeekTarget.h"
#include "combat/Health.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace Gravik;

namespace {

std::string FindTree(const std::string& task, const std::string& fields) {
    return R"({"variables": [{"name": "Found", "type": "GameObject"}], "root": {"type": ")" + task +
           R"(", "ReturnedObject": {"var": "Found"})" + fields + "}}";
}

class TargetTasksTest : public AITest {
protected:
    SceneObject* Found(SceneObject* searcher) {
        return searcher->GetComponent<BehaviorTree>()->GetVariable<Handle<SceneObject>>("Found")->value.get();
    }
};

// The hero's side is the hero, its towers and its tagged characters on the hero health layer; the
// reach counts from the edge of a target's trigger (radius 0.5 here) and the searcher never finds
// itself.
TEST_F(TargetTasksTest, ASearchFindsTheNearestOfTheTeamWithinReachOfItsEdge) {
    struct Case {
        float at;
        std::string tag;
        bool found;
    };
    const std::vector<Case> cases{
        {5.3f, "Player", true}, {5.6f, "Player", false}, {5.3f, "Tower", true}, {5.3f, "Untagged", false}};
    // Each case on a row of its own, far from the others.
    std::vector<std::pair<Health*, SceneObject*>> rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        const float y = 20.0f * static_cast<float>(i);
        Health* target = MakeHealth("Target", Team::Hero, {cases[i].at, y}, 10, cases[i].tag);
        target->GetComponent<CircleCollider2D>()->SetRadius(0.5f);
        rows.emplace_back(target, Character("Searcher", Team::Hero, {0, y},
                                            FindTree("CheckDistance", R"(, "TargetTeam": "Hero")")));
    }
    Step(2);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Found(rows[i].second), cases[i].found ? &rows[i].first->sceneObject() : nullptr)
            << cases[i].at << " " << cases[i].tag;
}

TEST_F(TargetTasksTest, ASearchAnswersFromItsLastResultUntilCheckTimePasses) {
    Health* hero = MakeHealth("Hero", Team::Hero, {2, 0}, 10, "Player");
    // Re-evaluated every frame while the wait runs, as a guard of a chase is.
    SceneObject* monster = Character("Slime", Team::Monster, {0, 0}, R"({"variables": [
        {"name": "Found", "type": "GameObject"}], "root": {"type": "Sequence", "abort": "Self", "children": [
            {"type": "CheckDistance", "Distance": 3, "CheckTime": 0.5, "ReturnedObject": {"var": "Found"}},
            {"type": "Wait", "duration": 100}]}})");
    Step(2);
    ASSERT_EQ(Found(monster), &hero->sceneObject());
    hero->transform().SetPosition({9, 0, 0});
    Step(10);
    EXPECT_EQ(Found(monster), &hero->sceneObject()) << "still reported within the check time";
    StepSeconds(0.5f);
    EXPECT_EQ(Found(monster), nullptr);
}

// A monster's attack and chase searches write one target: the attack search, out of range, must
// not take the chase's find for its own, or each frame it aborts the chase and starts it again.
TEST_F(TargetTasksTest, ASearchAnswersFromItsOwnResultNotAnotherWritingTheSameTarget) {
    Health* hero = MakeHealth("Hero", Team::Hero, {4, 0}, 10, "Player");
    SceneObject* monster = Character("Slime", Team::Monster, {0, 0}, R"({"variables": [
        {"name": "Found", "type": "GameObject"}], "root": {"type": "Selector", "children": [
            {"type": "Sequence", "abort": "Both", "children": [
                {"type": "CheckDistance", "Distance": 1, "CheckTime": 0.2, "ReturnedObject": {"var": "Found"}},
                {"type": "Wait", "duration": 100}]},
            {"type": "Sequence", "abort": "LowerPriority", "children": [
                {"type": "CheckDistance", "Distance": 6, "CheckTime": 0.5, "ReturnedObject": {"var": "Found"}},
                {"type": "Wait", "duration": 0.3}]}]}})");
    auto* tree = monster->GetComponent<BehaviorTree>();
    tree->restartWhenComplete = false;
    StepSeconds(0.45f);
    EXPECT_EQ(tree->status(), TaskStatus::Success) << "the chase's wait ran to its end";
    EXPECT_EQ(Found(monster), &hero->sceneObject()) << "the attack search's misses left the chase's find";
}

// Arrival counts from the edge of the target's health trigger while the target has a health, and
// from its centre once the health is gone.
TEST_F(TargetTasksTest, ASeekArrivesAtTheEdgeOfItsTargetsHealthOnlyWhileItHasOne) {
    Health* hero = MakeHealth("Hero", Team::Hero, {1.2f, 0}, 10, "Player");
    hero->GetComponent<CircleCollider2D>()->SetRadius(1.0f);
    SceneObject* monster = Character("Slime", Team::Monster, {0, 0}, R"({"variables": [
        {"name": "Found", "type": "GameObject"}], "root": {"type": "SeekTarget",
        "target": {"var": "Found"}, "arriveDistance": 0.5}})");
    auto* tree = monster->GetComponent<BehaviorTree>();
    ASSERT_TRUE(tree->SetVariableValue("Found", Handle<SceneObject>(&hero->sceneObject())));
    const SeekTarget* seek = tree->FindTask<SeekTarget>();
    ASSERT_NE(seek, nullptr);
    EXPECT_TRUE(seek->HasArrived());
    Object::Destroy(hero);
    Step();
    EXPECT_FALSE(seek->HasArrived());
}

TEST_F(TargetTasksTest, ADistanceOfZeroAlwaysFails) {
    MakeHealth("Hero", Team::Hero, {0.5f, 0}, 10, "Player");
    SceneObject* monster =
        Character("Slime", Team::Monster, {0, 0}, FindTree("CheckDistance", R"(, "Distance": 0)"));
    Step(2);
    EXPECT_EQ(monster->GetComponent<BehaviorTree>()->status(), TaskStatus::Failure);
}

TEST_F(TargetTasksTest, TheHealSearchTakesTheMostHurtAllyAndNeverOneAtFullHealth) {
    Health* scratched = MakeHealth("Scratched", Team::Monster, {1, 0}, 10);
    Health* wounded = MakeHealth("Wounded", Team::Monster, {2, 0}, 10);
    MakeHealth("Whole", Team::Monster, {0, 1}, 10);
    SceneObject* healer = Character("Healer", Team::Monster, {0, 0},
                                    FindTree("CheckDistanceForHeal", R"(, "TargetTeam": "Monster")"));
    Step(2);
    EXPECT_EQ(Found(healer), nullptr) << "everybody at full health";
    scratched->TakeDamage(1);
    wounded->TakeDamage(6);
    StepSeconds(0.6f);
    EXPECT_EQ(Found(healer), &wounded->sceneObject());
}

class AttackTaskTest : public AITest {
protected:
    void SetUp() override {
        AITest::SetUp();
        target = MakeHealth("Hero", Team::Hero, {-1, 0}, 10, "Player");
        // Attacks while Attacking is set; a tree restarted by the test runs the task again.
        monster = Character("Spitter", Team::Monster, {0, 0}, R"({"variables": [
            {"name": "Target", "type": "GameObject"}, {"name": "Attacking", "type": "Bool", "value": true}],
            "root": {"type": "Sequence", "abort": "Self", "children": [
                {"type": "HasTarget", "Target": {"var": "Target"}},
                {"type": "AttackTarget", "AttackDelay": 1.2, "Target": {"var": "Target"}}]}})");
        agent = monster->AddComponent<AvoidanceAgent>();
        agent->layer = static_cast<uint32_t>(GravikRVOLayer::RangedEnemy);
        tree = monster->GetComponent<BehaviorTree>();
        tree->restartWhenComplete = true;
        task = tree->FindTask<AttackTarget>();
        task->Attacked.Add([this](Vector2 d) { attacks.push_back(d); });
        task->LookedAt.Add([this](Vector2) { ++looks; });
    }
    void Aim(SceneObject* at) { tree->SetVariableValue("Target", Handle<SceneObject>(at)); }
    Health* target = nullptr;
    SceneObject* monster = nullptr;
    AvoidanceAgent* agent = nullptr;
    BehaviorTree* tree = nullptr;
    AttackTarget* task = nullptr;
    std::vector<Vector2> attacks;
    int looks = 0;
};

// The first attack is at once; a task restarted 0.5 s after its last attack waits out the rest of
// the delay looking, and a ranged attacker leaves its avoidance layer while it attacks.
TEST_F(AttackTaskTest, AttacksComeEveryDelayAndARestartWaitsOutTheRest) {
    Aim(&target->sceneObject());
    Step();
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0], Vector2(-1, 0));
    EXPECT_TRUE(agent->locked);
    EXPECT_EQ(agent->layer, 0u);
    StepSeconds(0.5f);
    Aim(nullptr);
    Step();
    EXPECT_EQ(attacks.back(), Vector2::zero()) << "the end of an attack is the zero direction";
    EXPECT_FALSE(agent->locked);
    EXPECT_EQ(agent->layer, static_cast<uint32_t>(GravikRVOLayer::RangedEnemy));
    const size_t before = attacks.size();
    looks = 0;
    Aim(&target->sceneObject());
    StepSeconds(0.6f);
    EXPECT_EQ(attacks.size(), before) << "0.5 + 0.6 s is less than the delay of 1.2 s";
    EXPECT_GT(looks, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(attacks.size(), before + 1);
}

TEST_F(TargetTasksTest, SeekingWithoutATargetSucceedsAtOnceAndStops) {
    SceneObject* monster = Character("Slime", Team::Monster, {0, 0}, R"({"variables": [
        {"name": "Hero", "type": "GameObject"}], "root": {"type": "SeekTarget", "target": {"var": "Hero"}}})");
    monster->AddComponent<PathAgent>();
    monster->GetComponent<BehaviorTree>()->SetVariableValue("Hero", Handle<SceneObject>());
    Step(2);
    EXPECT_EQ(monster->GetComponent<BehaviorTree>()->status(), TaskStatus::Success);
    EXPECT_FALSE(monster->GetComponent<PathAgent>()->HasDestination());
}

}  // namespace

namespace {

// Every shipped monster tree reads whole: each task type, field and bound variable is known.
TEST_F(TargetTasksTest, EveryShippedMonsterTreeLoads) {
    for (const char* name : {"MeleeChaser", "RangedAttacker", "Healer", "Fleer"}) {
        LogCapture log;
        SceneObject* o = Inactive(name, {0, 0});
        auto* tree = o->AddComponent<BehaviorTree>();
        tree->treeAsset = std::string("Trees/Monsters/") + name;
        o->SetActive(true);
        EXPECT_TRUE(tree->HasTree()) << name;
        EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0u) << name;
    }
}

}  // namespace
