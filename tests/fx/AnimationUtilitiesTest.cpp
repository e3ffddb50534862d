/*
 * Tests the animation helpers against a small controller built from JSON and, for the components
 * that play a clip by path, against the Glint effect. The fixture builds the controller anew for
 * each test, and Animated puts it on a fresh object already playing a chosen state. Tests then
 * change parameters, states or activity, advance time with Step or StepSeconds, and read back
 * parameters and the normalized time of layer 0.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/OffsetAnimation.h"
#include "fx/PlayAnimation.h"
#include "fx/PlayRandomAnimation.h"
#include "fx/PreserveAnimatorParameters.h"
#include "fx/SyncShadowAnimation.h"
#include "fx/WaitForAnimationToFinish.h"

using namespace engine;
using namespace Gravik;

namespace {

// "Enter" sets Entered on entry; on leaving both entries are set. "Go" is reset while "Enter"
// runs, so its transition never fires from there; "Left" moves "Next" on to "Last" at once.
const char* kStates = R"({
  "parameters": [{"name": "Entered", "type": "bool"}, {"name": "Left", "type": "bool"},
                 {"name": "Go", "type": "trigger"}, {"name": "Level", "type": "int"},
                 {"name": "Speed", "type": "float", "default": 1}],
  "clips": {"Loop": {"length": 1, "loop": true}, "Once": {"length": 1, "loop": false},
            "Shadow": {"length": 1.5, "loop": true}},
  "layers": [{"name": "Base", "states": [
      {"name": "Enter", "clip": "Loop", "behaviours": [{"type": "SetVariableBehavior", "fields": {
          "Bools": [{"Name": "Entered", "When": "Enter", "Value": true},
                    {"Name": "Left", "When": "Exit", "Value": true}],
          "Ints": [{"Name": "Level", "When": "Exit", "Value": 4}],
          "Triggers": ["Go"]}}]},
      {"name": "Next", "clip": "Loop"},
      {"name": "Last", "clip": "Loop"},
      {"name": "Finite", "clip": "Once"},
      {"name": "Shadow", "clip": "Shadow", "speedParameter": "Speed"}],
    "transitions": [
      {"from": "Enter", "to": "Next", "conditions": [{"parameter": "Go"}]},
      {"from": "Next", "to": "Last", "conditions": [{"parameter": "Left"}]}]}]})";

class AnimationUtilitiesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller_ = AnimController::Create(nlohmann::json::parse(kStates), "utilities");
    }
    void TearDown() override {
        Object::Destroy(controller_);
        EngineTest::TearDown();
    }
    // The controller is set first because Play looks its state up there. Each call makes a new
    // object, but all of a test's animators share the one controller.
    Animator* Animated(const char* state) {
        Animator* animator = Make("Animated")->AddComponent<Animator>();
        animator->SetController(controller_);
        animator->Play(state, 0);
        return animator;
    }
    // Position in units of the clip's length, not seconds: 0.3 s into a 0.5 s clip is 0.6.
    static float Phase(const Animator& animator) { return animator.GetCurrentStateInfo(0).normalizedTime; }

    AnimController* controller_ = nullptr;
};

TEST_F(AnimationUtilitiesTest, SetVariableBehaviorSetsOnEntryAndEveryEntryOnLeaving) {
    Animator* animator = Animated("Last");
    // Clears the values first, so the checks after the next Play can only see what entering
    // "Enter" sets.
    animator->SetBool("Entered", false);
    animator->SetBool("Left", false);
    animator->SetInteger("Level", 0);
    animator->Play("Enter", 0);
    EXPECT_TRUE(animator->GetBool("Entered"));
    EXPECT_FALSE(animator->GetBool("Left"));
    // "Go" is the sole condition for leaving "Enter", so still being there after half a second
    // shows that the behaviour consumed the trigger.
    animator->SetTrigger("Go");
    StepSeconds(0.5f);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Enter")) << "a listed trigger stayed pending";

    // Cleared again to show that leaving applies the entry marked "Enter" as well, not just those
    // marked "Exit".
    animator->SetBool("Entered", false);
    animator->Play("Next", 0);
    EXPECT_TRUE(animator->GetBool("Entered"));
    EXPECT_TRUE(animator->GetBool("Left"));
    EXPECT_EQ(animator->GetInteger("Level"), 4);
    // The step taken on leaving already followed "Left" out of the state entered.
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Last"));
}

// A wait ends when the clip does, at once on a state that is missing or not playing, and when the
// animator goes.
TEST_F(AnimationUtilitiesTest, WaitForAnimationToFinishEndsWithItsState) {
    struct Case {
        const char* waitOn;
        float seconds;  // until the wait ends
    };
    // "Finite" plays a one-second clip that does not loop. "Missing" names no state at all, while
    // "Next" exists but is not the one playing.
    for (Case c : {Case{"Finite", 1.0f}, Case{"Missing", 0.0f}, Case{"Next", 0.0f}}) {
        Animator* animator = Animated("Finite");
        bool done = false;
        // The coroutine takes its values as parameters, which are copied into its frame. Captures
        // would live in the lambda object, which is gone after this round of the loop while the
        // routine may still be suspended.
        auto wait = [](Animator* a, const char* state, bool* flag) -> Routine {
            co_await WaitForAnimationToFinish(*a, state);
            *flag = true;
        };
        animator->StartRoutine(wait(animator, c.waitOn, &done));
        // No step is taken before this check, so a wait of zero length has to finish inside
        // StartRoutine itself.
        if (c.seconds == 0) {
            EXPECT_TRUE(done) << c.waitOn;
        } else {
            // Looks on both sides of the end: at 0.9 s the wait still holds, and at 1.1 s it is
            // over.
            StepSeconds(c.seconds - 0.1f);
            EXPECT_FALSE(done) << c.waitOn;
            StepSeconds(0.2f);
            EXPECT_TRUE(done) << c.waitOn;
        }
        Object::Destroy(&animator->sceneObject());
        Step();
    }
}

TEST_F(AnimationUtilitiesTest, PreservedParametersComeBackOnceAfterADisable) {
    Animator* animator = Animated("Next");
    auto* preserve = animator->sceneObject().AddComponent<PreserveAnimatorParameters>();
    Step();
    animator->SetBool("Left", true);
    animator->SetInteger("Level", 7);
    animator->SetFloat("Speed", 2.5f);
    animator->SetTrigger("Go");
    preserve->PreserveParameterValues();
    // The controller has five parameters; without the trigger "Go" four remain, including
    // "Entered", which this test never changed.
    EXPECT_EQ(preserve->Preserved().size(), 4u) << "triggers are not kept";

    // Switching the object off and on puts the animator's parameters back to their defaults, and
    // the saved values must then be written over them. Restoring also empties the store.
    animator->sceneObject().SetActive(false);
    animator->sceneObject().SetActive(true);
    EXPECT_TRUE(animator->GetBool("Left"));
    EXPECT_EQ(animator->GetInteger("Level"), 7);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(preserve->Preserved().empty());

    // With the store empty, nothing covers the reset this time, so "Level" falls from 7 to its
    // default of 0.
    animator->sceneObject().SetActive(false);
    animator->sceneObject().SetActive(true);
    EXPECT_EQ(animator->GetInteger("Level"), 0) << "a second enabling went back to the defaults";
}

// Each enabling starts the clip again, whatever the animator was doing.
TEST_F(AnimationUtilitiesTest, PlayRandomAnimationRestartsWhenEnabled) {
    SceneObject* o = Make("Torch");
    // Kept inactive while it is put together, so the clip path is already set when the component
    // is first enabled.
    o->SetActive(false);
    o->AddComponent<SpriteRenderer>();
    auto* player = o->AddComponent<PlayRandomAnimation>();
    player->Animation = "Animations/Effects/Glint";
    o->SetActive(true);
    Animator* animator = player->Animator();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->CurrentClip(0), nullptr);
    EXPECT_FLOAT_EQ(animator->CurrentClip(0)->length, 0.5f);
    // 0.3 s of the 0.5 s clip is a phase of about 0.6, clearly different from the 0 expected after
    // the restart.
    StepSeconds(0.3f);
    EXPECT_GT(Phase(*animator), 0.5f);
    // Only the component is toggled; the object and its animator stay active, so the return to 0
    // comes from the component.
    player->SetEnabled(false);
    player->SetEnabled(true);
    EXPECT_FLOAT_EQ(Phase(*animator), 0.0f);
}

// The shadow's 1.5 s clip is sped up to the body's clip and started at the body's phase.
TEST_F(AnimationUtilitiesTest, ShadowFollowsTheBodysClipAndPhase) {
    SceneObject* body = Make("Body");
    body->SetActive(false);
    body->AddComponent<SpriteRenderer>();
    auto* clip = body->AddComponent<PlayAnimation>();
    clip->Animation = "Animations/Effects/Glint";  // 0.5 s
    auto* offset = body->AddComponent<OffsetAnimation>();
    body->SetActive(true);

    Animator* shadow = Animated("Shadow");
    shadow->sceneObject().AddComponent<SyncShadowAnimation>()->PlayAnimation = clip;
    Step();
    // 1.5 s / 0.5 s = 3: at three times the speed the longer clip takes as long as the body's.
    EXPECT_FLOAT_EQ(shadow->GetFloat("Speed"), 3.0f);
    EXPECT_TRUE(shadow->GetCurrentStateInfo(0).IsName("Shadow"));
    // The body's phase comes from its OffsetAnimation, so the shadow must have taken over that
    // offset instead of starting at 0.
    EXPECT_NEAR(Phase(*shadow), offset->Offset, 1e-4);
}

}  // namespace
