#include <gtest/gtest.h>

#include <string>

#include "NpcFixture.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace Gravik;

namespace {

TEST_F(NpcTest, OneAuthoredStateBecomesTheInitialOneBesideTheBuiltInOnesAndStarts) {
    Npc* npc = Guard<IdleBehavior>("Guard", {0, 0});
    Step();
    for (const char* name :
         {Npc::defaultInitialBehaviorName, Npc::defaultActorBehaviorName, Npc::defaultFollowBehaviorName})
        EXPECT_NE(npc->GetBehavior(name), nullptr) << name;
    EXPECT_EQ(npc->CurrentBehaviorName(), Npc::defaultInitialBehaviorName);
    EXPECT_TRUE(npc->aiVariables()->GetBool("IsIdle"));
}

// Hurt or told, a guard in an alertable state is alerted once and alerts the guards in sight within
// 5, who pass it on; one behind a wall hears nothing, nor does one that is not alertable.
TEST_F(NpcTest, AnAlarmIsRaisedOnceAndSpreadsToGuardsInSight) {
    Npc* first = Guard<IdleBehavior>("First", {0, 0}, AlertableIdle);
    Npc* second = Guard<IdleBehavior>("Second", {4, 0}, AlertableIdle);
    Npc* third = Guard<IdleBehavior>("Third", {8, 0}, AlertableIdle);
    Npc* walled = Guard<IdleBehavior>("Walled", {0, 4}, AlertableIdle);
    Npc* calm = Guard<IdleBehavior>("Calm", {-3, 0}, [](IdleBehavior& idle) { idle.IsAttackable = true; });
    Wall({0, 2}, {3, 0.5f});
    Step(2);
    int alerts = 0;
    first->Alerted.Add([&](int32_t) { ++alerts; });
    first->aiVariables()->GetComponent<Health>()->TakeDamage(1);
    first->Alert();
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(second->IsAlerted);
    EXPECT_TRUE(third->IsAlerted) << "passed on by the second";
    EXPECT_FALSE(walled->IsAlerted);
    EXPECT_FALSE(calm->IsAlerted);
    EXPECT_EQ(first->CurrentBehavior(), nullptr) << "alerted, it goes for the hero";
}

TEST_F(NpcTest, AnUnknownStateStopsTheCurrentOneAndLeavesNone) {
    Npc* npc = Guard<IdleBehavior>("Guard", {0, 0});
    Step();
    LogCapture log;
    npc->StartBehavior(std::string("Nope"));
    EXPECT_TRUE(log.Contains(LogType::Error, "State \"Nope\" not found."));
    EXPECT_FALSE(npc->aiVariables()->GetBool("IsIdle")) << "the idle state was stopped";
    EXPECT_EQ(npc->CurrentBehavior(), nullptr);
}

TEST_F(NpcTest, ActingAndStoppingRestoresItsSpeedAndForgetsTheSavedWalk) {
    Npc* npc = Guard<IdleBehavior>("Guard", {0, 0});
    SceneObject* post = Make("Post");
    Step();
    npc->StartActing(&post->transform(), 2.0f);
    EXPECT_EQ(npc->SaveCurrentActorTargetPath, "/Post");
    EXPECT_FLOAT_EQ(npc->aiVariables()->GetFloat("ActorSpeed"), 2.0f);
    npc->StartInitialBehavior();
    EXPECT_FLOAT_EQ(npc->aiVariables()->GetFloat("ActorSpeed"), 1.0f);
    EXPECT_FLOAT_EQ(npc->SaveCurrentActorSpeed, -1.0f);
}

// A saved walk names its target by its place in the scene; a path that is no such place (a file's,
// say) finds nothing.
TEST_F(NpcTest, ASavedWalkIsFoundOnlyInTheSceneHierarchy) {
    Make("Posts");
    Make("Post", &SceneObject::Find("Posts")->transform());
    EXPECT_EQ(Npc::FindByHierarchyPath("/Posts/Post"), SceneObject::Find("Post"));
    for (const char* path : {"Posts/Post", "/etc/passwd", "../Scenes/Level1.1Scene.json", ""})
        EXPECT_EQ(Npc::FindByHierarchyPath(path), nullptr) << path;
}

}  // namespace
