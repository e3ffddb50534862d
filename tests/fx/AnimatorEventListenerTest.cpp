#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "engine/anim/Animator.h"
#include "fx/AnimatorActions.h"
#include "fx/AnimatorEventListener.h"

using namespace engine;
using namespace Gravik;
using namespace Gravik::Veltrane;

namespace {

struct CountAction : IMachineAction {
    int* runs;
    explicit CountAction(int* runs) : runs(runs) {}
    void DoAction() override { ++*runs; }
};

// An animator whose first layer starts in "Loop" (a one-second looping clip); "Other" is another
// state; its parameters are a bool, a float and an int.
class AnimatorEventListenerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller_ = AnimController::Create(nlohmann::json::parse(R"({
            "parameters": [{"name": "B", "type": "bool"}, {"name": "F", "type": "float"},
                           {"name": "I", "type": "int"}],
            "clips": {"LoopClip": {"length": 1, "loop": true}, "OtherClip": {"length": 1, "loop": true}},
            "layers": [{"name": "Base", "states": [{"name": "Loop", "clip": "LoopClip"},
                                                   {"name": "Other", "clip": "OtherClip"}]}]})"),
                                             "listener");
    }
    void TearDown() override {
        Object::Destroy(controller_);
        EngineTest::TearDown();
    }

    // A listener with one event on `state` at `time` (normalized), counting its runs.
    Animator* Listen(const char* state, AnimatorEvent::InvokeMode mode, float time) {
        SceneObject* o = Make("Animated");
        o->SetActive(false);
        Animator* animator = o->AddComponent<Animator>();
        animator->SetController(controller_);
        auto event = std::make_shared<AnimatorEvent>();
        event->States = {{0, state}};
        event->Mode = mode;
        event->UseNormalizedTime = true;
        event->Time = time;
        event->Action = std::make_shared<CountAction>(&runs);
        o->AddComponent<AnimatorEventListener>()->events = {event};
        o->SetActive(true);
        return animator;
    }

    AnimController* controller_ = nullptr;
    int runs = 0;
};

// Halfway through each loop, once a loop; once only with Once.
TEST_F(AnimatorEventListenerTest, RunsOncePerLoopOrOncePerEntry) {
    struct Case {
        AnimatorEvent::InvokeMode mode;
        int runs;
    };
    for (Case c : {Case{AnimatorEvent::InvokeMode::Always, 3}, Case{AnimatorEvent::InvokeMode::Once, 1}}) {
        runs = 0;
        Animator* animator = Listen("Loop", c.mode, 0.5f);
        StepSeconds(0.4f);
        EXPECT_EQ(runs, 0);
        StepSeconds(2.8f);  // past 0.5, 1.5 and 2.5
        EXPECT_EQ(runs, c.runs);
        Object::Destroy(&animator->sceneObject());
        Step();
    }
}

// Left before its time came in the loop, an event still runs once, on the frame its state changes;
// the full path "Base.Loop" names the state as well as its short name.
TEST_F(AnimatorEventListenerTest, RunsOnceWhenItsStateIsLeftEarly) {
    Animator* animator = Listen("Base.Loop", AnimatorEvent::InvokeMode::Always, 0.5f);
    StepSeconds(0.3f);
    EXPECT_EQ(runs, 0);
    animator->Play("Other");
    Step();
    EXPECT_EQ(runs, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(AnimatorEventListenerTest, MachineActionsDriveTheAnimator) {
    SceneObject* o = Make("Animated");
    Animator* animator = o->AddComponent<Animator>();
    animator->SetController(controller_);
    PlayAnimatorState play;
    play.Animator = animator;
    play.StateName = "Other";
    play.NormalizedTime = 0.5f;
    SetAnimatorBool b;
    b.Animator = animator;
    b.Param = "B";
    b.Value = true;
    SetAnimatorFloat f;
    f.Animator = animator;
    f.Param = "F";
    f.Value = 2.5f;
    SetAnimatorInt i;
    i.Animator = animator;
    i.Param = "I";
    i.Value = 7;
    for (IMachineAction* action : std::initializer_list<IMachineAction*>{&play, &b, &f, &i})
        action->DoAction();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Other"));
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4);
    EXPECT_TRUE(animator->GetBool("B"));
    EXPECT_FLOAT_EQ(animator->GetFloat("F"), 2.5f);
    EXPECT_EQ(animator->GetInteger("I"), 7);
    SetAnimatorBool unset;
    unset.DoAction();  // no animator: nothing happens
}

}  // namespace
