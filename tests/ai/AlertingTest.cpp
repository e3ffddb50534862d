#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NpcFixture.h"
#include "ai/AlertBell.h"
#include "ai/AlertNpc.h"
#include "ai/Alertable.h"
#include "ai/OnAlertedInvoker.h"
#include "ai/Patroller_DEPRECATED.h"
#include "audio/DialogueEventManager.h"
#include "combat/DropLoot.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "scripting/MachineActions.h"
#include "scripting/PushButton2D.h"
#include "scripting/Sensor.h"
#include "shared/EntityManager.h"
#include "spawning/SpawnerKinds.h"

using namespace engine;
using namespace Gravik;

namespace {

// Counts its runs.
struct Count : IMachineAction {
    int runs = 0;
    void DoAction() override { ++runs; }
};

class AlertingTest : public NpcTest {
protected:
    // A bell with a sensor child of radius 1.5 that monsters set off, and the given spawners.
    AlertBell* Bell(Vector2 at, std::vector<Spawner*> spawners = {}) {
        SceneObject* o = Inactive("Bell", at);
        o->AddComponent<Entity>();
        SceneObject* sensor = Make("Sensor", &o->transform());
        auto* circle = sensor->AddComponent<CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(1.5f);
        Sensor2DSettings& settings = sensor->AddComponent<Sensor>()->Settings;
        settings.Target = SensorTarget::Tag;
        settings.TargetTags = {"Monster"};
        auto* bell = o->AddComponent<AlertBell>();
        for (Spawner* s : spawners) bell->Spawners.emplace_back(s);
        o->SetActive(true);
        return bell;
    }
    Spawner* MakeSpawner(const std::string& name) {
        SceneObject* o = Make(name);
        o->AddComponent<Entity>();
        return o->AddComponent<LocationSpawner>();
    }
    static Health* HealthOf(Npc* npc) { return npc->aiVariables()->GetComponent<Health>(); }
};

// An alertable replays an alarm it was given before its first frame (a restored save) unless told
// not to; a second alarm, one on a disabled alertable and the setter's repeat run nothing.
TEST_F(AlertingTest, AnAlertableRunsItsCallbacksOncePerAlarmAndReplaysARestoredOne) {
    struct Case {
        bool ignoreOnStart;
        int runsAfterStart;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SceneObject* o = Inactive("Post", {0, 0});
        o->AddComponent<Entity>();
        auto* post = o->AddComponent<Alertable>();
        auto count = std::make_shared<Count>();
        post->OnAlert = count;
        post->IgnoreCallbacksOnStart = c.ignoreOnStart;
        int raised = 0;
        post->Alerted.Add([&](int32_t) { ++raised; });
        post->IsAlerted(true);
        o->SetActive(true);
        Step();
        EXPECT_EQ(count->runs, c.runsAfterStart) << c.ignoreOnStart;
        EXPECT_EQ(raised, c.runsAfterStart);
        post->IsAlerted(true);
        post->Alert();
        EXPECT_EQ(count->runs, c.runsAfterStart) << "already alerted";
        post->IsAlerted(false);
        EXPECT_EQ(count->runs, c.runsAfterStart) << "going calm runs nothing";
        post->SetEnabled(false);
        post->Alert();
        EXPECT_FALSE(post->IsAlerted()) << "a disabled alertable ignores alarms";
        Object::Destroy(o);
        Step();
    }
}

// A guard alerted while standing in the bell's sensor rings it at the sensor's next report (within
// a second); the bell wakes its spawners one a frame end (the first as it rings, the second at that
// frame's end, the third at the next) and alerts a guard 8 away, beyond the guard's own reach of 5.
TEST_F(AlertingTest, AnAlertedGuardInsideTheSensorRingsTheBellWhichWakesSpawnersAndAlertsFar) {
    std::vector<Spawner*> spawners{MakeSpawner("First"), MakeSpawner("Second"), MakeSpawner("Third")};
    AlertBell* bell = Bell({0, 0}, spawners);
    Npc* guard = Guard<IdleBehavior>("Guard", {1, 0}, AlertableIdle);
    Npc* far = Guard<IdleBehavior>("Far", {-8, 0}, AlertableIdle);
    Step(3);
    ASSERT_FALSE(bell->IsAlerted()) << "a calm guard does not ring it";
    guard->Alert();
    ASSERT_FALSE(far->IsAlerted) << "beyond the guard's reach";
    std::vector<int> triggeredAt(spawners.size(), -1);
    for (int frame = 0; frame < 62 && triggeredAt.back() < 0; ++frame) {
        Step();
        for (size_t i = 0; i < spawners.size(); ++i)
            if (triggeredAt[i] < 0 && spawners[i]->State() == SpawnerState::Triggered) triggeredAt[i] = frame;
    }
    EXPECT_TRUE(bell->IsAlerted());
    EXPECT_TRUE(far->IsAlerted) << "the bell reaches 10";
    ASSERT_GE(triggeredAt[0], 0) << "rung within a second";
    EXPECT_EQ(triggeredAt[1], triggeredAt[0]);
    EXPECT_EQ(triggeredAt[2], triggeredAt[0] + 1);
    EXPECT_FALSE(bell->sensor()->Trigger()->enabled()) << "single-use: rung once";
}

// Two watched guards and a bell with two spawners: OnNpcAlerted for each guard, OnAllClear once,
// when the last of the deaths and clears comes; re-enabled, the invoker starts from nothing.
TEST_F(AlertingTest, AnInvokerRunsForEachAlertAndOnceWhenAllAreDeadAndCleared) {
    SceneObject* room = Inactive("Room", {0, 0});
    auto* invoker = room->AddComponent<OnAlertedInvoker>();
    auto alerted = std::make_shared<Count>();
    auto clear = std::make_shared<Count>();
    invoker->OnNpcAlerted = alerted;
    invoker->OnAllClear = clear;
    Spawner* first = MakeSpawner("First");
    Spawner* second = MakeSpawner("Second");
    AlertBell* bell = Bell({20, 0}, {first, second});
    Npc* a = Guard<IdleBehavior>("A", {0, 0}, AlertableIdle);
    Npc* b = Guard<IdleBehavior>("B", {0, 30}, AlertableIdle);
    for (Component* c : std::vector<Component*>{bell, a, b}) c->transform().SetParent(&room->transform());
    room->SetActive(true);
    Step(2);
    ASSERT_EQ(invoker->watchedNpcCount(), 2u);
    a->Alert();
    b->Alert();
    bell->Alert();
    Step(3);
    EXPECT_EQ(alerted->runs, 2);
    HealthOf(a)->TakeDamage(100);
    first->KillSpawner();
    HealthOf(b)->TakeDamage(100);
    EXPECT_EQ(clear->runs, 0) << "a spawner is still out";
    second->KillSpawner();
    EXPECT_EQ(clear->runs, 1);

    invoker->Targets.emplace_back(&bell->sceneObject());
    invoker->SetEnabled(false);
    invoker->SetEnabled(true);
    EXPECT_EQ(invoker->Targets.size(), 1u);
    EXPECT_EQ(invoker->Targets[0].get(), room) << "it watches its own object again";
}

TEST_F(AlertingTest, AnAlertNpcActionAlertsEveryNpcBelowItsObjectsAndASensorTellsAlertedOnes) {
    Npc* a = Guard<IdleBehavior>("A", {0, 0}, AlertableIdle);
    Npc* b = Guard<IdleBehavior>("B", {0, 30}, AlertableIdle);
    SceneObject* group = Make("Group");
    b->transform().SetParent(&group->transform());
    Step();
    InteractorIsAlertedNpc requirement;
    EXPECT_FALSE(requirement.IsRequirementMet(a->ActorObject()));
    AlertNpc action;
    action.Npcs = {Handle<SceneObject>(&a->sceneObject()), Handle<SceneObject>(group)};
    action.DoAction();
    EXPECT_TRUE(a->IsAlerted);
    EXPECT_TRUE(b->IsAlerted);
    EXPECT_TRUE(requirement.IsRequirementMet(a->ActorObject()));
    EXPECT_FALSE(requirement.IsRequirementMet(nullptr));
}

// A guard sent to a bell that has rung already goes for the hero; one sent to a calm bell seeks
// it until it rings.
TEST_F(AlertingTest, SeekingABellThatHasRungGoesForTheHeroInstead) {
    AlertBell* bell = Bell({10, 0});
    Npc* guard = Guard<IdleBehavior>("Guard", {0, 0}, AlertableIdle);
    Step();
    const auto seeks = [&] {
        return guard->ActorObject()
            ->GetComponent<BehaviorTree>()
            ->GetVariable<Handle<SceneObject>>("Hero")
            ->value.get();
    };
    NpcBehaviorDestination toBell{NpcBehaviorType::SeekAlertable, "", Handle<Gravik::Alertable>(bell)};
    guard->StartBehavior(toBell);
    EXPECT_EQ(seeks(), &bell->sceneObject());
    bell->Alert();
    EXPECT_NE(seeks(), &bell->sceneObject()) << "rung: back to the hero";
    guard->StartBehavior(toBell);
    EXPECT_NE(seeks(), &bell->sceneObject());
}

// The idle state's interact button: Once never re-arms; Count with 3 uses re-arms a second after
// each of the first uses; a conversation begun while it re-arms holds it used until a second after
// the conversation ends. Stopping the state hides it.
TEST_F(AlertingTest, TheInteractButtonReArmsByItsModeAndWaitsOutAConversation) {
    struct Case {
        InteractMode mode;
        bool reArms;
    };
    for (const Case c : {Case{InteractMode::Once, false}, Case{InteractMode::Count, true}}) {
        auto talk = std::make_shared<MachineActionAdapter>();
        Npc* smith = Guard<IdleBehavior>("Smith", {0, 0}, [&](IdleBehavior& idle) {
            idle.Interactable = true;
            idle.InteractMode = c.mode;
            idle.MaxUses = 3;
            idle.OnInteract = talk;
        });
        Step();
        SceneObject& buttonObject = smith->GetInteractButton();
        ASSERT_EQ(buttonObject.name(), "PushButton");
        ASSERT_TRUE(buttonObject.activeSelf());
        auto* button = buttonObject.GetComponent<PushButton2D>();
        ASSERT_TRUE(button->TryInteract(nullptr));
        EXPECT_FALSE(button->TryInteract(nullptr)) << "used";
        StepSeconds(1.1f);
        EXPECT_EQ(!button->IsPushed(), c.reArms) << static_cast<int>(c.mode);
        if (c.reArms) {
            ASSERT_TRUE(button->TryInteract(nullptr));
            DialogueEventManager::ConversationStarted.Invoke(nullptr);
            StepSeconds(3);
            EXPECT_TRUE(button->IsPushed()) << "held through the conversation";
            DialogueEventManager::ConversationEnded.Invoke(nullptr);
            StepSeconds(0.5f);
            EXPECT_TRUE(button->IsPushed());
            StepSeconds(0.6f);
            EXPECT_FALSE(button->IsPushed()) << "a second after it ended";
            ASSERT_TRUE(button->TryInteract(nullptr));
            StepSeconds(1.1f);
            EXPECT_TRUE(button->IsPushed()) << "its three uses are spent";
        }
        smith->StartBehavior(std::string());
        EXPECT_FALSE(buttonObject.activeSelf());
        Object::Destroy(&smith->sceneObject());
        Step();
    }
}

TEST_F(AlertingTest, TheCharactersDropsTakeTheCustomLootTableWithFiftyTries) {
    auto table = std::make_shared<LootTable>();
    Npc* npc = Guard<IdleBehavior>("Guard", {0, 0}, [](IdleBehavior&) {});
    npc->HasCustomLootTable = true;
    npc->CustomLootTable = table;
    auto* drop = npc->ActorObject()->AddComponent<DropLoot>();
    Step();
    EXPECT_EQ(drop->LootTable, table);
    EXPECT_TRUE(drop->UseCustomMaxTries);
    EXPECT_EQ(drop->MaxTries, Npc::dropLootFindValidPositionMaxTries);
}

// The older patroller writes its patrol without an Npc and stops it when alerted; without its
// character it says so and writes nothing.
TEST_F(AlertingTest, TheOlderPatrollerPatrolsItsPathAndStopsWhenAlerted) {
    SceneObject* root = Inactive("Old", {0, 0});
    SceneObject* path = Make("Path", &root->transform());
    Make("PathNode_0", &path->transform());
    Make("PathNode_1", &path->transform());
    auto* patroller = root->AddComponent<Patroller_DEPRECATED>();
    auto onAlert = std::make_shared<Count>();
    patroller->OnAlert = onAlert;
    SceneObject* character = Character("Old Character", Team::Monster, {0, 0}, kTree, [](AIVariables& v) {
        v.vars.Bools = {{"IsPatrol", false}};
    });
    character->transform().SetParent(&root->transform());
    root->SetActive(true);
    Step();
    auto* vars = character->GetComponent<AIVariables>();
    EXPECT_TRUE(vars->GetBool("IsPatrol"));
    EXPECT_EQ(EntityManager::GetID(*root), EntityManager::GetID(*character)) << "shares the entity";
    patroller->Alert();
    EXPECT_FALSE(vars->GetBool("IsPatrol"));
    EXPECT_EQ(onAlert->runs, 1);

    LogCapture log;
    Make("Lonely")->AddComponent<Patroller_DEPRECATED>();
    EXPECT_TRUE(log.Contains(LogType::Error, "Patroller needs to have monster child transform."));
}

}  // namespace
