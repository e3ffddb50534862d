/*
 * Makes wrong calls on purpose and pairs each with the message it should give. A table entry holds
 * a name, that message and a function that makes the call and returns true if the result was
 * harmless, such as a null pointer, an empty handle or an unchanged World. One table runs on a
 * fixture that has a World, the other on a plain test without one. Calls that end the process are
 * checked separately with death tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AssertRecorder.h"
#include "MisuseTable.h"
#include "Recorder.h"
#include "SceneTest.h"
#include "engine/reflect/Json.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSerializer.h"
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

const Misuse kMisuses[] = {
    {"EmptyRoutine", "SCENE: StartRoutine of an empty or already started routine",
     [] {
         Recorder* r = SceneObject::Create("host")->AddComponent<Recorder>();
         return !r->StartRoutine(Routine());
     }},
    {"MemberHandlerWithoutObject", "SCENE: Event::Add of a member handler needs an object and a method",
     [] {
         Event<int> e;
         e.Add<Listener>(nullptr, &Listener::OnValue);
         // Invoking after the refused Add shows that no null target was stored.
         e.Invoke(1);
         return e.Count() == 0;
     }},
    {"EmptyFreeHandler", "SCENE: Event::Add of an empty handler",
     [] {
         Event<int> e;
         const EventToken token = e.Add(std::function<void(int)>());
         e.Invoke(1);
         return !token && e.Count() == 0;
     }},
    {"HandleToSomethingElse", "SCENE: a Handle names engine objects",
     [] {
         NotAnObject plain;
         // A pointer to Interface compiles here, so only a check at run time can find that the
         // object behind it is no engine Object. The handle then stays empty with id 0.
         Handle<Interface> handle(&plain);
         return !handle && handle.InstanceId() == 0;
     }},
    {"SecondWorld", "SCENE: only one World may exist at a time",
     [] {
         // The second World is destroyed before the comparison, so this covers its destructor too:
         // neither creating nor ending it may displace the current one.
         World* current = World::Current();
         { World second; }
         return World::Current() == current;
     }},
};
GRAVIK_MISUSE_TABLE(Scene, SceneTest, kMisuses);

// The calls that need a World, made without one.
const Misuse kWithoutWorld[] = {
    {"CreateObject", "SCENE: SceneObject::Create needs a World",
     [] { return SceneObject::Create("orphan") == nullptr; }},
    {"ReadTemplate", "SCENE: reading a scene or template needs a World",
     [] { return SceneSerializer::DecodeTemplate(nlohmann::json::object(), "Orphan.json") == nullptr; }},
};
// The plain ::testing::Test base sets up no World, which is the condition these entries need.
GRAVIK_MISUSE_TABLE(SceneWithoutWorld, ::testing::Test, kWithoutWorld);

// The scene manager has no scene or event to answer with, so without a World it stops in every
// build, its events included.
TEST(SceneManagerWithoutWorldTest, StopsNamingTheMissingWorld) {
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"GetActiveScene", [] { SceneManager::GetActiveScene(); }},
        {"sceneLoaded", [] { SceneManager::sceneLoaded().Count(); }},
        {"sceneUnloaded", [] { SceneManager::sceneUnloaded().Count(); }},
        {"activeSceneChanged", [] { SceneManager::activeSceneChanged().Count(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // The call runs in a child process, so the loop outlives each stop and can go on to the
        // next entry. The text is matched against what the child writes to stderr.
        EXPECT_DEATH(call(), "SCENE: SceneManager needs a World");
    }
}

}  // namespace
