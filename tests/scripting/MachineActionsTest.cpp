#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AssertRecorder.h"
#include "EngineTest.h"
#include "engine/base/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "scripting/MachineActions.h"
#include "scripting/MachineManager.h"
#include "services/screens/ScreenManager.h"

using namespace engine;
using namespace Gravik;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> ran;

// A slot value of the tests' own: it records its label, and throws when told to.
class RecordAction : public IMachineAction {
public:
    std::string Label;
    bool Throw = false;
    void DoAction() override {
        ran.push_back(Label);
        if (Throw) throw std::runtime_error("broken " + Label);
    }
};

class FixedRequirement : public IInteractionRequirement {
public:
    bool Met = false;
    bool IsRequirementMet() override { return Met; }
};

}  // namespace

GRAVIK_REFLECT(RecordAction, "Test.RecordAction") {
    type.Interface<IMachineAction>()
        .Field("Label", &RecordAction::Label)
        .Field("Throw", &RecordAction::Throw);
}
GRAVIK_REFLECT(FixedRequirement, "Test.FixedRequirement") {
    type.Interface<IInteractionRequirement>().Field("Met", &FixedRequirement::Met);
}

namespace {

class MachineActionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ran.clear();
    }
    static MachineActionSlot Read(const std::string& json) {
        return DecodeAs<MachineActionSlot>(nlohmann::json::parse(json));
    }
};

// A slot reads any registered implementation with its fields, nested, and writes it back the same;
// names outside the closed set of slot values are refused, components and scene objects included.
TEST_F(MachineActionsTest, SlotsReadTheirTypeFromTheClosedSetOfImplementations) {
    const char* text = R"({"$type": "ActionGroup", "Actions": [
        {"$type": "Test.RecordAction", "Label": "a"}, null,
        {"$type": "ConditionalAction", "Condition": {"$type": "Test.FixedRequirement", "Met": true},
         "IfAction": {"$type": "Test.RecordAction", "Label": "if"}, "ElseAction": null}]})";
    MachineActionSlot slot = Read(text);
    ASSERT_TRUE(slot);
    slot->DoAction();
    EXPECT_THAT(ran, ElementsAre("a", "if"));
    EXPECT_EQ(Encode(slot), Encode(Read(Encode(slot).dump())));
    EXPECT_EQ(Encode(slot)["Actions"][0]["$type"], "Test.RecordAction");

    for (const char* bad : {R"({"$type": "std::system"})", R"({"$type": "Test.FixedRequirement"})",
                            R"({"$type": "SetCorsairState"})", R"({"$type": "IMachineAction"})",
                            R"({"Label": "no type"})", R"("ActionGroup")"}) {
        EXPECT_THROW(Read(bad), DecodeError) << bad;
    }
    EXPECT_FALSE(Read("null"));
}

// Groups skip empty entries and honour an entry that replaces the list while it runs; the event
// bridges raise their event with an empty action too; an adapter drops the interactor.
TEST_F(MachineActionsTest, CompositesRunInOrderAndSkipEmptySlots) {
    auto record = [](std::string label) {
        auto a = std::make_shared<RecordAction>();
        a->Label = std::move(label);
        return a;
    };
    ActionGroup absent;
    absent.DoAction();
    EXPECT_THAT(ran, IsEmpty());

    auto group = std::make_shared<ActionGroup>();
    // The second entry swaps the list for a longer one; the group goes on from index 2 of the new list.
    class Replace : public IMachineAction {
    public:
        ActionGroup* group = nullptr;
        std::vector<MachineActionSlot> next;
        void DoAction() override {
            ran.push_back("replace");
            group->Actions = next;
        }
    };
    auto replace = std::make_shared<Replace>();
    replace->group = group.get();
    replace->next = {record("x"), record("y"), record("z")};
    group->Actions = {record("a"), nullptr, replace};
    group->DoAction();
    EXPECT_THAT(ran, ElementsAre("a", "replace"));
    ran.clear();
    group->Actions = {record("a"), replace, nullptr, record("d")};
    group->DoAction();
    EXPECT_THAT(ran, ElementsAre("a", "replace", "z"));

    MachineActionEvent event;
    int raised = 0;
    event.ActionInvoked.Add([&] { ++raised; });
    event.DoAction();
    EXPECT_EQ(raised, 1);

    InteractionGroup interactions;
    auto adapter = std::make_shared<MachineActionAdapter>();
    adapter->Action = record("adapted");
    auto seen = std::make_shared<MachineInteractionEvent>();
    SceneObject* who = nullptr;
    seen->ActionInvoked.Add([&](SceneObject* o) { who = o; });
    interactions.Actions = {adapter, nullptr, seen};
    ran.clear();
    SceneObject* hero = Make("Hero");
    interactions.DoAction(hero);
    EXPECT_THAT(ran, ElementsAre("adapted"));
    EXPECT_EQ(who, hero);

    ConditionalAction conditional;
    conditional.IfAction = record("if");
    conditional.ElseAction = record("else");
    auto condition = std::make_shared<FixedRequirement>();
    conditional.Condition = condition;
    ran.clear();
    conditional.DoAction();
    condition->Met = true;
    conditional.DoAction();
    EXPECT_THAT(ran, ElementsAre("else", "if"));
}

