/*
 * Steps a World through whole frames and checks the order of its phases, the arithmetic of its
 * clocks, and which behaviours a callback reaches. Hooks and Recorder behaviours write into one
 * shared static log, so a single vector shows how engine phases and behaviour callbacks
 * interleave. Tests clear that log after spawning and before stepping, since waking an object
 * writes entries too. Frame length comes from SetFrameDelta and the time scale from Time, and both
 * must be set before the Step they are meant to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "SceneTest.h"
#include "engine/base/Log.h"
#include "engine/scene/Time.h"

using namespace engine;

using FrameTest = SceneTest;

TEST_F(FrameTest, PhasesRunInTheContractOrder) {
    auto& log = Recorder::Log();
    log.clear();
    const std::vector<std::pair<FramePhase, const char*>> hooks = {
        {FramePhase::Input, "Input"},           {FramePhase::Physics, "Physics"},
        {FramePhase::Simulation, "Simulation"}, {FramePhase::Tweens, "Tweens"},
        {FramePhase::Animators, "Animators"},   {FramePhase::Audio, "Audio"},
        {FramePhase::Render, "Render"},         {FramePhase::EndOfFrame, "EndOfFrame"},
    };
    // Each hook owns its name as a std::string, because it runs long after this loop's variables
    // are gone. The log can be held by reference, being a static that outlives the World.
    for (auto [phase, name] : hooks)
        world().AddHook(phase, name, [&log, name = std::string(name)] { log.push_back(name); });
    Spawn("A", [](Recorder& r) { r.recordFixedAndLate = true; });
    // Spawn has already written A:Awake and A:OnEnable, which are not part of the frame under
    // test.
    log.clear();
    // A frame as long as the fixed step gives exactly one physics step per frame, so FixedUpdate
    // and Physics can appear at most once in each expected list.
    SetFrameDelta(0.02f);
    Step();
    // No frame callback reaches a behaviour before its Start, FixedUpdate included.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Input", "Physics", "A:Start", "A:Update", "Simulation", "Tweens",
                                        "Animators", "A:LateUpdate", "Audio", "Render", "EndOfFrame"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Input", "A:FixedUpdate", "Physics", "A:Update", "Simulation",
                                             "Tweens", "Animators", "A:LateUpdate", "Audio", "Render",
                                             "EndOfFrame"}));

    // A second hook of the same name replaces the first; a removed one is gone.
    world().AddHook(FramePhase::Render, "Render", [&log] { log.push_back("Render2"); });
    // With the Input hook gone, the first entry has to be A:FixedUpdate, which runs ahead of the
    // Physics hooks.
    world().RemoveHook(FramePhase::Input, "Input");
    log.clear();
    Step();
    EXPECT_EQ(log.front(), "A:FixedUpdate");
    EXPECT_NE(std::find(log.begin(), log.end(), "Render2"), log.end());
    EXPECT_FALSE(world().HasHook(FramePhase::Input, "Input"));
}

TEST_F(FrameTest, FixedStepsFollowTheScaledAccumulator) {
    int fixedSteps = 0;
    float deltaInFixed = 0.0f;
    // The hook runs once per fixed step, not once per frame, and inside it deltaTime reads the
    // fixed step instead of the frame's length.
    world().AddHook(FramePhase::Physics, "count", [&] {
        ++fixedSteps;
        deltaInFixed = Time::deltaTime();
    });
    Step(60);  // one second of 1/60 frames holds fifty 0.02 steps
    EXPECT_EQ(fixedSteps, 50);
    EXPECT_FLOAT_EQ(deltaInFixed, 0.02f);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::fixedTime(), 1.0f, 1e-4f);
    EXPECT_EQ(Time::frameCount(), 60);

    // At scale zero 30 frames add 30/60 = 0.5 s to the unscaled and real clocks, taking them to
    // 1.5, while game time stays at 1.0 and no fixed step falls due.
    Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_EQ(fixedSteps, 50);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 1.5f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.5f, 1e-4f);
}

TEST_F(FrameTest, ALongFrameIsCappedAndBadDeltasAreRefused) {
    int fixedSteps = 0;
    world().AddHook(FramePhase::Physics, "count", [&] { ++fixedSteps; });
    Time::SetTimeScale(2.0f);
    // The 5 s frame is cut to 1/3 s before the scale of 2 applies, giving a delta of 2/3 s. That
    // holds 33 whole steps of 0.02 (0.66 s). The unscaled delta still reports the full 5 s.
    SetFrameDelta(5.0f);
    Step();
    EXPECT_NEAR(Time::deltaTime(), 2.0f / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
    EXPECT_EQ(fixedSteps, 33);

    LogCapture log;
    // The scale and the fixed step keep their earlier values, and the negative frame length counts
    // as zero. The three calls together log two errors and one warning.
    Time::SetTimeScale(-1.0f);
    Time::SetFixedDeltaTime(0.0f);
    world().Step(-1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST_F(FrameTest, PauseAndQuitReachEveryActiveBehaviour) {
    struct App : Behaviour {
        std::vector<std::string>* log = nullptr;
        void OnApplicationPause(bool paused) override { log->push_back(paused ? "paused" : "resumed"); }
        void OnApplicationQuit() override { log->push_back("quit"); }
    };
    std::vector<std::string> log;
    Make("A")->AddComponent<App>()->log = &log;
    SceneObject* off = Make("B");
    off->AddComponent<App>()->log = &log;
    // B is switched off before the broadcast, so neither message reaches it and the log holds one
    // entry of each kind, both from A.
    off->SetActive(false);
    world().BroadcastApplicationPause(true);
    EXPECT_FALSE(world().QuitRequested());
    world().Quit();
    EXPECT_EQ(log, (std::vector<std::string>{"paused", "quit"}));
    EXPECT_TRUE(world().QuitRequested());
}

TEST_F(FrameTest, AStepLeftAsItWasIsPassedByWithoutLosingTheOthers) {
    // One behaviour takes only LateUpdate, another only FixedUpdate: the defaults of the steps
    // they leave mark those alone, per object.
    struct LateOnly : Behaviour {
        int* count = nullptr;
        void LateUpdate() override { ++*count; }
    };
    struct FixedOnly : Behaviour {
        int* count = nullptr;
        void FixedUpdate() override { ++*count; }
    };
    int late = 0, fixed = 0;
    Make("L")->AddComponent<LateOnly>()->count = &late;
    Make("F")->AddComponent<FixedOnly>()->count = &fixed;
    SetFrameDelta(0.02f);
    Step(4);
    EXPECT_EQ(late, 4);
    EXPECT_EQ(fixed, 3);  // none before Start, in the first frame

    // Behaviours switched off and on keep their places in the order of enabling while the
    // list still holds the holes they left.
    auto& log = Recorder::Log();
    std::vector<Recorder*> recorders;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
        recorders.push_back(Spawn(name));
    // This frame gets the ten Start calls over with, so the log compared below holds Update
    // entries alone.
    Step();
    recorders[1]->SetEnabled(false);
    recorders[4]->SetEnabled(false);
    Step();
    // Enabling B again puts it behind J instead of back in its old place after A. E stays disabled
    // and has no entry.
    recorders[1]->SetEnabled(true);
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:Update", "C:Update", "D:Update", "F:Update", "G:Update",
                                             "H:Update", "I:Update", "J:Update", "B:Update"}));
}
