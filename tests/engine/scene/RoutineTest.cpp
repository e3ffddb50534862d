/*
 * Checks when coroutine routines hosted by a behaviour resume, and what stops them. StartRoutine
 * runs a routine up to its first wait before it returns; after that the Step calls carry it on in
 * the phase its wait asks for. The routines write to logs and counters owned by the test through
 * raw pointers, so these must outlive the routine. The fixture gives each test a host that has
 * already started, with its Update entries switched off so they don't crowd the recorder's log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "SceneTest.h"
#include "engine/base/Log.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// Counts coroutine frames torn down, so tests can see that a stop frees every level.
struct FrameGuard {
    int* freed;
    ~FrameGuard() { ++*freed; }
};

void Mark(Lines* log, const std::string& what) {
    log->push_back(what);
}

Routine Immediate(Lines* log) {
    Mark(log, "ran");
    co_return;
}

Routine WaitsInPhases(Lines* log) {
    Mark(log, "R:begin");
    co_await FixedStep{};
    Mark(log, "R:fixed");
    co_await EndOfFrame{};
    Mark(log, "R:eof");
    co_await NextFrame{};
    Mark(log, "R:next");
}

Routine WaitsSeconds(Lines* log, float seconds, bool real) {
    if (real)
        co_await RealSeconds{seconds};
    else
        co_await Seconds{seconds};
    Mark(log, Format("done at {0}", Time::frameCount()));
}

// Counts before it waits, so the first tick falls inside StartRoutine. A wait of zero seconds must
// still suspend until the next frame, or this loop would never give control back.
Routine Ticks(int* count) {
    for (;;) {
        ++*count;
        co_await Seconds{0.0f};
    }
}

Routine Child(Lines* log, int* freed, int frames) {
    // The guard lives in the coroutine's frame, so it counts whether the routine runs to its end
    // or is dropped at a wait.
    FrameGuard guard{freed};
    Mark(log, "child:begin");
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    Mark(log, "child:end");
}

Routine Parent(Lines* log, int* freed) {
    FrameGuard guard{freed};
    Mark(log, "parent:begin");
    co_await Child(log, freed, 2);
    Mark(log, Format("parent:after first at {0}", Time::frameCount()));
    co_await Child(log, freed, 0);  // finishes at once: the parent goes straight on
    Mark(log, "parent:end");
}

Routine StopsItself(Lines* log, Behaviour* host, RoutineHandle* self) {
    Mark(log, "before");
    co_await NextFrame{};
    // self points to the caller's handle, which is assigned only when StartRoutine returns.
    // Reading it after the first wait makes sure it has been filled in.
    host->StopRoutine(*self);
    Mark(log, "stop requested");  // the step in progress runs to its next wait
    co_await NextFrame{};
    Mark(log, "never");
}

Routine Stopper(Behaviour* host, RoutineHandle* victim) {
    // Waiting a frame first makes the stop come from a resumed routine during a Step, not from
    // inside StartRoutine.
    co_await NextFrame{};
    host->StopRoutine(*victim);
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
}

Routine PollsUntil(Lines* log, int* polls, int* counter) {
    co_await Until{[polls, counter] {
        ++*polls;
        return *counter >= 3;
    }};
    Mark(log, "condition held");
}

class RoutineTest : public SceneTest {
protected:
    Recorder* host = nullptr;
    Lines log;

    void SetUp() override {
        SceneTest::SetUp();
        host = Spawn("H", [](Recorder& r) { r.recordFrames = false; });
        // Gets Start out of the way, so that it cannot mix with the entries a test compares.
        Step();  // the host has started
        Recorder::Log().clear();
    }
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    RoutineHandle done = host->StartRoutine(Immediate(&log));
    EXPECT_EQ(log, Lines{"ran"});
    // A handle converts to false once its routine has ended, here before StartRoutine returned it.
    EXPECT_FALSE(done);  // it finished there

    RoutineHandle waiting = host->StartRoutine(WaitsInPhases(&log));
    EXPECT_EQ(log.back(), "R:begin");
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(waiting.IsRunning());
    host->StopRoutine(waiting);
    EXPECT_FALSE(waiting.IsRunning());
    host->StopRoutine(waiting);          // a finished handle is ignored
    host->StopRoutine(RoutineHandle());  // so is an empty one
}

TEST_F(RoutineTest, WaitsResumeInTheirPhases) {
    host->recordFixedAndLate = true;
    host->recordFrames = true;
    SetFrameDelta(0.02f);
    auto& merged = Recorder::Log();  // the routine writes beside the recorder
    host->StartRoutine(WaitsInPhases(&merged));
    Step(2);
    // The fixed wait resumes after FixedUpdate and the end-of-frame wait after LateUpdate.
    // NextFrame resumes in the second frame between Update and LateUpdate, not at the start of
    // that frame.
    EXPECT_EQ(merged, (Lines{"R:begin", "H:FixedUpdate", "R:fixed", "H:Update", "H:LateUpdate", "R:eof",
                             "H:FixedUpdate", "H:Update", "R:next", "H:LateUpdate"}));
}

TEST_F(RoutineTest, ZeroWaitsResumeOncePerFrame) {
    int ticks = 0;
    host->StartRoutine(Ticks(&ticks));
    EXPECT_EQ(ticks, 1);
    // One tick came from the start call and one from each of the three frames, which makes four.
    Step(3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroWhileRealSecondsGoOn) {
    SetFrameDelta(0.1f);
    const int start = Time::frameCount();
    host->StartRoutine(WaitsSeconds(&log, 0.5f, false));
    host->StartRoutine(WaitsSeconds(&log, 0.5f, true));
    Time::SetTimeScale(0.0f);
    // The real wait needs five frames of 0.1 s and ends at start + 5. The game wait gains nothing
    // in these ten frames, so it needs five more at scale 1 and ends at start + 15.
    Step(10);
    EXPECT_EQ(log, Lines{Format("done at {0}", start + 5)});
    Time::SetTimeScale(1.0f);
    Step(5);
    EXPECT_EQ(log.back(), Format("done at {0}", start + 15));
}

TEST_F(RoutineTest, NestedRoutinesRunAsChildren) {
    int freed = 0;
    const int start = Time::frameCount();
    host->StartRoutine(Parent(&log, &freed));
    EXPECT_EQ(log, (Lines{"parent:begin", "child:begin"}));
    // The first child waits two frames. In the second of them it ends, the parent resumes, and the
    // child with no waits runs through, all in the same frame.
    Step(2);
    EXPECT_EQ(log, (Lines{"parent:begin", "child:begin", "child:end",
                          Format("parent:after first at {0}", start + 2), "child:begin", "child:end",
                          "parent:end"}));
    // Two children and the parent make three frames freed.
    EXPECT_EQ(freed, 3);

    // Stopping the outer routine while its child waits frees both frames.
    freed = 0;
    RoutineHandle h = host->StartRoutine(Parent(&log, &freed));
    host->StopRoutine(h);
    // Only the parent and its first child existed when the stop came, since the second child is
    // created after the first has ended.
    EXPECT_EQ(freed, 2);
}

TEST_F(RoutineTest, StoppingFromInsideTheRoutineOrAnother) {
    RoutineHandle self;
    self = host->StartRoutine(StopsItself(&log, host, &self));
    Step(3);
    EXPECT_EQ(log, (Lines{"before", "stop requested"}));
    EXPECT_FALSE(self.IsRunning());

    int ticks = 0;
    RoutineHandle victim = host->StartRoutine(Ticks(&ticks));
    host->StartRoutine(Stopper(host, &victim));
    Step(3);
    EXPECT_FALSE(victim.IsRunning());
    // The start call gives one tick. A second is allowed, because the victim may resume before the
    // stopper does in the frame of the stop.
    EXPECT_LE(ticks, 2);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutinesDisablingTheComponentDoesNot) {
    int ticks = 0;
    RoutineHandle h = host->StartRoutine(Ticks(&ticks));
    host->SetEnabled(false);
    Step(2);
    // One tick at the start and two from the frames: a disabled component on an active object
    // keeps its routines going.
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(h.IsRunning());

    host->sceneObject().SetActive(false);
    // The stop takes effect inside SetActive, without waiting for a Step.
    EXPECT_FALSE(h.IsRunning());
    Step(2);
    EXPECT_EQ(ticks, 3);

    LogCapture capture;
    // Calling Ticks only creates the coroutine, and its body waits for StartRoutine to run it. A
    // refused start therefore leaves the count at 3.
    EXPECT_FALSE(host->StartRoutine(Ticks(&ticks)));
    EXPECT_TRUE(
        capture.Contains(LogType::Error, "Routine couldn't be started because the object 'H' is inactive"));
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, DestroyingTheHostStopsItsRoutines) {
    int ticks = 0;
    RoutineHandle h = host->StartRoutine(Ticks(&ticks));
    Object::Destroy(&host->sceneObject());
    // Routines stop within the Destroy call itself, although the object is freed later. The count
    // stays at the one tick from the start.
    EXPECT_FALSE(h.IsRunning());
    Step(2);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    int ticks = 0;
    RoutineHandle bad = host->StartRoutine(Throws());
    host->StartRoutine(Ticks(&ticks));
    LogCapture capture;
    Step(2);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "routine failed"));
    EXPECT_FALSE(bad.IsRunning());
    // The other routine ticks once at its start and once in each of the two frames, unaffected by
    // the exception.
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, UntilIsPolledOncePerFrameFromTheNextFrame) {
    int polls = 0;
    int counter = 0;
    host->onUpdate = [&counter](Recorder&) { ++counter; };
    host->StartRoutine(PollsUntil(&log, &polls, &counter));
    EXPECT_EQ(polls, 0);
    Step(2);
    // Each poll comes after the host's Update, so the two polls have seen 1 and 2. The third sees
    // 3 and lets the routine continue in that same frame.
    EXPECT_EQ(polls, 2);
    EXPECT_TRUE(log.empty());
    Step(1);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(log, Lines{"condition held"});
}

// A started routine takes over what a finished one left (its task, its map entry, its frame's
// room): nothing of the old one's wait, children or handle carries over.
TEST_F(RoutineTest, ARoutineStartedAfterOthersFinishedStartsClean) {
    int polls = 0;
    int counter = 0;
    int freed = 0;
    RoutineHandle polling = host->StartRoutine(PollsUntil(&log, &polls, &counter));
    RoutineHandle parent = host->StartRoutine(Parent(&log, &freed));
    host->StopRoutine(polling);
    host->StopRoutine(parent);
    EXPECT_EQ(freed, 2);  // the parent and its child
    log.clear();
    SetFrameDelta(0.1f);
    RoutineHandle timed = host->StartRoutine(WaitsSeconds(&log, 0.25f, false));
    // Stopping through these must not reach the timed routine, even if it now occupies what they
    // once named.
    host->StopRoutine(polling);  // the old handles name nothing now
    host->StopRoutine(parent);
    EXPECT_TRUE(timed.IsRunning());
    EXPECT_FALSE(polling.IsRunning());
    // Two frames give 0.2 s, less than the 0.25 s wait, and the third brings it to 0.3 s. The poll
    // count stays zero because that routine was stopped before its first poll.
    Step(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(polls, 0);
    Step(1);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(timed.IsRunning());
}
