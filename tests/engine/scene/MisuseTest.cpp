#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AssertRecorder.h"
#include "Recorder.h"
#include "SceneTest.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Listener : Object {
    int calls = 0;
    void OnValue(int) { ++calls; }
};

struct Interface {
    virtual ~Interface() = default;
};
struct NotAnObject : Interface {};

// One misuse of the scene calls: what it does, the assertion message it raises, and whether the
// defined result holds afterwards.
struct Misuse {
    const char* name;
    const char* message;
    std::function<bool(World&, SceneObject&)> run;
};

const Misuse kMisuses[] = {
    {"EmptyRoutine", "SCENE: StartRoutine of an empty or already started routine",
     [](World&, SceneObject& host) {
         Recorder* r = host.AddComponent<Recorder>();
         return !r->StartRoutine(Routine());
     }},
    {"MemberHandlerWithoutObject", "SCENE: Event::Add of a member handler needs an object and a method",
     [](World&, SceneObject&) {
         Event<int> e;
         e.Add<Listener>(nullptr, &Listener::OnValue);
         e.Invoke(1);
         return e.Count() == 0;
     }},
    {"EmptyFreeHandler", "SCENE: Event::Add of an empty handler",
     [](World&, SceneObject&) {
         Event<int> e;
         const EventToken token = e.Add(std::function<void(int)>());
         e.Invoke(1);
         return !token && e.Count() == 0;
     }},
    {"HandleToSomethingElse", "SCENE: a Handle names engine objects",
     [](World&, SceneObject&) {
         NotAnObject plain;
         Handle<Interface> handle(&plain);
         return !handle && handle.InstanceId() == 0;
     }},
    {"SecondWorld", "SCENE: only one World may exist at a time",
     [](World& current, SceneObject&) {
         { World second; }
         return World::Current() == &current;
     }},
};

class SceneMisuseTest : public SceneTest, public ::testing::WithParamInterface<Misuse> {};

}  // namespace

TEST_P(SceneMisuseTest, AssertsThenGivesTheDefinedResult) {
    AssertRecorder recorder;
    SceneObject* host = Make("host");
    EXPECT_TRUE(GetParam().run(world(), *host));
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_NE(recorder.Messages()[0].find(GetParam().message), std::string::npos) << recorder.Messages()[0];
    Step();  // the frame loop goes on
}

TEST_P(SceneMisuseTest, StopsTheProgramWhereAssertionsAreOn) {
    if (!AssertionsStop()) GTEST_SKIP() << "assertions are off in this build";
    SceneObject* host = Make("host");
    EXPECT_DEATH(GetParam().run(world(), *host), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Scene, SceneMisuseTest, ::testing::ValuesIn(kMisuses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneMisuseWithoutWorld, CreatingAnObjectAssertsAndGivesNone) {
    ASSERT_EQ(World::Current(), nullptr);
    {
        AssertRecorder recorder;
        EXPECT_EQ(SceneObject::Create("orphan"), nullptr);
        EXPECT_EQ(recorder.Messages(), std::vector<std::string>{"SCENE: SceneObject::Create needs a World"});
    }
    if (AssertionsStop()) {
        EXPECT_DEATH(SceneObject::Create("orphan"), "SCENE: SceneObject::Create needs a World");
    }
}
