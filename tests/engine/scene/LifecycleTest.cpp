/*
 * Runs a table of small scenarios and compares the complete callback log of each with an expected
 * list. A case builds its objects in setup, lets a number of frames pass, may add closing marks in
 * after, and is then compared entry by entry, so an extra callback fails as surely as a missing
 * one. Recorder supplies the entries and the actions run inside callbacks. The log and the kept
 * handle are shared by the whole table, so the test resets both before each setup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "SceneTest.h"
#include "engine/scene/Handle.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Lets the cases step frames from inside their setup.
class LifecycleTest : public SceneTest {
public:
    void StepFrames(int n) { Step(n); }
};

struct LifecycleCase {
    const char* name;
    // Builds the objects; may step frames and write its own marks into the log.
    std::function<void(LifecycleTest&)> setup;
    int frames;
    Log expected;
    // Runs after the frames; may write marks too.
    std::function<void()> after = {};
};

// Lives outside the cases because one lambda stores the object and another, run later from a
// callback or from after, reads it. A local of setup would be gone by then.
Handle<SceneObject> kept;

struct SecondRecorder : Recorder {
    // Two recorders on one object would both fall back to the object's name. The fixed label keeps
    // their entries apart.
    SecondRecorder() { label = "A2"; }
};

Log& L() {
    return Recorder::Log();
}

const std::vector<LifecycleCase>& Cases() {
    static const std::vector<LifecycleCase> cases = {
        {"StartOnceBeforeFirstUpdate",
         [](LifecycleTest&) { Spawn("A"); },
         2,
         {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:Update"}},

        {"ComponentsInOrderParentsBeforeChildren",
         [](LifecycleTest&) {
             SceneObject* p = SceneObject::Create("P");
             // P is inactive while its components are added, so the labels are in place before
             // Awake writes them. C is activated by Spawn but stays asleep under an inactive
             // parent, and the last SetActive wakes the whole tree. With zero frames no Start
             // follows.
             p->SetActive(false);
             p->AddComponent<Recorder>()->label = "P1";
             p->AddComponent<Recorder>()->label = "P2";
             Spawn("C", {}, &p->transform());
             p->SetActive(true);
         },
         0,
         {"P1:Awake", "P1:OnEnable", "P2:Awake", "P2:OnEnable", "C:Awake", "C:OnEnable"}},

        {"DestroySelfInUpdate",
         [](LifecycleTest&) {
             // The update in progress finishes first. OnDisable and OnDestroy follow it, and the
             // second frame brings no further A:Update.
             Spawn("A",
                   [](Recorder& r) { r.onUpdate = [](Recorder& s) { Object::Destroy(&s.sceneObject()); }; });
         },
         2,
         {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:OnDisable", "A:OnDestroy"}},

        {"DestroyedSiblingNotYetUpdatedGetsNoUpdate",
         [](LifecycleTest&) {
             Spawn("A", [](Recorder& r) {
                 r.onUpdate = [](Recorder&) {
                     // A was enabled before B, so its update runs first and B loses the update it
                     // was due in the same frame. In the second frame the handle already reads
                     // null, hence the check.
                     if (kept) Object::Destroy(kept.get());
                 };
             });
             kept = &Spawn("B")->sceneObject();
         },
         2,
         {"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "A:Start", "B:Start", "A:Update", "B:OnDisable",
          "B:OnDestroy", "A:Update"}},

        {"CreateInAwakeStartAndUpdate",
         [](LifecycleTest&) {
             Spawn("A", [](Recorder& r) {
                 // C1 is spawned inside A's Awake, before A's own OnEnable. C1 is therefore
                 // enabled first and goes ahead of A in both Start and Update.
                 r.onAwake = [](Recorder&) { Spawn("C1"); };
                 r.onStart = [](Recorder&) { Spawn("C2"); };
                 r.onUpdate = [](Recorder&) {
                     // The lookup limits this to one C3, although the action runs in both frames.
                     if (!SceneObject::Find("C3")) Spawn("C3");
                 };
             });
         },
         2,
         // What Start creates starts in the same phase; what Update creates waits a frame.
         {"A:Awake", "C1:Awake", "C1:OnEnable", "A:OnEnable", "C1:Start", "A:Start", "C2:Awake",
          "C2:OnEnable", "C2:Start", "C1:Update", "A:Update", "C3:Awake", "C3:OnEnable", "C2:Update",
          "C3:Start", "C1:Update", "A:Update", "C2:Update", "C3:Update"}},

        {"AddComponentInAwake",
         [](LifecycleTest&) {
             Spawn("A", [](Recorder& r) {
                 // The object is already active, so the added component wakes inside this very
                 // call and is enabled before A is.
                 r.onAwake = [](Recorder& s) { s.sceneObject().AddComponent<SecondRecorder>(); };
             });
         },
         // Frame callbacks follow the order of OnEnable.
         1,
         {"A:Awake", "A2:Awake", "A2:OnEnable", "A:OnEnable", "A2:Start", "A:Start", "A2:Update",
          "A:Update"}},

        {"DestroyInAwake",
         [](LifecycleTest&) {
             kept = &Spawn("A", [](Recorder& r) {
                         // OnEnable never ran, so there is no OnDisable to match it, and the log
                         // goes straight from Awake to OnDestroy.
                         r.onAwake = [](Recorder& s) { Object::Destroy(&s.sceneObject()); };
                     })->sceneObject();
         },
         2,
         {"A:Awake", "A:OnDestroy", "handle:null"},
         [] { L().push_back(kept ? "handle:live" : "handle:null"); }},

        {"DisableInStart",
         [](LifecycleTest&) {
             // OnDisable follows at once, and the Update that would have come later in the same
             // frame is dropped.
             Spawn("A", [](Recorder& r) { r.onStart = [](Recorder& s) { s.SetEnabled(false); }; });
         },
         2,
         {"A:Awake", "A:OnEnable", "A:Start", "A:OnDisable"}},

        {"DestroyParentChildrenFirst",
         [](LifecycleTest& t) {
             Recorder* p = Spawn("P");
             Recorder* c1 = Spawn("C1", {}, &p->transform());
             Spawn("G", {}, &c1->transform());
             Spawn("C2", {}, &p->transform());
             for (Recorder* r : {p, c1}) r->recordFrames = false;
             t.StepFrames(1);
             // Drops the entries of waking and of the first frame, leaving only what the
             // destruction writes.
             L().clear();
             // The request alone writes nothing, which is why the mark below comes first in the
             // expected list. The teardown in the next frame goes depth first: G before C1, then
             // C2, and P after all its children.
             Object::Destroy(&p->sceneObject());
             L().push_back("destroy requested");
         },
         1,
         {"destroy requested", "G:OnDisable", "G:OnDestroy", "C1:OnDisable", "C1:OnDestroy", "C2:OnDisable",
          "C2:OnDestroy", "P:OnDisable", "P:OnDestroy"}},

        {"InactiveObjectAwakesOnFirstActivation",
         [](LifecycleTest& t) {
             Recorder* r = Spawn("A", {}, nullptr, false);
             // Two frames pass without an entry while the object is inactive, so the mark below is
             // the first line of the log.
             t.StepFrames(2);
             L().push_back("activating");
             r->sceneObject().SetActive(true);
         },
         1,
         {"activating", "A:Awake", "A:OnEnable", "A:Start", "A:Update"}},

        {"ReactivationRunsOnEnableNotAwakeOrStart",
         [](LifecycleTest& t) {
             Recorder* r = Spawn("A");
             t.StepFrames(1);
             // Start has already run in the stepped frame. Switching off and on gives one
             // OnDisable and one OnEnable at once, and the next frame goes directly to Update.
             r->sceneObject().SetActive(false);
             r->sceneObject().SetActive(true);
         },
         1,
         {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:OnDisable", "A:OnEnable", "A:Update"}},

        {"HandleToDestroyedObjectReadsNull",
         [](LifecycleTest&) {
             kept = &Spawn("A")->sceneObject();
             Object::Destroy(kept.get());
             // Destruction is deferred: the handle stays live until the phase ends.
             L().push_back(kept ? "handle:live" : "handle:null");
         },
         1,
         {"A:Awake", "A:OnEnable", "handle:live", "A:OnDisable", "A:OnDestroy", "handle:null"},
         [] { L().push_back(kept ? "handle:live" : "handle:null"); }},
    };
    return cases;
}

}  // namespace

TEST_F(LifecycleTest, FollowsTheContract) {
    for (const LifecycleCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each case in a World of its own.
        TearDown();
        // GoogleTest has set the fixture up before this body and tears it down afterwards. Ending
        // one World before starting the next keeps those calls paired, and no two Worlds exist at
        // a time.
        SetUp();
        // Clearing comes after the World has been replaced, since ending a World with live objects
        // writes OnDisable and OnDestroy entries that would otherwise open the next case's log.
        L().clear();
        kept.Reset();
        c.setup(*this);
        Step(c.frames);
        if (c.after) c.after();
        EXPECT_EQ(L(), c.expected);
    }
}
