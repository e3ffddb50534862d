/*
 * Checks when scheduled callbacks and routines run, and what cancels them. Each test schedules
 * labelled callbacks through RoutineManager, steps the world in quarter-second frames and compares
 * the shared list of calls, where most entries carry the game time at which they ran. The list is
 * emptied in SetUp because it outlives the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"
#include "services/screens/RoutineManager.h"
#include "services/screens/ScreenManager.h"

using namespace engine;
using namespace Gravik;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs a hook once from its first Update, to act in the middle of a frame.
class FrameHook : public Behaviour {
public:
    std::function<void()> onFirstUpdate;
    void Update() override {
        // The hook is taken out of the member before it runs, so later frames find it empty and do
        // nothing.
        if (auto hook = std::exchange(onFirstUpdate, nullptr)) hook();
    }
};

std::vector<std::string> calls;

// The time is read when the callback runs, not when it is made, so "in 1" means it fired at one
// second.
CallAction Record(std::string label) {
    return [label](const CallArgs&) { calls.push_back(Format("{0} {1}", label, Time::time())); };
}

// The label is taken by value, so the coroutine keeps its own copy while it is suspended.
Routine Waiting(std::string label, float seconds) {
    co_await Seconds{seconds};
    calls.push_back(label);
}

class RoutineManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A quarter second is exact in binary, so times add up without rounding and can be
        // compared as text.
        SetFrameDelta(0.25f);
        calls.clear();
    }
};

TEST_F(RoutineManagerTest, FirstCallMakesTheManagerInTheActiveScene) {
    EXPECT_FALSE(RoutineManager::HasInstance());
    RoutineManager::DoIn(Record("in"), 1.0f);
    ASSERT_TRUE(RoutineManager::HasInstance());
    SceneObject& object = RoutineManager::Instance().sceneObject();
    EXPECT_EQ(object.name(), "RoutineManager");
    EXPECT_EQ(object.scene(), &world().activeScene());
    StepSeconds(1.0f);
    EXPECT_THAT(calls, ElementsAre("in 1"));
}

// Nothing scheduled before a screen change fires after it, whatever its kind; work asked for after
// the change in the same frame runs as usual.
TEST_F(RoutineManagerTest, ScreenChangeDropsEverythingPending) {
    RoutineManager::DoIn(Record("in"), 2.0f);
    RoutineManager::DoInRealtime(Record("realtime"), 2.0f);
    RoutineManager::DoEvery(Record("every"), 0.5f, 10);
    RoutineManager::Begin(Waiting("begun", 2.0f));
    // Four frames bring the time to 1. The two-second work is still waiting and the repeating call
    // has runs left, so each kind is pending when the screen changes.
    StepSeconds(1.0f);

    // The hook's first Update falls in the next frame, at 1.25, which puts the screen change
    // between two requests made in that same frame.
    FrameHook* hook = Make("Hook")->AddComponent<FrameHook>();
    hook->onFirstUpdate = [] {
        RoutineManager::DoNextFrame(Record("before change"));
        ScreenManager::ScreenUnloaded.Invoke(GameScreen::LevelScene);
        RoutineManager::DoNextFrame(Record("after change"));
    };
    // Drops the repeats that rightly fired during the first second, so that what follows shows
    // only calls made after the change.
    calls.clear();
    StepSeconds(5.0f);
    EXPECT_THAT(calls, ElementsAre("after change 1.25"));
    EXPECT_TRUE(RoutineManager::Instance().sceneObject().activeSelf());
}

TEST_F(RoutineManagerTest, StopEndsARoutineAndIgnoresAnEmptyHandle) {
    LogCapture capture;
    // A zero delay runs the callback inside the call, so nothing is left to stop and the handle is
    // empty.
    const RoutineHandle atOnce = RoutineManager::DoIn(Record("at once"), 0.0f);
    EXPECT_FALSE(atOnce);
    RoutineManager::Stop(atOnce);
    RoutineManager::Stop(RoutineHandle());

    const RoutineHandle later = RoutineManager::DoIn(Record("later"), 1.0f);
    ASSERT_TRUE(later.IsRunning());
    RoutineManager::Stop(later);
    StepSeconds(2.0f);
    EXPECT_THAT(calls, ElementsAre("at once 0"));
    EXPECT_THAT(capture.Messages(), IsEmpty());
}

}  // namespace
