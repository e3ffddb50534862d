/*
 * Checks when the delayed and repeated calls of ComponentX arrive, what holds them up and what
 * ends them. A test starts calls on a Probe host, directly or through a chain such as After,
 * Every, Repeat and Do, and passes an action that records the time or a label. It then steps the
 * clock by hand and compares the record with the expected list. Since a call may already come
 * inside the start itself, a record at time 0 is common.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/scene/ComponentX.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"

using namespace engine;
using namespace Gravik;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pointwise;

namespace {

// Logs its frame callbacks when asked, and runs a hook once from its first Update.
class Probe : public Behaviour {
public:
    // Not owned. It may point to a local vector of the test, which must then outlive the frames
    // being stepped; null turns logging off.
    std::vector<std::string>* log = nullptr;
    std::function<void(Probe&)> onFirstUpdate;

    void FixedUpdate() override { Write("FixedUpdate"); }
    void Update() override {
        // Written before the hook runs, so the frame's Update entry comes ahead of anything the
        // hook causes.
        Write("Update");
        // The hook is moved out before it is called, so later Updates find it empty.
        if (auto hook = std::exchange(onFirstUpdate, nullptr)) hook(*this);
    }
    void LateUpdate() override { Write("LateUpdate"); }

    // Adds the frame number, as in "Update 2", so that a call landing one frame late shows up as a
    // difference.
    void Write(const std::string& what) {
        if (log) log->push_back(Format("{0} {1}", what, Time::frameCount()));
    }
};

// Holds the host and the two records. Table tests call TearDown and SetUp between their cases, so
// SetUp must restore everything itself, including the records, because the fixture object stays
// the same.
class DelayedCalls : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Quarter-second frames keep every due time on an exact frame boundary.
        SetFrameDelta(0.25f);
        host = Make("Host")->AddComponent<Probe>();
        calls.clear();
        log.clear();
    }

    CallAction RecordGameTime() {
        return [this](const CallArgs&) { calls.push_back(Time::time()); };
    }
    // The label is captured by value, since the action is called long after this function has
    // returned.
    CallAction RecordRealTime(std::string label) {
        return
            [this, label](const CallArgs&) { log.push_back(Format("{0} {1}", label, Time::unscaledTime())); };
    }

    Probe* host = nullptr;
    std::vector<float> calls;
    std::vector<std::string> log;
};

// Quarters(17) gives 0, 0.25 and so on up to 4, which is one call inside the start and one for
// each of the 16 frames in four seconds.
std::vector<float> Quarters(int count) {
    std::vector<float> times;
    for (int i = 0; i < count; ++i) times.push_back(0.25f * static_cast<float>(i));
    return times;
}

// One way of starting calls, with the times it must produce. A start that finishes at once returns
// an empty handle and has endsAt 0.
struct TimingCase {
    const char* name;
    std::vector<float> calls;  // game time of each call; 0 is inside the start call
    bool handle;               // whether the start returns a handle
    float endsAt;              // game time at which the routine has ended; < 0: still running at 4 s
    std::function<RoutineHandle(Behaviour*, CallAction)> start;
};

// The end of a run is checked apart from its calls, because a repeating run waits once more after
// its last call: the burst calls at 1, 1.5 and 2 and ends at 2.5. In the last case the wait of 2
// comes before the polling, so the call lands at 2.5, when the condition turns true, and not at
// 4.5.
TEST_F(DelayedCalls, CallsComeAtTheirGameTimes) {
    auto never = [] { return false; };
    auto always = [] { return true; };
    using H = Behaviour*;
    using A = CallAction;
    // clang-format off
    const std::vector<TimingCase> cases = {
        {"DoIn waits game time", {1.5f}, true, 1.5f,
         [](H h, A a) { return ComponentX::DoIn(h, a, 1.5f); }},
        {"DoIn without delay calls at once", {0.0f}, false, 0.0f,
         [](H h, A a) { return ComponentX::DoIn(h, a, 0.0f); }},
        {"DoIn with a negative delay calls at once", {0.0f}, false, 0.0f,
         [](H h, A a) { return ComponentX::DoIn(h, a, -1.0f); }},
        {"DoInRealtime without delay calls at once", {0.0f}, false, 0.0f,
         [](H h, A a) { return ComponentX::DoInRealtime(h, a, 0.0f); }},
        {"DoEvery three times a second", {0.0f, 1.0f, 2.0f}, true, 3.0f,
         [](H h, A a) { return ComponentX::DoEvery(h, a, 1.0f, 3); }},
        {"DoEvery with no iterations", {}, false, 0.0f,
         [](H h, A a) { return ComponentX::DoEvery(h, a, 1.0f, 0); }},
        {"DoNextFrame from outside a frame", {0.25f}, true, 0.25f,
         [](H h, A a) { return ComponentX::DoNextFrame(h, a); }},
        {"DoEachFrame until false", {0.25f, 0.5f, 0.75f}, true, 0.75f,
         [](H h, A a) {
             // Actions are copyable, so the counter is shared between the copies instead of being
             // stored in one of them. The third call makes 3 < 3 false and ends the run at 0.75.
             auto count = std::make_shared<int>(0);
             return ComponentX::DoEachFrame(h, [a, count](const CallArgs& args) { a(args); return ++*count < 3; });
         }},
        // The run ends one wait after its last call: here a zero-second wait, one frame.
        {"After then Do calls once", {2.0f}, true, 2.25f,
         [](H h, A a) { return ComponentX::After(h, 2.0f)->Do(a); }},
        {"burst of three, half a second apart", {1.0f, 1.5f, 2.0f}, true, 2.5f,
         [](H h, A a) { return ComponentX::After(h, 1.0f)->Every(0.5f).Repeat(3).Do(a); }},
        {"Repeat zero", {}, false, 0.0f,
         [](H h, A a) { return ComponentX::Repeat(h, 0)->Do(a); }},
        {"Until already true", {}, false, 0.0f,
         [always](H h, A a) { return ComponentX::Until(h, always)->Do(a); }},
        {"While already false", {}, false, 0.0f,
         [never](H h, A a) { return ComponentX::While(h, never)->Do(a); }},
        {"EachFrame three times", {0.0f, 0.25f, 0.5f}, true, 0.75f,
         [](H h, A a) { return ComponentX::EachFrame(h)->Repeat(3).Do(a); }},
        {"Forever calls every frame", Quarters(17), true, -1.0f,
         [](H h, A a) { return ComponentX::Forever(h)->Do(a); }},
        {"When already true calls at once", {0.0f}, false, 0.0f,
         [always](H h, A a) { return ComponentX::When(h, always)->Do(a); }},
        {"When polls at each end of frame", {1.0f}, true, 1.0f,
         [](H h, A a) { return ComponentX::When(h, [] { return Time::time() >= 1.0f; })->Do(a); }},
        {"When then DoIn waits, then polls", {2.5f}, true, 2.5f,
         [](H h, A a) { return ComponentX::When(h, [] { return Time::time() >= 2.5f; })->DoIn(a, 2.0f); }},
    };
    // clang-format on

    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new scene with its clock at 0, as the expected times are counted from
        // there.
        TearDown();
        SetUp();
        const RoutineHandle handle = c.start(host, RecordGameTime());
        EXPECT_EQ(static_cast<bool>(handle), c.handle);

        // Without a handle the run was over inside the start call, so its end is 0. Otherwise -1
        // stays in place for a run that is still going at 4 s.
        float endedAt = handle ? -1.0f : 0.0f;
        while (Time::time() < 4.0f) {
            Step();
            // Only the first frame that finds the routine stopped is noted; after that endedAt is
            // no longer negative.
            if (endedAt < 0.0f && !handle.IsRunning()) endedAt = Time::time();
        }
        EXPECT_THAT(calls, Pointwise(FloatNear(1e-4f), c.calls));
        EXPECT_FLOAT_EQ(endedAt, c.endsAt);
    }
}

TEST_F(DelayedCalls, DoCallsEachIndexAtOnce) {
    struct Case {
        int32_t iterations;
        std::vector<int32_t> indices;
    };
    // A negative count behaves like zero. Nothing is stepped before the comparison, so the calls
    // must all happen inside Do.
    for (const Case& c : std::vector<Case>{{3, {0, 1, 2}}, {0, {}}, {-2, {}}}) {
        std::vector<int32_t> seen;
        ComponentX::Do(
            host, [&](int32_t i) { seen.push_back(i); }, c.iterations);
        EXPECT_EQ(seen, c.indices) << c.iterations;
    }
}

TEST_F(DelayedCalls, ArgumentsReachEveryCallUnchanged) {
    std::vector<int> seen;
    // Arguments travel as std::any, and the cast throws unless the stored type is exactly int. The
    // first call comes at once and the second after 0.25 s, which two frames cover.
    ComponentX::DoEvery(host, [&](const CallArgs& args) { seen.push_back(std::any_cast<int>(args.at(0))); },
                        0.25f, 2, {7});
    Step(2);
    EXPECT_THAT(seen, ElementsAre(7, 7));
}

// The frame-end calls land in the frame that asked for them, after LateUpdate; the fixed-step one
// right after the next FixedUpdate.
TEST_F(DelayedCalls, FrameAndFixedStepCallsRunInTheirPhases) {
    SetFrameDelta(0.02f);  // one fixed step per frame
    // Uses up frame 1 before the log is attached, so the expected entries begin with frame 2.
    Step();
    std::vector<std::string> order;
    auto note = [&order](const char* what) { order.push_back(Format("{0} {1}", what, Time::frameCount())); };
    host->log = &order;
    // The requests are made from inside Update, since the phase in which a call is asked for
    // decides where it lands. That frame's FixedUpdate is already over, so the fixed call has to
    // wait for frame 3.
    host->onFirstUpdate = [note](Probe& self) {
        ComponentX::DoNextFrame(&self, [note](const CallArgs&) { note("next"); });
        ComponentX::DoNextFixedUpdate(&self, [note](const CallArgs&) { note("fixed"); });
        auto count = std::make_shared<int>(0);
        ComponentX::DoEachFrame(&self, [note, count](const CallArgs&) {
            note("each");
            return ++*count < 2;
        });
    };
    Step(3);
    // The repeating call returns false on its second run, in frame 3, so frame 4 holds nothing but
    // the host's own callbacks.
    EXPECT_THAT(order, ElementsAre("FixedUpdate 2", "Update 2", "LateUpdate 2", "next 2", "each 2",   //
                                   "FixedUpdate 3", "fixed 3", "Update 3", "LateUpdate 3", "each 3",  //
                                   "FixedUpdate 4", "Update 4", "LateUpdate 4"));
}

// With the time scale at 0 the first calls of the repeating runs still come at once, and only the
// real-time wait finishes. Two real seconds pass before the clock runs again, so the game-time
// waits end at 2 + 0.5 = 2.5 and 2 + 1 = 3. Calls due in the same frame appear in the order in
// which they were started.
TEST_F(DelayedCalls, PauseHoldsGameTimeWaitsButNotRealTimeOnes) {
    Time::SetTimeScale(0.0f);
    ComponentX::DoIn(host, RecordRealTime("in"), 1.0f);
    ComponentX::DoInRealtime(host, RecordRealTime("realtime"), 1.0f);
    ComponentX::DoEvery(host, RecordRealTime("every"), 1.0f, 2);
    ComponentX::After(host, 1.0f)->Do(RecordRealTime("after"));
    ComponentX::Every(host, 0.5f)->Repeat(2).Do(RecordRealTime("interval"));
    StepSeconds(2.0f);
    EXPECT_THAT(log, ElementsAre("every 0", "interval 0", "realtime 1"));

    log.clear();
    Time::SetTimeScale(1.0f);
    StepSeconds(1.0f);
    EXPECT_THAT(log, ElementsAre("interval 2.5", "in 3", "every 3", "after 3"));
}

// The start delay counts game time even when the interval counts real time: a pause holds the
// first shot, not the second.
TEST_F(DelayedCalls, BurstIntervalInRealTimeRunsOnWhilePaused) {
    Time::SetTimeScale(0.0f);
    ComponentX::After(host, 1.0f)->Every(0.5f, true).Repeat(2).Do(RecordRealTime("shot"));
    StepSeconds(1.0f);
    EXPECT_THAT(log, IsEmpty());
    Time::SetTimeScale(1.0f);
    StepSeconds(1.0f);
    EXPECT_THAT(log, ElementsAre("shot 2"));
    Time::SetTimeScale(0.0f);
    // The second shot is due half a real second after the one at 2, so it comes at 2.5 although
    // game time stands still.
    StepSeconds(1.0f);
    EXPECT_THAT(log, ElementsAre("shot 2", "shot 2.5"));
}

TEST_F(DelayedCalls, CallsLiveAndDieWithTheHostObject) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> interrupt;
        int calls;
    };
    // Left alone, the delayed call and the burst of four make 5 calls. An interruption after the
    // first frame leaves only the burst's call at time 0. Disabling the component interrupts
    // nothing, so that case reaches the full 5.
    const std::vector<Case> cases = {
        {"deactivated, then active again", [](Probe& h) { ComponentX::SetActive(&h, false); }, 1},
        {"destroyed", [](Probe& h) { Object::Destroy(&h.sceneObject()); }, 1},
        {"component disabled only", [](Probe& h) { h.SetEnabled(false); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Tells whether the host survived the interruption, so that a destroyed one is not touched
        // below.
        const Handle<Probe> alive(host);
        const RoutineHandle later = ComponentX::DoIn(host, RecordGameTime(), 1.0f);
        const RoutineHandle burst = ComponentX::Every(host, 0.5f)->Repeat(4).Do(RecordGameTime());
        Step();
        c.interrupt(*host);
        Step();
        // Making the object active again must not bring back the routines that stopped when it was
        // deactivated.
        if (alive) ComponentX::SetActive(alive.get(), true);
        StepSeconds(3.0f);
        EXPECT_EQ(static_cast<int>(calls.size()), c.calls);
        EXPECT_FALSE(later.IsRunning());
        EXPECT_FALSE(burst.IsRunning());
    }
}

// A run counts its repetitions down on the invoker itself, so starting it again goes on from there.
TEST_F(DelayedCalls, InvokerStartedAgainSeesWhatTheFirstRunLeft) {
    std::shared_ptr<ICanDo> twice = ComponentX::Repeat(host, 2);
    twice->Do(RecordGameTime());
    Step(3);
    EXPECT_THAT(calls, Pointwise(FloatNear(1e-4f), std::vector<float>{0.0f, 0.25f}));
    // The first run has used up both repetitions, so this one has nothing left to do: it returns
    // an empty handle and makes no call.
    EXPECT_FALSE(twice->Do(RecordGameTime()));
    Step(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DelayedCalls, InvokerWhoseHostIsGoneStartsNothing) {
    std::shared_ptr<ICanAddFrequencyOrTerminator> chain = ComponentX::After(host, 0.5f);
    // The chain outlives its host here. The host pointer must not be used from this line on.
    Object::DestroyImmediate(&host->sceneObject());
    // Capturing starts after the destruction, so the one error counted belongs to the attempt to
    // start.
    LogCapture capture;
    EXPECT_FALSE(chain->Do(RecordGameTime()));
    EXPECT_EQ(capture.Count(LogType::Error), 1u);
    // One second of frames, well past the chain's delay of 0.5 s, in case a call had been
    // scheduled after all.
    Step(4);
    EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
