/*
 * Steps animators through small controllers written as JSON and checks the state, parameters,
 * transform or sprite that results. The reflection blocks register the test types under the names
 * the JSON uses, so clips can call their methods and write their fields. Event receivers and state
 * behaviours append to one shared list, which lets a test compare the order of both kinds of call.
 * The fixture empties that list and sets the frame to 0.125 s, so a count of steps stands for an
 * exact time. The last tests load controllers from a temporary content folder instead, to check
 * error messages and clip overrides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace {

// Shared by EventReceiver and Recorder, so one comparison can check events and state callbacks
// against each other. It outlives a test, which is why SetUp has to empty it.
std::vector<std::string> calls;

// Receives animation events by name.
struct EventReceiver : Behaviour {
    // The methods cover an event without an argument and ones with a text, a float, an int and an
    // object. An event with "function": "Fire" and "int": 3 ends up as "Fire:3".
    void Footstep() { calls.push_back("Footstep"); }
    void PlaySound(std::string group) { calls.push_back("PlaySound:" + group); }
    void SetVolume(float v) { calls.push_back("SetVolume:" + std::to_string(v)); }
    void Fire(int n) { calls.push_back("Fire:" + std::to_string(n)); }
    // An event that gives no object arrives here as null and is recorded as "none".
    void Hold(Object* o) { calls.push_back(std::string("Hold:") + (o ? "object" : "none")); }
};

// Puts its label in front of each entry, so the copies on Idle and Attack in kHero can be told
// apart. The label comes from the "fields" block of the JSON through reflection.
struct Recorder : StateBehaviour {
    std::string label;
    void OnStateEnter(Animator&, const AnimStateInfo&, int) override { calls.push_back(label + " enter"); }
    void OnStateUpdate(Animator&, const AnimStateInfo& s, int) override {
        // Whole percent, rounded by adding a half before the cast cuts it: 0.125 of a loop gives
        // 12.5 + 0.5, so 13.
        calls.push_back(label + " update " + std::to_string(static_cast<int>(s.normalizedTime * 100 + 0.5f)));
    }
    void OnStateExit(Animator&, const AnimStateInfo&, int) override { calls.push_back(label + " exit"); }
};

// Members that clip curves write, one of each kind a curve can drive.
struct Dial : Behaviour {
    float Level = 0.0f;
    bool On = false;
    int Count = 0;
};

// Starts another state from inside the animator's step.
struct Switcher : StateBehaviour {
    std::string to;
    void OnStateUpdate(Animator& animator, const AnimStateInfo&, int) override { animator.Play(to); }
};

}  // namespace

// Controller texts find the type by this string and fill its member by the field name, so renaming
// either one breaks the JSON that uses it.
GRAVIK_REFLECT(Switcher, "Test.Switcher") {
    type.Base<engine::StateBehaviour>().Field("to", &Switcher::to);
}
// Clip events name their method by these strings, which must match the "function" values in the
// controllers below.
GRAVIK_REFLECT(EventReceiver, "Test.EventReceiver") {
    type.Base<engine::Behaviour>()
        .Method("Footstep", &EventReceiver::Footstep)
        .Method("PlaySound", &EventReceiver::PlaySound)
        .Method("SetVolume", &EventReceiver::SetVolume)
        .Method("Fire", &EventReceiver::Fire)
        .Method("Hold", &EventReceiver::Hold);
}
// Curves address a member as "Test.Dial" plus one of these names. "Missing" is not among them,
// which gives the curve test a curve with nothing to write.
GRAVIK_REFLECT(Dial, "Test.Dial") {
    type.Base<engine::Behaviour>()
        .Field("Level", &Dial::Level)
        .Field("On", &Dial::On)
        .Field("Count", &Dial::Count);
}
GRAVIK_REFLECT(Recorder, "Test.Recorder") {
    type.Base<engine::StateBehaviour>().Field("label", &Recorder::label);
}

namespace {

// A hero-like machine: Idle (1 s loop) -> Attack on a trigger, Attack (0.5 s, once) back to Idle
// at its end, Walk while "Moving", Hurt from any state.
const char* kHero = R"({
  "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Moving", "type": "bool"},
                 {"name": "Hurt", "type": "trigger"}, {"name": "FacingX", "type": "int"},
                 {"name": "Speed", "type": "float", "default": 1}],
  "clips": {
    "Idle": {"length": 1, "events": [{"time": 0.5, "function": "Footstep"}]},
    "Attack": {"length": 0.5, "loop": false,
               "events": [{"time": 0.25, "function": "Fire", "int": 3},
                          {"time": 0.3, "function": "PlaySound", "text": "Swing"}]},
    "Walk": {"length": 1, "curves": [{"component": "Transform", "member": "localPosition.x",
                                       "keys": [[0, 0], [1, 2]]}]}
  },
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "Idle", "clip": "Idle", "behaviours": [{"type": "Test.Recorder", "fields": {"label": "idle"}}]},
      {"name": "Attack", "clip": "Attack", "tag": "Busy",
       "behaviours": [{"type": "Test.Recorder", "fields": {"label": "attack"}}]},
      {"name": "Walk", "clip": "Walk", "speedParameter": "Speed"},
      {"name": "Hurt", "clip": "Attack"}
    ],
    "transitions": [
      {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
      {"from": "Attack", "to": "Idle", "exitTime": 1},
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Moving"}]},
      {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Moving", "mode": "ifNot"}], "duration": 0.5},
      {"from": "any", "to": "Hurt", "conditions": [{"parameter": "Hurt"}]}
    ]
  }]
})";

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        // 0.125 is exact in binary, so steps add up without rounding: four of them make exactly
        // 0.5 s, where the Footstep event and the end of Attack lie.
        SetFrameDelta(0.125f);
    }
    void TearDown() override {
        // Controllers made by Controller() belong to the test, unlike those that Resources loads,
        // so the fixture has to destroy them.
        for (AnimController* c : controllers_) Object::Destroy(c);
        EngineTest::TearDown();
    }
    // Text that is not valid JSON makes the parse throw and fails the test there, before an
    // animator is involved.
    AnimController* Controller(const char* json, const char* source = "test") {
        auto* c = AnimController::Create(nlohmann::json::parse(json), source);
        controllers_.push_back(c);
        return c;
    }
    // The receiver sits on the animator's own object, where clip events look for their method. The
    // controller is bound at once, so a test can read or change the state before its first Step.
    Animator* MakeAnimator(AnimController* c, std::string name = "hero") {
        SceneObject* o = Make(std::move(name));
        o->AddComponent<EventReceiver>();
        auto* a = o->AddComponent<Animator>();
        a->SetController(c);
        return a;
    }
    // Looks at layer 0 only. During a transition with a duration this still names the source
    // state, since the target becomes current when the transition ends.
    static bool In(const Animator& a, const char* state) { return a.GetCurrentStateInfo(0).IsName(state); }
    std::vector<AnimController*> controllers_;
};

}  // namespace

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
    Animator* a = MakeAnimator(Controller(kHero));
    Step();
    // Idle has a transition that tests this trigger, so the next step both moves to Attack and
    // uses the trigger up.
    a->SetTrigger("Attack");
    Step();
    EXPECT_TRUE(In(*a, "Attack"));
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsTag("Busy"));
    // Back in Idle after the attack's end (exit time 1): the used trigger must not fire again.
    Step(5);
    EXPECT_TRUE(In(*a, "Idle"));
    Step(3);
    EXPECT_TRUE(In(*a, "Idle"));
    // A trigger set where no transition tests it waits until one does, or until reset.
    a->Play("Walk");
    a->SetTrigger("Attack");
    // Moving has to be true here: Walk leaves for Idle when it is false, and the waiting Attack
    // trigger would then fire from Idle.
    a->SetBool("Moving", true);
    Step(2);
    EXPECT_TRUE(In(*a, "Walk"));
    // Without the reset the trigger would still be waiting on arrival in Idle and would start an
    // attack, which the last two checks would catch.
    a->ResetTrigger("Attack");
    a->SetBool("Moving", false);
    Step(6);  // the 0.5 s transition back to Idle
    EXPECT_TRUE(In(*a, "Idle"));
    Step(2);
    EXPECT_TRUE(In(*a, "Idle"));
}

TEST_F(AnimatorTest, ExitTimeAndConditionsGateTransitions) {
    Animator* a = MakeAnimator(Controller(kHero));
    a->Play("Attack");
    Step(3);  // 0.375 of 0.5 s: before its exit time
    EXPECT_TRUE(In(*a, "Attack"));
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.75f, 1e-5f);
    // The fourth step reaches 0.5 s, a normalized time of 1. This transition has no duration, so
    // Idle is current at once.
    Step();
    EXPECT_TRUE(In(*a, "Idle"));

    a->SetBool("Moving", true);
    Step();
    EXPECT_TRUE(In(*a, "Walk"));
    a->SetFloat("Speed", 2.0f);  // a speed parameter doubles the state's pace
    // Two steps are 0.25 s of game time, and the speed of 2 turns them into 0.5 s of clip.
    Step(2);
    EXPECT_NEAR(a->transform().localPosition().x, 1.0f, 1e-4f);  // 0.5 s of the 0..2 per second curve
    a->SetBool("Moving", false);
    // The way back lasts 0.5 s, so this step only starts it and the four steps further down finish
    // it.
    Step();
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(In(*a, "Walk"));  // the source stays current until the transition ends
    EXPECT_TRUE(a->GetNextStateInfo(0).IsName("Idle"));
    Step(4);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(*a, "Idle"));

    a->SetTrigger("Hurt");  // any state
    Step();
    EXPECT_TRUE(In(*a, "Hurt"));
}

// A step tests the transitions again only when the state, a parameter they test or a due exit
// time could let one fire; each way of changing those must still be seen.
TEST_F(AnimatorTest, TransitionsSeeEveryChangeOfWhatTheyTest) {
    Animator* a = MakeAnimator(Controller(R"({
      "parameters": [{"name": "Go", "type": "bool"}, {"name": "Shot", "type": "trigger"},
                     {"name": "Level", "type": "float"}, {"name": "Unread", "type": "int"}],
      "clips": {"Loop": {"length": 1}},
      "layers": [
        {"name": "Base Layer", "states": [{"name": "Idle", "clip": "Loop"}, {"name": "Gated", "clip": "Loop"},
                                          {"name": "Fired", "clip": "Loop"}, {"name": "High", "clip": "Loop"}],
         "transitions": [
           {"from": "Idle", "to": "Gated", "exitTime": 0.5, "conditions": [{"parameter": "Go"}]},
           {"from": "Gated", "to": "Fired", "conditions": [{"parameter": "Shot"}]},
           {"from": "Fired", "to": "High", "conditions": [{"parameter": "Level", "mode": "greater", "threshold": 2}]},
           {"from": "High", "to": "Idle", "conditions": [{"parameter": "Go", "mode": "ifNot"}], "duration": 0.25}]},
        {"name": "Second", "states": [{"name": "Armed", "clip": "Loop"}, {"name": "Spent", "clip": "Loop"}],
         "transitions": [{"from": "Armed", "to": "Spent", "conditions": [{"parameter": "Go"}]}]}]
    })"));
    // Layer 1 has states of its own but shares the parameters, so Go can move it while layer 0 is
    // still waiting for an exit time.
    auto second = [&] { return a->GetCurrentStateInfo(1).IsName("Spent") ? "Spent" : "Armed"; };
    a->SetTrigger("Shot");  // waits for a state whose transitions test it
    Step();                 // 0.125 s
    EXPECT_STREQ(second(), "Armed");
    a->SetBool("Go", true);  // tested by both layers
    // No transition tests this parameter, so setting it must not make one fire.
    a->SetInteger("Unread", 7);
    Step(2);  // 0.375 s: the condition holds, the exit time has not come
    EXPECT_TRUE(In(*a, "Idle"));
    EXPECT_STREQ(second(), "Spent");
    Step();  // 0.5 s: the exit time alone lets it fire
    EXPECT_TRUE(In(*a, "Gated"));
    Step();  // the trigger set before the state was reached fires in it
    EXPECT_TRUE(In(*a, "Fired"));
    // The "greater" mode is strict: a level equal to the threshold of 2 leaves the state alone,
    // while 2.5 moves it on.
    a->SetFloat("Level", 2.0f);
    Step(3);
    EXPECT_TRUE(In(*a, "Fired"));
    a->SetFloat("Level", 2.5f);
    Step();
    EXPECT_TRUE(In(*a, "High"));
    a->SetBool("Go", false);  // a 0.25 s transition: the source stays current until it ends
    Step();
    EXPECT_TRUE(a->IsInTransition(0));
    // The condition that started the transition no longer holds, but a transition under way is not
    // called off.
    a->SetBool("Go", true);  // already on its way
    Step(2);
    EXPECT_TRUE(In(*a, "Idle"));
    // Had Idle started from zero on arrival, three steps would bring it only to 0.375 s, short of
    // its exit time at 0.5.
    Step(3);  // the state reached carries on from 0.25 s and waits for its own exit time
    EXPECT_TRUE(In(*a, "Gated"));
    // A played state and a new binding test again from their start, with no parameter changed.
    a->Play("Fired");
    // Level is still 2.5 from before, so Fired moves on in its first step although Play is all
    // that happened.
    Step();
    EXPECT_TRUE(In(*a, "High"));
    // Binding the same controller again restarts the machine at its first state, and that shows
    // before any step.
    a->SetController(a->runtimeController());
    EXPECT_TRUE(In(*a, "Idle"));
    a->SetBool("Go", true);
    // Four steps take Idle from its start to 0.5 s. Go is true from the first of them, so it is
    // the exit time that holds the transition back.
    Step(4);
    EXPECT_TRUE(In(*a, "Gated"));
}

// Curves bind their child, component and member the first time their clip shows, and look again
// only once what they found is gone.
TEST_F(AnimatorTest, CurvesWriteEachKindOfMemberAndFindReplacedTargets) {
    Animator* a = MakeAnimator(Controller(R"({
      "clips": {"Swing": {"length": 1, "curves": [
        {"path": "Blade", "component": "Test.Dial", "member": "Level", "keys": [[0, 0], [1, 4]]},
        {"path": "Blade", "component": "Test.Dial", "member": "On", "keys": [[0, 0], [0.5, 1]]},
        {"path": "Blade", "component": "Test.Dial", "member": "Count", "keys": [[0, 0], [1, 8]]},
        {"path": "Blade", "component": "Transform", "member": "localScale.y", "keys": [[0, 1], [1, 3]]},
        {"path": "Blade", "component": "Test.Dial", "member": "Missing", "keys": [[0, 1]]},
        {"path": "Blade", "component": "Transform", "member": "localSize.x", "keys": [[0, 1]]}]}},
      "layers": [{"name": "Base Layer", "states": [{"name": "Swing", "clip": "Swing"}]}]})"));
    Step(2);  // no child yet: nothing to write, nothing kept
    // The child arrives when the clip already stands at 0.25 s, so the curves have to find it late
    // and write the value for the current time.
    SceneObject* blade = Make("Blade", &a->transform());
    Dial* dial = blade->AddComponent<Dial>();
    Step(2);  // 0.5 s
    // Halfway through the clip the straight lines between keys give 2 on the way from 0 to 4, 4 on
    // the way from 0 to 8, and a scale of 2 between 1 and 3. On has just reached its key of 1. The
    // curves for "Missing" and "localSize.x" find no member and do not hinder the others.
    EXPECT_FLOAT_EQ(dial->Level, 2.0f);
    EXPECT_TRUE(dial->On);
    EXPECT_EQ(dial->Count, 4);
    EXPECT_FLOAT_EQ(blade->transform().localScale().y, 2.0f);

    // Only the component is replaced here and the child stays. The part after it replaces the
    // child as well, so both levels of the lookup get their own check.
    Object::DestroyImmediate(dial);
    Make("Spare")->AddComponent<Dial>();  // likely to take the freed component's memory
    Dial* second = blade->AddComponent<Dial>();
    Step();  // 0.625 s
    // At 0.625 s Level is 4 * 0.625 = 2.5 and Count is 8 * 0.625 = 5.
    EXPECT_FLOAT_EQ(second->Level, 2.5f) << "the curve kept writing to the destroyed component";
    EXPECT_EQ(second->Count, 5);

    Object::DestroyImmediate(blade);
    SceneObject* again = Make("Blade", &a->transform());
    Dial* third = again->AddComponent<Dial>();
    Step();  // 0.75 s
    // At 0.75 s Level is 4 * 0.75 = 3, and the scale is 1 + 2 * 0.75 = 2.5.
    EXPECT_FLOAT_EQ(third->Level, 3.0f) << "the curve kept the destroyed child";
    EXPECT_FLOAT_EQ(again->transform().localScale().y, 2.5f);
}

TEST_F(AnimatorTest, EventsCallTheNamedMethodAtTheirTimeEvenWhenAFrameJumpsPastThem) {
    Animator* a = MakeAnimator(Controller(kHero));
    Step(3);
    // No event is due by 0.375 s, so if the list holds something, its last entry must be one of
    // the idle recorder's.
    EXPECT_TRUE(calls.empty() || calls.back().rfind("idle", 0) == 0);
    calls.clear();
    Step();  // 0.5 s
    EXPECT_EQ(calls, (std::vector<std::string>{"Footstep", "idle update 50"}));
    calls.clear();
    // Runs from 0.5 s to 2.75 s and so passes the event at 1.5 s and 2.5 s. The one at 0.5 s fired
    // in the step that reached it and must not fire a second time.
    a->Update(2.25f);  // over two whole loops of Idle: a footstep in each
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Footstep"), 2);
    a->Play("Attack");
    // Cleared after Play, so that entries made by the switch itself do not stand in front of the
    // two events.
    calls.clear();
    a->Update(1.0f);  // one step past both events and the end of the clip
    const std::vector<std::string> expected = {"Fire:3", "PlaySound:Swing"};
    // Asserted rather than expected, because the range taken below would run past the end of a
    // shorter list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2), expected);
}

TEST_F(AnimatorTest, EventArgumentsOfEachKind) {
    // The clip is written inside the state instead of being named from a "clips" block. No
    // recorder is attached, so the list holds events only.
    AnimController* c = Controller(R"({"layers": [{"states": [{"name": "S", "clip": {"length": 1, "events": [
        {"time": 0.1, "function": "SetVolume", "float": 0.5}, {"time": 0.2, "function": "Fire", "int": 2},
        {"time": 0.3, "function": "Hold"}, {"time": 0.4, "function": "Nobody"}]}}]}]})");
    MakeAnimator(c);
    LogCapture log;
    // Four steps reach 0.5 s and pass all four events. The one without a receiver leaves a warning
    // and no entry.
    Step(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetVolume:0.500000", "Fire:2", "Hold:none"}));
    EXPECT_TRUE(log.Contains(LogType::Warning, "'Nobody' has no receiver"));
}

TEST_F(AnimatorTest, StateBehavioursSeeEnterUpdateAndExit) {
    Animator* a = MakeAnimator(Controller(kHero));
    Step();
    a->SetTrigger("Attack");
    Step();
    Step(4);
    // A step of 0.125 s is an eighth of Idle but a quarter of Attack, hence 13 and 25 for the one
    // and 25 to 100 for the other. In the step where the trigger fires, Idle is still updated
    // before it exits, and Attack begins at 0. An event comes before the update of the step that
    // reaches it: Fire at 0.25 s stands before "attack update 50".
    const std::vector<std::string> expected = {
        "idle enter",        "idle update 13", "idle update 25",   "idle exit",       "attack enter",
        "attack update 25",  "Fire:3",         "attack update 50", "PlaySound:Swing", "attack update 75",
        "attack update 100", "attack exit",    "idle enter"};
    EXPECT_EQ(calls, expected);
    // Idle and Attack carry one recorder each, and both are returned although only Idle is
    // current.
    EXPECT_EQ(a->GetBehaviours<Recorder>().size(), 2u);
}

TEST_F(AnimatorTest, UnscaledModeRunsAtTimeScaleZeroAndManualUpdateSteps) {
    Animator* scaled = MakeAnimator(Controller(kHero), "scaled");
    Animator* unscaled = MakeAnimator(Controller(kHero), "unscaled");
    unscaled->updateMode = AnimUpdateMode::UnscaledTime;
    Time::SetTimeScale(0.0f);
    // Two steps are 0.25 s of real time, a quarter of Idle's loop, while scaled time stands still.
    Step(2);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(scaled->GetCurrentStateInfo(0).normalizedTime, 0.0f);
    EXPECT_NEAR(unscaled->GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    scaled->SetEnabled(false);
    scaled->keepAnimatorStateOnDisable = true;
    // A manual Update moves the animator even while it is disabled. It counts from 0, since the
    // steps before it added no scaled time.
    scaled->Update(0.5f);
    EXPECT_NEAR(scaled->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, PlayStateInfoHashesAndParameters) {
    Animator* a = MakeAnimator(Controller(kHero));
    // The third argument is a normalized time, so 1.0 starts at the clip's end. The info is read
    // before any step, so Play has to take effect at once.
    a->Play("Attack", 0, 1.0f);
    const AnimStateInfo info = a->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Attack"));
    // The state answers to its short name and to the one with the layer's name in front;
    // shortNameHash goes with the short one.
    EXPECT_TRUE(info.IsName("Base Layer.Attack"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Attack"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_EQ(a->layerCount(), 1);
    EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Walk")));
    EXPECT_FALSE(a->HasState(0, Animator::StringToHash("Fly")));
    // The controller has layer 0 only, and asking about a layer beyond it gives false.
    EXPECT_FALSE(a->HasState(1, Animator::StringToHash("Walk")));
    EXPECT_EQ(a->parameterCount(), 5);
    a->SetInteger(Animator::StringToHash("FacingX"), -1);
    EXPECT_EQ(a->GetInteger("FacingX"), -1);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.0f);  // its default
    LogCapture log;
    a->SetBool("Missing", true);
    // The second use of the unknown name must add no warning, and neither may the read that
    // follows.
    a->SetBool("Missing", true);
    EXPECT_FALSE(a->GetBool("Missing"));
    EXPECT_EQ(log.Count(LogType::Warning), 1u);  // once per name
    // Attack was playing and FacingX was -1. Rebinding takes the parameter back to its default and
    // the machine back to its first state.
    a->Rebind();
    EXPECT_EQ(a->GetInteger("FacingX"), 0);
    EXPECT_TRUE(In(*a, "Idle"));
}

TEST_F(AnimatorTest, DisableResetsUnlessKeepingState) {
    for (bool keep : {false, true}) {
        Animator* a = MakeAnimator(Controller(kHero));
        a->keepAnimatorStateOnDisable = keep;
        a->Play("Walk");
        a->SetBool("Moving", true);
        // No step runs after Play, so a change can only come from switching off and on. A reset
        // shows as Idle being current and Moving being false again.
        a->SetEnabled(false);
        a->SetEnabled(true);
        EXPECT_EQ(In(*a, "Walk"), keep) << keep;
        EXPECT_EQ(a->GetBool("Moving"), keep) << keep;
    }
}

// A parameter set on an object that has never been on (a new tower taking its upgrades) holds once
// the animator wakes.
TEST_F(AnimatorTest, AParameterSetBeforeTheFirstWakeIsKept) {
    SceneObject* o = Make("tower");
    // Switched off before the animator is added, so the component has not woken when the parameter
    // is set.
    o->SetActive(false);
    auto* a = o->AddComponent<Animator>();
    a->controller = Controller(kHero);
    // The read must already give the controller's default of 1 here, which makes the product 1.25.
    // Waking must not put the default back over it.
    a->SetFloat("Speed", a->GetFloat("Speed") * 1.25f);
    o->SetActive(true);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.25f);
}

// A state behaviour that switches the state during the step: the step ends showing the new
// state's clip, not the one it began with.
TEST_F(AnimatorTest, AStateStartedInsideTheStepIsTheOneShown) {
    Animator* a = MakeAnimator(Controller(R"({
      "clips": {
        "Idle": {"length": 1, "curves": [{"component": "Transform", "member": "localPosition.y",
                                           "keys": [[0, 5], [1, 5]]}]},
        "Walk": {"length": 1, "curves": [{"component": "Transform", "member": "localPosition.x",
                                           "keys": [[0, 0], [1, 2]]}]}},
      "layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "clip": "Idle", "behaviours": [{"type": "Test.Switcher", "fields": {"to": "Walk"}}]},
        {"name": "Walk", "clip": "Walk"}]}]})"));
    // Idle's curve is 5 at both of its keys, so applying that clip even once would show in y,
    // which starts at 0.
    Step();
    EXPECT_TRUE(In(*a, "Walk"));
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 0.0f) << "the idle clip was applied after the switch";
}

TEST_F(AnimatorTest, SpriteFramesFollowTheClock) {
    Texture2D* texture = new Texture2D(4, 1);
    std::vector<Sprite*> sprites;
    // Four sprites of one pixel each, side by side, so a frame can be recognised by its pointer.
    for (int i = 0; i < 4; ++i) sprites.push_back(Sprite::Create(texture, Rect(float(i), 0, 1, 1)));
    auto clip = std::make_unique<AnimClip>();
    // Four frames at 4 per second fill the length of 1 s, so each shows for 0.25 s.
    clip->frameRate = 4.0f;
    clip->length = 1.0f;
    for (Sprite* s : sprites) clip->frames.emplace_back(s);
    SceneObject* o = Make("flag");
    auto* renderer = o->AddComponent<SpriteRenderer>();
    auto* player = o->AddComponent<ClipPlayer>();
    // The name has to be set before the move, which leaves the local pointer null. Play finds the
    // clip by this name.
    clip->SetName("Wave");
    player->AddClip(std::move(clip));
    ASSERT_TRUE(player->Play("Wave"));
    EXPECT_EQ(renderer->sprite.get(), sprites[0]);
    // One step is now one frame: the first shows sprite 1, the third sprite 3, and the fourth
    // reaches 1 s and wraps to sprite 0.
    SetFrameDelta(0.25f);
    Step();
    EXPECT_EQ(renderer->sprite.get(), sprites[1]);
    Step(2);
    EXPECT_EQ(renderer->sprite.get(), sprites[3]);
    Step();
    EXPECT_EQ(renderer->sprite.get(), sprites[0]);  // looped
    EXPECT_TRUE(player->IsPlaying("Wave"));
    // Stopping leaves the last sprite in place. Had the clock gone on, the next step would show
    // sprites[1].
    player->Stop();
    Step();
    EXPECT_EQ(renderer->sprite.get(), sprites[0]);
    EXPECT_FALSE(player->isPlaying());
    // The test made the sprites and their texture itself, so it destroys them itself, the sprites
    // before the texture they are cut from.
    for (Sprite* s : sprites) Object::Destroy(s);
    Object::Destroy(texture);
}

// Gives the animators controllers that Resources loads from files. The folder's name contains the
// test's name, so these tests do not read each other's files.
class AnimatorContentTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        root_ = std::filesystem::temp_directory_path() /
                ("gravik-anim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Resources" / "Animators");
        Content::SetRoot(root_);
    }
    void TearDown() override {
        // The order matters: the base fixture clears up first, then the loaded controllers are
        // unloaded, then the content root is put back, and only then is the folder removed.
        AnimatorTest::TearDown();
        Resources::UnloadAll();
        Content::Reset();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // Load reads it. It creates no folders, and SetUp makes only Animators under Resources.
        std::ofstream(root_ / "Resources" / path) << text;
    }
    std::filesystem::path root_;
};

TEST_F(AnimatorContentTest, MalformedControllerIsReportedWithPathAndFieldAndTheAnimatorStaysIdle) {
    struct Row {
        const char* json;
        const char* field;
    };
    const Row rows[] = {
        {R"({"$type": "AnimController", "layers": []})", "layers: a controller needs at least one layer"},
        {R"({"$type": "AnimController", "layers": [{"states": [{"name": "A", "speed": "fast"}]}]})",
         "layers[0].states[0].speed: expected a number, found a text"},
        {R"({"$type": "AnimController", "parameters": [{"name": "P", "type": "bool"}],
            "layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
         "layers[0].transitions[0].to: no state 'B'"},
        {R"({"$type": "AnimController", "parameters": [{"name": "P", "type": "float"}],
            "layers": [{"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A",
             "conditions": [{"parameter": "P", "mode": "if"}]}]}]})",
         "layers[0].transitions[0].conditions[0].mode: 'if' does not apply"},
        {R"({"$type": "AnimController", "layers": [{"states": [{"name": "A",
            "behaviours": [{"type": "Nope"}]}]}]})",
         "layers[0].states[0].behaviours[0].type: 'Nope' is not a state behaviour type"},
    };
    int n = 0;
    for (const Row& row : rows) {
        // A new name for each row, so that Resources cannot answer with the controller of the row
        // before.
        const std::string name = "Animators/Broken" + std::to_string(n++);
        Write(name + ".json", row.json);
        LogCapture log;
        auto* c = Resources::Load<AnimController>(name);
        // A faulty file still gives an object. The fault shows in the log and in the animator,
        // which stays uninitialized with no layers.
        ASSERT_NE(c, nullptr) << row.field;
        Animator* a = MakeAnimator(c);
        const std::string expected = "Resources/" + name + ".json: " + row.field;
        // Still one error after MakeAnimator: handing the broken controller to an animator does
        // not report it again.
        EXPECT_EQ(log.Count(LogType::Error), 1u) << row.field;
        EXPECT_TRUE(log.Contains(LogType::Error, expected))
            << (log.Messages().empty() ? "" : log.Messages()[0]);
        EXPECT_FALSE(a->isInitialized());
        EXPECT_EQ(a->layerCount(), 0);
        // An animator without a usable controller takes these calls and starts nothing, even
        // though most rows do define a state "A".
        a->SetTrigger("Anything");
        a->Play("A");
        Step();
        EXPECT_FALSE(a->GetCurrentStateInfo(0).IsName("A"));
    }
}

TEST_F(AnimatorContentTest, OverrideControllerSwapsAClipSlot) {
    Write("Animators/Base.json", R"({"$type": "AnimController",
        "clips": {"Idle": {"length": 1}, "Attack": {"length": 0.5, "loop": false}},
        "layers": [{"states": [{"name": "Idle", "clip": "Idle"}, {"name": "Attack", "clip": "Attack"}]}]})");
    Write("Animators/Boss.json", R"({"$type": "AnimOverrides", "controller": "Animators/Base",
        "overrides": {"Attack": {"length": 2, "loop": false}}})");
    auto* boss = Resources::Load<AnimOverrides>("Animators/Boss");
    ASSERT_NE(boss, nullptr);
    Animator* a = MakeAnimator(boss);
    a->Play("Attack");
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).length, 2.0f);
    ASSERT_NE(boss->OverrideFor("Attack"), nullptr);
    // Idle has no override of its own, so the list of boss clips below falls back to the base's 1
    // s for it.
    EXPECT_EQ(boss->OverrideFor("Idle"), nullptr);
    std::vector<float> base, swapped;
    // The base must still give 0.5 s for Attack, which shows that an override does not alter the
    // controller it is laid over.
    for (const AnimClip* clip : boss->base()->Clips()) base.push_back(clip->length);
    for (const AnimClip* clip : boss->Clips()) swapped.push_back(clip->length);
    EXPECT_EQ(base, (std::vector<float>{0.5f, 1.0f}));  // slots of named clips go by name
    EXPECT_EQ(swapped, (std::vector<float>{2.0f, 1.0f}));

    Write("Animators/Bad.json", R"({"$type": "AnimOverrides", "controller": "Animators/Base",
        "overrides": {"Jump": {"length": 1}}})");
    LogCapture log;
    // Jump matches no clip of the base. That spoils the whole file and not just the entry, so the
    // animator gets no layers.
    Animator* b = MakeAnimator(Resources::Load<AnimOverrides>("Animators/Bad"));
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Animators/Bad.json: overrides[Jump]: the base controller has no clip"));
    EXPECT_EQ(b->layerCount(), 0);
}
