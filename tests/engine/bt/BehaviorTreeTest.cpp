/*
 * Loads behavior trees from JSON text, steps the engine frame by frame, and checks the root's
 * status, the order of task lifecycle calls and the logged messages. Small task types are
 * registered for reflection so that the JSON can name them, and Act writes its awake, start, end
 * and reset calls to one trace shared by the whole process. The fixture empties that trace and
 * diverts the log into a vector before each test, then puts the old log handler back. Two
 * parameterised suites reuse the fixture, one for decorators and one for trees that must be
 * refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/base/Log.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/Composites.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace {

// One list for all tasks keeps their calls in true order across the tree. It outlives a test, so
// the fixture has to clear it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Running for `frames` ticks, then Success or Failure; writes its lifecycle to the trace.
class Act : public Action {
public:
    Shared<int> frames = 0;
    Shared<bool> succeed = true;
    // Raised on every update before the countdown is read, the finishing update included, so a
    // task with frames 1 raises it twice.
    Event<const std::string&> ticked;

    void OnAwake() override { Trace().push_back(name + ".awake"); }
    void OnStart() override {
        // Reloaded on every start, so a repeated or restarted task runs its full length again. A
        // change to frames during a run counts from the next start.
        left_ = frames.Get();
        Trace().push_back(name + ".start");
    }
    TaskStatus OnUpdate() override {
        ticked.Invoke(name);
        // The test reads the old value: with frames 2 the updates see 2, 1 and 0, giving Running
        // twice and then the final status.
        if (left_-- > 0) return TaskStatus::Running;
        return succeed.Get() ? TaskStatus::Success : TaskStatus::Failure;
    }
    void OnEnd() override { Trace().push_back(name + ".end"); }
    void OnReset() override { Trace().push_back(name + ".reset"); }

private:
    int left_ = 0;
};

// Success while its value is true.
class Flag : public Conditional {
public:
    Shared<bool> value = false;
    TaskStatus OnUpdate() override { return value.Get() ? TaskStatus::Success : TaskStatus::Failure; }
};

// Copies a float variable into a Vector3 variable's x: tasks reading and writing by binding.
class CopyX : public Action {
public:
    Shared<float> from;
    Shared<Vector3> to;
    TaskStatus OnUpdate() override {
        to.Set(Vector3(from.Get(), 0, 0));
        return TaskStatus::Success;
    }
};

// A game-side variable type, registered as the game registers its own.
enum class Side { Hero, Monster, None };
// The registration runs as a side effect of initialising this constant, so the name is known
// before a test loads a tree that uses it. Nothing reads the constant itself.
[[maybe_unused]] const bool sideRegistered = SharedVariableTypes::Register<Side>("Test.Side");

// Success when the bound side is the one it looks for.
class IsSide : public Conditional {
public:
    Shared<Side> side = Side::None;
    // A plain number that is cast to Side, so 1 looks for Monster.
    int wanted = 0;
    TaskStatus OnUpdate() override {
        return side.Get() == static_cast<Side>(wanted) ? TaskStatus::Success : TaskStatus::Failure;
    }
};

}  // namespace

GRAVIK_REFLECT(IsSide, "Test.IsSide") {
    type.Base<engine::Conditional>().Field("side", &IsSide::side).Field("wanted", &IsSide::wanted);
}

// Trees know Act by this name, and log messages use it too. Only frames and succeed are listed, so
// ticked and the countdown stay out of reach of the JSON.
GRAVIK_REFLECT(Act, "Test.Step") {
    type.Base<engine::Action>().Field("frames", &Act::frames).Field("succeed", &Act::succeed);
}
GRAVIK_REFLECT(Flag, "Test.Flag") {
    type.Base<engine::Conditional>().Field("value", &Flag::value);
}
GRAVIK_REFLECT(CopyX, "Test.CopyX") {
    type.Base<engine::Action>().Field("from", &CopyX::from).Field("to", &CopyX::to);
}

namespace {

class BehaviorTreeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Trace().clear();
        // The handler captures this fixture, so it must not stay installed after the test.
        previous_ = Log::SetHandler([this](const LogEntry& e) { logs_.push_back(e.message); });
    }
    void TearDown() override {
        // Put back before the base tears down, so messages logged from there on go to the previous
        // handler and not into this fixture's vector.
        Log::SetHandler(previous_);
        EngineTest::TearDown();
    }
    // A load that fails is recorded with the last logged line but does not stop the test, and the
    // component is returned either way. Callers just step afterwards; no start call is needed.
    BehaviorTree* Tree(const std::string& json) {
        auto* tree = Make("Monster")->AddComponent<BehaviorTree>();
        EXPECT_TRUE(tree->LoadText(json, "Trees/Test")) << (logs_.empty() ? "" : logs_.back());
        return tree;
    }
    // The root's status after each of n frames.
    std::vector<std::string> Frames(BehaviorTree& tree, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            Step();
            // Read after the step, so entry i is the outcome of frame i + 1. A finished tree goes
            // on reporting its final status.
            out.push_back(TaskStatusName(tree.status()));
        }
        return out;
    }
    using Strings = std::vector<std::string>;
    std::vector<std::string> logs_;
    LogHandler previous_;
};

TEST_F(BehaviorTreeTest, ASequenceAndASelectorRunToTheRightStatusesOverFrames) {
    BehaviorTree* tree = Tree(R"({"version": 1, "root": {"type": "Selector", "children": [
        {"type": "Sequence", "children": [
            {"type": "Test.Flag", "value": false},
            {"type": "Test.Step", "name": "A"}]},
        {"type": "Sequence", "children": [
            {"type": "Test.Step", "name": "B", "frames": 2},
            {"type": "Test.Step", "name": "C", "succeed": false}]},
        {"type": "Test.Step", "name": "D", "frames": 1}]}})");
    int ended = 0;
    TaskStatus endStatus = TaskStatus::Inactive;
    tree->onBehaviorEnd.Add([&](BehaviorTree&, TaskStatus s) {
        ++ended;
        endStatus = s;
    });
    // B runs two frames and succeeds on the third, C fails there, so the second sequence fails and
    // D runs a frame before succeeding: the selector succeeds on frame 4.
    EXPECT_EQ(Frames(*tree, 5), (Strings{"Running", "Running", "Running", "Success", "Success"}));
    // All four tasks awake in tree order, even A, which never starts because the Flag before it
    // fails. Frame 3 goes from B's end through C to D's start within one tick.
    EXPECT_EQ(Trace(), (Strings{"A.awake", "B.awake", "C.awake", "D.awake", "B.start", "B.end", "C.start",
                                "C.end", "D.start", "D.end"}));
    // Five frames were stepped but the tree finished on the fourth: without restartWhenComplete it
    // does not run, or report its end, again.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endStatus, TaskStatus::Success);
    EXPECT_FALSE(tree->IsRunning());
}

TEST_F(BehaviorTreeTest, ALowerPriorityAbortInterruptsTheRunningBranch) {
    BehaviorTree* tree = Tree(R"({"variables": [{"name": "Alarm", "type": "Bool", "value": false}],
        "root": {"type": "Selector", "children": [
            {"type": "Sequence", "abort": "LowerPriority", "children": [
                {"type": "Test.Flag", "value": {"var": "Alarm"}},
                {"type": "Test.Step", "name": "Attack", "frames": 1000}]},
            {"type": "Test.Step", "name": "Patrol", "frames": 1000}]}})");
    Step(3);
    EXPECT_EQ(tree->GetActiveTasks().back()->name, "Patrol");
    // Drops the awake and start entries, so that the trace holds just the switch.
    Trace().clear();
    ASSERT_TRUE(tree->SetVariableValue("Alarm", true));
    Step();
    // The running task is ended before the higher branch starts, both in the same frame, and
    // Attack is not awoken a second time.
    EXPECT_EQ(Trace(), (Strings{"Patrol.end", "Attack.start"}));
    EXPECT_EQ(tree->GetActiveTasks().back()->name, "Attack");
    EXPECT_EQ(tree->status(), TaskStatus::Running);
}

TEST_F(BehaviorTreeTest, ASelfAbortEndsItsOwnRunningChild) {
    BehaviorTree* tree = Tree(R"({"variables": [{"name": "Ok", "type": "Bool", "value": true}],
        "root": {"type": "Sequence", "abort": "Self", "children": [
            {"type": "Test.Flag", "value": {"var": "Ok"}},
            {"type": "Test.Step", "name": "Work", "frames": 1000}]}})");
    Step(2);
    ASSERT_EQ(tree->status(), TaskStatus::Running);
    Trace().clear();
    tree->SetVariableValue("Ok", false);
    Step();
    // Work is cut off long before its 1000 frames but still gets its end call. With the Flag now
    // false the sequence fails, and so does the tree.
    EXPECT_EQ(Trace(), (Strings{"Work.end"}));
    EXPECT_EQ(tree->status(), TaskStatus::Failure);
    EXPECT_TRUE(tree->GetActiveTasks().empty());
}

TEST_F(BehaviorTreeTest, WithoutAnAbortTheRunningBranchKeepsRunning) {
    // Alarm is given no value and starts out false: were it true, Attack would succeed at once and
    // Patrol would never run. The tree has the shape of the lower priority test, only without the
    // abort setting.
    BehaviorTree* tree = Tree(R"({"variables": [{"name": "Alarm", "type": "Bool"}],
        "root": {"type": "Selector", "children": [
            {"type": "Sequence", "children": [
                {"type": "Test.Flag", "value": {"var": "Alarm"}},
                {"type": "Test.Step", "name": "Attack"}]},
            {"type": "Test.Step", "name": "Patrol", "frames": 1000}]}})");
    Step(2);
    tree->SetVariableValue("Alarm", true);
    Trace().clear();
    Step(3);
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(tree->GetActiveTasks().back()->name, "Patrol");
}

TEST_F(BehaviorTreeTest, VariablesSetByNameOrReplacedAreSeenByBoundTasks) {
    BehaviorTree* tree = Tree(R"({"variables": [
            {"name": "Speed", "type": "Float", "value": 1.5},
            {"name": "Out", "type": "Vector3"}],
        "root": {"type": "Test.CopyX", "from": {"var": "Speed"}, "to": {"var": "Out"}}})");
    // CopyX finishes in a single frame, so without a restart the later steps would copy nothing.
    tree->restartWhenComplete = true;
    Step();
    EXPECT_EQ(tree->GetVariable<Vector3>("Out")->value, Vector3(1.5f, 0, 0));
    ASSERT_TRUE(tree->SetVariableValue("Speed", 4.0f));
    Step();
    EXPECT_EQ(tree->GetVariable<Vector3>("Out")->value, Vector3(4.0f, 0, 0));
    // A new variable object under the same name reaches the task bound to the old one.
    ASSERT_TRUE(tree->SetVariable("Speed", SharedVariableTypes::Make<float>("", 9.0f)));
    Step();
    EXPECT_EQ(tree->GetVariable<Vector3>("Out")->value, Vector3(9.0f, 0, 0));
    EXPECT_TRUE(logs_.empty());

    // Misuse is refused with a line, and changes nothing.
    EXPECT_FALSE(tree->SetVariableValue("Speed", 3));  // an int, not a float
    EXPECT_FALSE(tree->SetVariableValue("Sped", 3.0f));
    EXPECT_FALSE(tree->SetVariable("Speed", SharedVariableTypes::Make<int>("", 2)));
    // The log was empty before the three refused calls, so this means one line for each of them:
    // wrong value type, unknown name, replacement of another type.
    EXPECT_EQ(logs_.size(), 3u);
    EXPECT_EQ(tree->GetVariable<float>("Speed")->value, 9.0f);
    // An unknown name gives null, so test the pointer before reading a value through it.
    EXPECT_EQ(tree->GetVariable("Missing"), nullptr);
}

TEST_F(BehaviorTreeTest, AGameRegisteredVariableTypeBindsLikeTheOthers) {
    BehaviorTree* tree = Tree(R"({"variables": [{"name": "Team", "type": "Test.Side", "value": 1}],
        "root": {"type": "Test.IsSide", "side": {"var": "Team"}, "wanted": 1}})");
    tree->restartWhenComplete = true;
    Step();
    // Success shows that the binding works: the field's own default, None, is 2 and would not
    // match the wanted 1.
    EXPECT_EQ(tree->status(), TaskStatus::Success);
    ASSERT_TRUE(tree->SetVariableValue("Team", Side::Hero));
    Step();
    EXPECT_EQ(tree->status(), TaskStatus::Failure);
    EXPECT_EQ(tree->GetVariable("Team")->typeName(), "Test.Side");
}

TEST_F(BehaviorTreeTest, DisablingPausesAndEnablingResumesWithoutRestarting) {
    BehaviorTree* tree = Tree(R"({"root": {"type": "Test.Step", "name": "Long", "frames": 5}})");
    Step(2);
    tree->SetEnabled(false);
    EXPECT_TRUE(tree->IsPaused());
    Step(10);
    tree->SetEnabled(true);
    // The task needs six updates, five Running and one to finish. Two were used before the pause
    // and the ten paused frames do not count, which leaves four.
    EXPECT_EQ(Frames(*tree, 4), (Strings{"Running", "Running", "Running", "Success"}));
    EXPECT_EQ(Trace(), (Strings{"Long.awake", "Long.start", "Long.end"}));
    // Stopped outright, it starts again from scratch.
    tree->EnableBehavior();
    Step();
    EXPECT_EQ(Trace().back(), "Long.start");
    tree->DisableBehavior();
    // The end call comes from DisableBehavior itself, with no further step.
    EXPECT_EQ(Trace().back(), "Long.end");
    EXPECT_FALSE(tree->IsRunning());
}

TEST_F(BehaviorTreeTest, RestartWhenCompleteRunsTheTreeAgain) {
    BehaviorTree* tree = Tree(R"({"root": {"type": "Test.Step", "name": "S", "frames": 1}})");
    tree->restartWhenComplete = true;
    int ended = 0;
    tree->onBehaviorEnd.Add([&](BehaviorTree&, TaskStatus) { ++ended; });
    Step(6);
    // With frames 1 a run takes two ticks, one Running and one Success, so six steps hold three
    // runs.
    EXPECT_EQ(ended, 3);
    // The third run ended in the last frame, yet the tree still counts as running because it is
    // due to start again.
    EXPECT_TRUE(tree->IsRunning());
}

struct DecoratorCase {
    const char* name;
    // A piece of JSON without braces. It must not be empty, since it is placed after a comma.
    const char* child;  // the decorated Test.Step's settings
    const char* decorator;
    // One status per frame; the length also sets how many frames the test steps.
    std::vector<std::string> statuses;
};

class Decorators : public BehaviorTreeTest, public ::testing::WithParamInterface<DecoratorCase> {};

TEST_P(Decorators, GiveTheRightStatusesOverFrames) {
    const DecoratorCase& c = GetParam();
    // The pieces join into, for example, {"root": {"type": "Inverter", "children": [{"type":
    // "Test.Step", "name": "X", "frames": 1}]}}.
    BehaviorTree* tree = Tree(std::string(R"({"root": {)") + c.decorator +
                              R"(, "children": [{"type": "Test.Step", "name": "X", )" + c.child + "}]}}");
    EXPECT_EQ(Frames(*tree, static_cast<int>(c.statuses.size())), c.statuses);
}

// The repeating decorators run their child once per frame, so a child that fails at once still
// takes the Repeater with count 3 three frames, and those failures do not end it unless
// endOnFailure is set. The lambda takes the test's name from the case, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decorators,
    ::testing::Values(
        DecoratorCase{
            "InverterFlipsSuccess", R"("frames": 1)", R"("type": "Inverter")", {"Running", "Failure"}},
        DecoratorCase{"InverterFlipsFailure", R"("succeed": false)", R"("type": "Inverter")", {"Success"}},
        DecoratorCase{"ReturnSuccess", R"("succeed": false)", R"("type": "ReturnSuccess")", {"Success"}},
        DecoratorCase{"RepeaterCounts",
                      R"("succeed": false)",
                      R"("type": "Repeater", "count": 3)",
                      {"Running", "Running", "Success"}},
        DecoratorCase{"RepeaterEndsOnFailure",
                      R"("succeed": false)",
                      R"("type": "Repeater", "repeatForever": true, "endOnFailure": true)",
                      {"Failure"}},
        DecoratorCase{"UntilSuccessKeepsFailing",
                      R"("succeed": false)",
                      R"("type": "UntilSuccess")",
                      {"Running", "Running", "Running"}},
        DecoratorCase{"UntilFailureEnds", R"("succeed": false)", R"("type": "UntilFailure")", {"Failure"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BehaviorTreeTest, ParallelFailsAtTheFirstFailureAndEndsTheOthers) {
    BehaviorTree* tree = Tree(R"({"root": {"type": "Parallel", "children": [
        {"type": "Test.Step", "name": "Long", "frames": 10},
        {"type": "Test.Step", "name": "Short", "frames": 1, "succeed": false}]}})");
    // Short fails on its second update while Long still has frames left, so Long's end call can
    // only come from the parallel stopping it.
    EXPECT_EQ(Frames(*tree, 2), (Strings{"Running", "Failure"}));
    EXPECT_EQ(Trace().back(), "Long.end");
}

TEST_F(BehaviorTreeTest, TasksAreFoundByTypeAndTheirEventsHeard) {
    BehaviorTree* tree = Tree(R"({"root": {"type": "Sequence", "children": [
        {"type": "Test.Step", "name": "One", "frames": 1},
        {"type": "Test.Flag", "value": true},
        {"type": "Test.Step", "name": "Two", "frames": 1}]}})");
    // The tasks exist as soon as the load returns, so listeners added before the first step hear
    // every tick.
    const std::vector<Act*> steps = tree->FindTasks<Act>();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NE(tree->FindTask<Flag>(), nullptr);
    std::vector<std::string> heard;
    for (Act* s : steps) s->ticked.Add([&](const std::string& who) { heard.push_back(who); });
    Step(4);
    // Each task ticks twice. One finishes in frame 2, where Two also has its first tick; Two
    // finishes in frame 3, and the fourth step adds nothing.
    EXPECT_EQ(heard, (Strings{"One", "One", "Two", "Two"}));
}

struct BadTree {
    const char* name;
    const char* json;
    // Text that must occur somewhere in the logged line.
    const char* says;
};

class MalformedTree : public BehaviorTreeTest, public ::testing::WithParamInterface<BadTree> {};

TEST_P(MalformedTree, IsReportedWithItsPathAndDoesNotStart) {
    // Built by hand because Tree expects the load to succeed.
    auto* tree = Make("Monster")->AddComponent<BehaviorTree>();
    EXPECT_FALSE(tree->LoadText(GetParam().json, "Trees/Broken"));
    // Stops the test here if there is no line, since the checks below index the first entry. It
    // also demands a single line per broken tree.
    ASSERT_EQ(logs_.size(), 1u);
    // rfind from position 0 can match only at the start, so this checks that the line begins with
    // the asset's path.
    EXPECT_EQ(logs_[0].rfind("Trees/Broken: ", 0), 0u) << logs_[0];
    EXPECT_NE(logs_[0].find("; the tree will not start"), std::string::npos) << logs_[0];
    EXPECT_NE(logs_[0].find(GetParam().says), std::string::npos) << logs_[0];
    EXPECT_FALSE(tree->HasTree());
    // Even an explicit start must leave a component without a tree idle.
    tree->EnableBehavior();
    Step(2);
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_TRUE(Trace().empty()) << "no task of a refused tree ran";
}

// Expected texts give the path from the top of the JSON to the fault, with children counted from
// 0: root.children[1] is the second child. Some cases check the path alone and leave the wording
// free.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTree,
    ::testing::Values(
        BadTree{"NotJson", "{root", "not valid JSON"},
        BadTree{
            "UnknownTaskType",
            R"({"root": {"type": "Sequence", "children": [{"type": "Test.Step", "name": "A"}, {"type": "Attak"}]}})",
            "root.children[1]: unknown task type \"Attak\""},
        BadTree{"NotATaskType", R"({"root": {"type": "BehaviorTree"}})",
                "root: \"BehaviorTree\" is not a task type"},
        BadTree{"UnknownVariable",
                R"({"variables": [{"name": "Alarm", "type": "Bool"}],
                    "root": {"type": "Sequence", "children": [{"type": "Test.Flag", "value": {"var": "Alrm"}}]}})",
                "root.children[0].value: unknown variable \"Alrm\""},
        BadTree{
            "VariableOfAnotherType",
            R"({"variables": [{"name": "Alarm", "type": "Float"}], "root": {"type": "Test.Flag", "value": {"var": "Alarm"}}})",
            "root.value: variable \"Alarm\" is Float, the field takes Bool"},
        BadTree{"UnknownVariableType",
                R"({"variables": [{"name": "T", "type": "Tem"}], "root": {"type": "Test.Flag"}})",
                "variables[0].type: unknown variable type \"Tem\""},
        BadTree{"WrongFieldValue", R"({"root": {"type": "Test.Step", "frames": "many"}})", "root.frames"},
        BadTree{
            "DecoratorWithTwoChildren",
            R"({"root": {"type": "Inverter", "children": [{"type": "Test.Step"}, {"type": "Test.Step"}]}})",
            "root: a Inverter takes 1 child, it has 2"},
        BadTree{"EmptyComposite", R"({"root": {"type": "Selector", "children": []}})",
                "takes at least 1 child, it has 0"},
        BadTree{"LeafWithChildren", R"({"root": {"type": "Test.Step", "children": [{"type": "Test.Step"}]}})",
                "root.children: a Test.Step takes no children"},
        BadTree{
            "BadAbort",
            R"({"root": {"type": "Selector", "abort": "Sometimes", "children": [{"type": "Test.Step"}]}})",
            "root.abort"},
        BadTree{"NoRoot", R"({"variables": []})", "root: missing"},
        BadTree{"WrongVersion", R"({"version": 2, "root": {"type": "Test.Step"}})",
                "version: only version 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(BehaviorTreeTest, AKeyThatNamesNoFieldWarnsWithItsPathAndTheTreeRuns) {
    auto* tree = Make("Monster")->AddComponent<BehaviorTree>();
    ASSERT_TRUE(tree->LoadText(
        R"({"root": {"type": "Sequence", "children": [{"type": "Test.Step", "name": "A", "frame": 3}]},
                                   "varaibles": []})",
        "Trees/Typo"));
    // The comparison is exact and ordered: the warning about the asset's own key comes before the
    // one about the task, although root stands first in the text. The misspelled frame leaves
    // frames at its default 0.
    EXPECT_EQ(logs_, (std::vector<std::string>{
                         "Trees/Typo: varaibles: BehaviorTree.Asset has no field 'varaibles'",
                         "Trees/Typo: root.children[0].frame: Test.Step has no field 'frame'"}));
    tree->EnableBehavior();
    Step();
    EXPECT_FALSE(Trace().empty()) << "the tree ran";
}