// Next frame wins over a delay; a real-time wait runs at time scale 0 while a game-time wait
// waits; a throwing run logs two errors and the others run; a screen change cancels what waits.
TEST_F(MachineActionsTest, DelayedActionsRunOnTheRoutineManager) {
    auto delayed = [](std::string label, float delay, bool realtime, bool nextFrame, bool fails = false) {
        auto inner = std::make_shared<RecordAction>();
        inner->Label = std::move(label);
        inner->Throw = fails;
        DelayedAction d;
        d.Delay = delay;
        d.UseRealtime = realtime;
        d.NextFrame = nextFrame;
        d.Action = inner;
        return d;
    };
    Step();
    delayed("next", 5, false, true).DoAction();
    EXPECT_THAT(ran, IsEmpty());
    Step();
    EXPECT_THAT(ran, ElementsAre("next"));

    ran.clear();
    Time::SetTimeScale(0);
    delayed("real", 0.1f, true, false).DoAction();
    delayed("game", 0.1f, false, false).DoAction();
    StepSeconds(0.5f);
    EXPECT_THAT(ran, ElementsAre("real"));
    Time::SetTimeScale(1);
    StepSeconds(0.2f);
    EXPECT_THAT(ran, ElementsAre("real", "game"));

    ran.clear();
    LogCapture log;
    delayed("fails", 0, false, true, true).DoAction();
    delayed("after", 0, false, true).DoAction();
    Step();
    EXPECT_THAT(ran, ElementsAre("fails", "after"));
    std::vector<std::string> errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("broken fails"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Test.RecordAction"), std::string::npos) << errors[1];

    ran.clear();
    delayed("cancelled", 0.1f, false, false).DoAction();
    ScreenManager::ScreenUnloaded.Invoke(GameScreen::LevelScene);
    StepSeconds(0.3f);
    EXPECT_THAT(ran, IsEmpty());
}

// The first manager finds the player by name, whatever its tag; a second removes its component
// only and the first stays the instance.
TEST_F(MachineActionsTest, TheFirstMachineManagerStaysTheInstance) {
    SceneObject* player = Make("Player");
    player->SetTag("Untagged");
    Make("Decoy")->SetTag("Player");
    auto* first = Make("Machine")->AddComponent<PuzzleMachine::MachineManager>();
    SceneObject* other = Make("Second");
    other->AddComponent<PuzzleMachine::MachineManager>();
    Step();
    EXPECT_EQ(PuzzleMachine::MachineManager::Player(), player);
    EXPECT_EQ(other->GetComponent<PuzzleMachine::MachineManager>(), nullptr);
    EXPECT_TRUE(static_cast<bool>(Handle<SceneObject>(other)));
    EXPECT_EQ(first->player.get(), player);

    Object::Destroy(first);
    Step();
    AssertRecorder asserts;
    EXPECT_EQ(PuzzleMachine::MachineManager::Player(), nullptr);
    EXPECT_EQ(asserts.Messages().size(), 1u);
}

}  // namespace
