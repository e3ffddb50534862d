/*
 * Checks how facing, sounds, hits, stuns, walking speed, spawn announcements and recalls turn into
 * animator parameters and sound group names. The first two tests call the entity animator
 * directly, without a scene. The others put it on an object beside an Animator whose controller is
 * a small JSON text holding just the parameters and states that test needs. An event or a call on
 * a neighbouring component goes through the entity animator into the Animator, where the test
 * reads a parameter or the current state's name. Time moves only when a test steps the scene or
 * updates the animator by hand.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/EntityAnimator.h"
#include "combat/SlowEffect.h"
#include "combat/StatusEffects.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathAgent.h"
#include "engine/path/PathSystem.h"
#include "shared/EntityManager.h"
#include "spawning/GarrisonSpawner.h"
#include "towers/Build.h"

using namespace engine;
using namespace Gravik;

namespace {

// A path agent turning from one heading to another: within 15 degrees (16 on the upper side) past
// the edge of its sector it keeps the way it faced.
TEST(EntityAnimatorFacing, AWalkerKeepsItsFacingUntilItTurnsWellPastTheSectorEdge) {
    struct Case {
        float from, to;
        Vector2 faces;
    };
    // The edges between the four facings lie at 45, 135, 225 and 315 degrees. From 180 (left), 235
    // is 10 past the edge at 225 and still faces left, while 245 is 20 past it and faces down.
    // From 10 (right), 310 is 5 past the edge at 315 going the other way and stays right; 295 is
    // 20 past it and turns down.
    for (const Case& c : std::vector<Case>{{180, 235, {-1, 0}},
                                           {180, 245, {0, -1}},
                                           {10, 55, {1, 0}},
                                           {10, 65, {0, 1}},
                                           {10, 310, {1, 0}},
                                           {10, 295, {0, -1}}}) {
        // These two carry the facing from one call to the next. The result of the first call is
        // dropped: it is made only to settle them on the starting heading, which the second call
        // then holds on to or leaves.
        float previousAngle = 270.0f;
        Vector2 previous(0, -1);
        EntityAnimator::SnappedDirection(c.from, previousAngle, previous);
        EXPECT_EQ(EntityAnimator::SnappedDirection(c.to, previousAngle, previous), c.faces)
            << c.from << "->" << c.to;
    }
}

TEST(EntityAnimatorSounds, AStateSoundIsTheEntitysNameAndTagUnlessAFieldOrTheStateNamesOne) {
    EntityAnimator a;
    a.EntityName = "GiantBat";
    a.HitSound = "EnemyCommonHit";
    EXPECT_EQ(a.SoundGroupFor("Attack", ""), "GiantBatAttack");
    // A name of one space counts as no name, so the HitSound field decides, just as it would for
    // an empty one.
    EXPECT_EQ(a.SoundGroupFor("Hit", " "), "EnemyCommonHit");
    EXPECT_EQ(a.SoundGroupFor("Die", "BatScream"), "BatScream");
    EXPECT_EQ(a.SoundGroupFor("Footstep", ""), "GiantBatFootstep");
    a.AlwaysPlayIdleSound = true;
    EXPECT_EQ(a.SoundGroupFor("Idle", ""), "") << "a looping idle sound plays apart from the state";
}

// Each test of this fixture assigns controller, either through Monster() or by itself, and
// TearDown destroys it. Any second controller is the test's own to destroy.
class EntityAnimatorTest : public CombatTest {
protected:
    void TearDown() override {
        Object::Destroy(controller);
        CombatTest::TearDown();
    }
    // A monster whose animator declares what the entity animator writes.
    Animator* Monster() {
        // Idle leads to Hurt on the Hit trigger and nothing leads back, so once a test has seen
        // Hurt it can't use the state to detect another hit.
        controller =
            AnimController::Create(nlohmann::json::parse(R"({"$type": "AnimController", "parameters": [
            {"name": "FacingX", "type": "int"}, {"name": "FacingY", "type": "int"},
            {"name": "AttackX", "type": "int"}, {"name": "AttackY", "type": "int"},
            {"name": "Health", "type": "int"}, {"name": "Hit", "type": "trigger"},
            {"name": "Zapped", "type": "bool"}],
            "layers": [{"states": [{"name": "Idle"}, {"name": "Hurt"}],
                        "transitions": [{"from": "Idle", "to": "Hurt", "conditions": [{"parameter": "Hit"}]}]}]})"),
                                   "test");
        // The callback puts the animator parts on the health's own object and hands the entity
        // animator its three references, so a hit on this health is one it can hear.
        health = MakeHealth("Slime", Team::Monster, {0, 0}, 10, "Monster", [&](Health& h) {
            SceneObject& o = h.sceneObject();
            auto* animator = o.AddComponent<Animator>();
            animator->SetController(controller);
            status = o.AddComponent<StatusEffects>();
            auto* entity = o.AddComponent<EntityAnimator>();
            entity->Health = &h;
            entity->StatusEffects = status;
            entity->Animator = animator;
        });
        Step();
        return health->GetComponent<Animator>();
    }
    AnimController* controller = nullptr;
    Health* health = nullptr;
    StatusEffects* status = nullptr;
};

TEST_F(EntityAnimatorTest, HitsHealthAndStunsReachTheAnimator) {
    Animator* a = Monster();
    // Updates the animator by hand for 0.01 s, enough for a trigger already set to be taken up,
    // then tells whether the state changed.
    const auto hurt = [a] {
        a->Update(0.01f);
        return a->GetCurrentStateInfo(0).IsName("Hurt");
    };
    // The hit of 0 has to come first: Hurt has no way out, so after a real hit this check could
    // not fail in a meaningful way.
    health->TakeDamage(0);
    EXPECT_FALSE(hurt()) << "no hit animation for no damage";
    health->TakeDamage(3);
    EXPECT_EQ(a->GetInteger("Health"), 7);
    EXPECT_TRUE(hurt());
    // The stun is a full slow (1.0) on a damage of 0, so it changes no health. Its OnDamageDealt
    // is called directly with the victim's ID, which makes the test independent of any contact.
    auto* stun = MakeDamage("Zap", Team::Hero, {-1, 0}, 0)->sceneObject().AddComponent<SlowEffect>();
    stun->Amount = 1.0f;
    stun->Duration = 0.5f;
    Step();
    stun->OnDamageDealt(EntityManager::GetID(*health));
    EXPECT_TRUE(a->GetBool("Zapped"));
    // 0.6 s is just past the 0.5 s duration, so the flag must have been cleared by the stun
    // running out.
    StepSeconds(0.6f);
    EXPECT_FALSE(a->GetBool("Zapped"));
}

// The entity animator keeps where its parameters sit in the animator; a new controller, with
// them elsewhere, must be written where it has them.
TEST_F(EntityAnimatorTest, FacingFollowsTheAnimatorOntoANewController) {
    Animator* a = Monster();
    auto* entity = health->GetComponent<EntityAnimator>();
    entity->SetFacing({1, -1});
    EXPECT_EQ(a->GetInteger("FacingX"), 1);
    EXPECT_EQ(a->GetInteger("FacingY"), -1);
    AnimController* other = AnimController::Create(nlohmann::json::parse(R"({"$type": "AnimController",
        "parameters": [{"name": "Lead", "type": "int"}, {"name": "FacingY", "type": "int"},
                       {"name": "FacingX", "type": "int"}],
        "layers": [{"states": [{"name": "Idle"}]}]})"),
                                                   "other");
    // FacingX moves from place 0 to place 2 and Lead takes place 0. A remembered place would write
    // -1 into Lead, which is why Lead is checked to be 0 below.
    a->SetController(other);
    entity->SetFacing({-1, 1});
    EXPECT_EQ(a->GetInteger("FacingX"), -1);
    EXPECT_EQ(a->GetInteger("FacingY"), 1);
    EXPECT_EQ(a->GetInteger("Lead"), 0);
    // Going back is a change too: place 2, where FacingX was a moment ago, is AttackX in this
    // controller.
    a->SetController(controller);
    entity->SetFacing({0, 1});
    EXPECT_EQ(a->GetInteger("FacingY"), 1);
    EXPECT_EQ(a->GetInteger("FacingX"), 0);
    // TearDown knows only the first controller. The animator has already been moved off this one,
    // so it isn't left holding a destroyed controller.
    Object::Destroy(other);
}

// A walker with a path agent and no tree has no maximum speed to measure its walk by: while it
// walks, "Speed" reads 0, never a division by zero.
TEST_F(EntityAnimatorTest, AWalkerWithoutATreeShowsSpeedZero) {
    auto* paths = Make("Pathfinding")->AddComponent<PathSystem>();
    GridGraph& graph = paths->AddGridGraph();
    // Ten by ten nodes of size 1 around (5, 5) cover 0 to 10 on both axes, so the start at 1.5 and
    // the destination at 8.5 both lie on the graph.
    graph.center = Vector3(5, 5, 0);
    graph.SetDimensions(10, 10, 1.0f);
    controller = AnimController::Create(
        nlohmann::json::parse(
            R"({"$type": "AnimController", "parameters": [{"name": "Speed", "type": "float"}],
            "layers": [{"states": [{"name": "Idle"}]}]})"),
        "test");
    SceneObject* o = Inactive("Cart", {1.5f, 1.5f});
    o->AddComponent<Entity>();
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(controller);
    auto* agent = o->AddComponent<PathAgent>();
    agent->maxSpeed = 2.0f;
    agent->destination = Vector3(8.5f, 8.5f, 0);
    auto* entity = o->AddComponent<EntityAnimator>();
    entity->Animator = animator;
    entity->AIPath = agent;
    o->SetActive(true);
    // 0 is also what an untouched float would read, so the parameter starts at -1: reading 0 later
    // proves that it was written.
    animator->SetFloat("Speed", -1.0f);
    StepSeconds(0.5f);
    ASSERT_GT(agent->velocity().magnitude(), 0.1f) << "it walks";
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
}

// A den announcing its spawns 2 s ahead gives "SpawnCharacter" 1.5 s later; 0.3 s ahead gives none.
TEST_F(EntityAnimatorTest, AGarrisonsAnnouncementTriggersTheSpawnHalfASecondEarly) {
    // Spawn has no transition out, so the announcement that must do nothing is tried before the
    // one that works.
    controller = AnimController::Create(
        nlohmann::json::parse(
            R"({"$type": "AnimController", "parameters": [{"name": "SpawnCharacter", "type": "trigger"}],
            "layers": [{"states": [{"name": "Idle"}, {"name": "Spawn"}], "transitions": [
                {"from": "Idle", "to": "Spawn", "conditions": [{"parameter": "SpawnCharacter"}]}]}]})"),
        "test");
    SceneObject* o = Inactive("TrollHut", {0, 0});
    o->AddComponent<Entity>();
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(controller);
    auto* den = o->AddComponent<GarrisonSpawner>();
    o->AddComponent<EntityAnimator>()->Animator = animator;
    o->SetActive(true);
    Step();
    const int32_t id = EntityManager::GetID(*o);
    const auto spawning = [animator] { return animator->GetCurrentStateInfo(0).IsName("Spawn"); };
    // The trigger is due 0.5 s before the spawn, which for 0.3 s ahead is already in the past.
    // Waiting 0.5 s shows that it isn't sent late either.
    den->SpawnsIncoming.Invoke(id, 0.3f, nullptr);
    StepSeconds(0.5f);
    EXPECT_FALSE(spawning()) << "too late to announce";
    // 2.0 - 0.5 = 1.5 s: the state is still Idle after 1.4 s and has changed by 1.6 s.
    den->SpawnsIncoming.Invoke(id, 2.0f, nullptr);
    StepSeconds(1.4f);
    EXPECT_FALSE(spawning());
    StepSeconds(0.2f);
    EXPECT_TRUE(spawning());
}

// A tower hears the hero's recall of another tower and does nothing; its own recall triggers
// "Recall" once, after which it has left the hero's tower events.
TEST_F(EntityAnimatorTest, ATowerTakesOnlyItsOwnRecall) {
    controller = AnimController::Create(
        nlohmann::json::parse(
            R"({"$type": "AnimController", "parameters": [{"name": "Recall", "type": "trigger"}],
            "layers": [{"states": [{"name": "Idle"}, {"name": "Recall"}], "transitions": [
                {"from": "Idle", "to": "Recall", "conditions": [{"parameter": "Recall"}]},
                {"from": "Recall", "to": "Idle", "exitTime": 0.01}]}]})"),
        "test");
    // The hero is up and has had a frame before the tower is made, so its Build is there for the
    // tower to listen to.
    SceneObject* hero = Inactive("Hero", {5, 5}, "Player");
    hero->AddComponent<Entity>();
    auto* build = hero->AddComponent<Build>();
    hero->SetActive(true);
    Step();
    SceneObject* o = Inactive("ZapTrap", {0, 0}, "Tower");
    o->AddComponent<Entity>();
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(controller);
    o->AddComponent<EntityAnimator>()->Animator = animator;
    o->SetActive(true);
    Step();
    const int32_t id = EntityManager::GetID(*o);
    // The step is kept tiny because Recall leaves for Idle by itself soon after it starts; a
    // longer one could pass right through it and miss it.
    const auto recalling = [animator] {
        animator->Update(0.005f);
        return animator->GetCurrentStateInfo(0).IsName("Recall");
    };
    build->TowerRecalled.Invoke(id + 1000);
    EXPECT_FALSE(recalling()) << "another tower's recall";
    build->TowerRecalled.Invoke(id);
    EXPECT_TRUE(recalling());
    // Lets Recall run out into Idle. From there a second trigger would show again, so staying out
    // of Recall below proves that the event was no longer heard.
    animator->Update(0.1f);
    build->TowerRecalled.Invoke(id);
    EXPECT_FALSE(recalling()) << "it has left the events";
}

}  // namespace
