/*
 * Checks how engine objects are identified, found and destroyed. Handles are followed from a live
 * object through its destruction to the creation of its successor, and lookups are tried by C++
 * type, by interface, by registered type name and across the scene. Destroy marks its target at
 * once but frees it during a later Step, while DestroyImmediate frees it within the call, so the
 * tests look at the state on both sides of a Step.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "Recorder.h"
#include "SceneTest.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Hit() const = 0;
};

struct Health : Behaviour, IDamageable {
    int Hit() const override { return 7; }
};
struct Armour : Behaviour {};

}  // namespace

GRAVIK_REFLECT_INTERFACE(IDamageable, "Test.IDamageable");
GRAVIK_REFLECT(Health, "Test.Health") {
    // Lookups that start from a TypeInfo know only what is registered here. The interface entry is
    // what lets a search for Test.IDamageable find a Health.
    type.Base<Behaviour>().Interface<IDamageable>();
}

using ObjectTest = SceneTest;

TEST_F(ObjectTest, HandlesReadNullOnceFreedAndIdsAreNeverReused) {
    SceneObject* a = Make("A");
    Health* health = a->AddComponent<Health>();
    Handle<SceneObject> ha = a;
    Handle<Behaviour> asBase = Handle<Health>(health);  // derived to base
    // IDamageable is a second base with no link to Object, so the handle has to find the engine
    // object behind an interface pointer.
    Handle<IDamageable> asInterface = static_cast<IDamageable*>(health);
    const int32_t id = a->InstanceId();
    EXPECT_NE(id, 0);
    EXPECT_EQ(Object::FindById(id), a);
    EXPECT_EQ(asInterface->Hit(), 7);
    EXPECT_EQ(asBase, Handle<Behaviour>(health));
    EXPECT_FALSE(Handle<SceneObject>());
    EXPECT_TRUE(Handle<SceneObject>() == nullptr);

    Object::DestroyImmediate(a);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(asInterface);
    EXPECT_EQ(ha.get(), nullptr);
    // A dead handle keeps the id it was made with, although get() returns null.
    EXPECT_EQ(ha.InstanceId(), id);
    EXPECT_EQ(Object::FindById(id), nullptr);

    // The freed slot is reused by the next object, but its id is new: the old handle stays null.
    SceneObject* b = Make("B");
    EXPECT_GT(b->InstanceId(), id);
    EXPECT_FALSE(ha);
    // The dead handle still works as a hash key and does not compare equal to the handle of the
    // new object.
    std::unordered_set<Handle<SceneObject>> set{ha, Handle<SceneObject>(b)};
    EXPECT_EQ(set.size(), 2u);
}

TEST_F(ObjectTest, ComponentLookupsByTypeInterfaceAndHierarchy) {
    SceneObject* root = Make("Root");
    SceneObject* hidden = Make("Hidden", &root->transform());
    SceneObject* leaf = Make("Leaf", &hidden->transform());
    SceneObject* other = Make("Other", &root->transform());
    Health* leafHealth = leaf->AddComponent<Health>();
    Health* otherHealth = other->AddComponent<Health>();
    Armour* rootArmour = root->AddComponent<Armour>();
    Armour* hiddenArmour = hidden->AddComponent<Armour>();
    hidden->SetActive(false);

    // Leaf is active itself but sits under the inactive Hidden, so the default search passes over
    // it and finds the component on Other.
    EXPECT_EQ(root->GetComponentInChildren<Health>(), otherHealth);
    EXPECT_EQ(root->GetComponentInChildren<Health>(true), leafHealth);  // depth first, pre-order
    EXPECT_EQ(root->GetComponentsInChildren<Health>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<IDamageable>(true).size(), 2u);
    EXPECT_EQ(leaf->GetComponentInParent<Armour>(), rootArmour);  // inactive objects on the way are passed
    EXPECT_EQ(leaf->GetComponentInParent<Armour>(true), hiddenArmour);
    EXPECT_EQ(leaf->GetComponentsInParent<Armour>(true).size(), 2u);

    const TypeInfo* damageable = TypeRegistry::Find("Test.IDamageable");
    ASSERT_NE(damageable, nullptr);
    EXPECT_EQ(other->GetComponent(*damageable), otherHealth);
    // A search by base type counts Health as a Behaviour but leaves out the Transform, which every
    // object here has as its first component.
    EXPECT_EQ(other->GetComponents(*TypeRegistry::Find("Behaviour")).size(), 1u);
    EXPECT_EQ(root->GetComponent(*damageable), nullptr);
    EXPECT_EQ(root->Components().front(), &root->transform());

    Component* added = leaf->AddComponent(*TypeRegistry::Find("Test.Health"));
    EXPECT_NE(dynamic_cast<Health*>(added), nullptr);
    LogCapture log;
    // SceneObject is no component type, and an object can have only one Transform. Both requests
    // return null and log one error each.
    EXPECT_EQ(leaf->AddComponent(*TypeRegistry::Find("SceneObject")), nullptr);
    EXPECT_EQ(leaf->AddComponent<Transform>(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(ObjectTest, GlobalSearchesSkipInactiveAndDestroyedObjects) {
    SceneObject* a = Make("Target");
    Health* inactiveHealth = a->AddComponent<Health>();
    a->SetActive(false);
    SceneObject* b = Make("Target");
    b->AddComponent<Health>();
    SceneObject* c = Make("Target");
    Health* last = c->AddComponent<Health>();
    EXPECT_EQ(SceneObject::Find("Target"), b);
    EXPECT_EQ(FindObjectsOfType<Health>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Health>(true).size(), 3u);

    // No Step follows, so b still exists in memory. The searches must skip it from the moment it
    // is marked.
    Object::Destroy(b);
    EXPECT_EQ(SceneObject::Find("Target"), c);
    EXPECT_EQ(FindObjectOfType<Health>(), last);
    // With inactive objects included, the first match is the one on a, which was created before
    // the others.
    EXPECT_EQ(FindObjectOfType<Health>(true), inactiveHealth);
}

TEST_F(ObjectTest, DontDestroyOnLoadMovesTheRootToThePersistentScene) {
    SceneObject* root = Make("Root");
    SceneObject* child = Make("Child", &root->transform());
    // Passing the child moves its whole tree, starting from the root, so the active scene is left
    // with no roots.
    SceneObject::DontDestroyOnLoad(child);
    EXPECT_EQ(root->scene(), &world().persistentScene());
    EXPECT_EQ(child->scene(), &world().persistentScene());
    EXPECT_EQ(world().activeScene().rootCount(), 0);
    EXPECT_EQ(SceneObject::Find("Child"), child);
}

TEST_F(ObjectTest, DestroyWaitsForItsDelayInGameTime) {
    Handle<SceneObject> a = Make("A");
    Object::Destroy(a.get(), 0.5f);
    SetFrameDelta(0.1f);
    // Four frames of 0.1 s reach 0.4 s, short of the 0.5 s delay, and the object is not even
    // marked as destroyed. The fifth frame reaches the delay and frees it.
    Step(4);
    EXPECT_TRUE(a);
    EXPECT_FALSE(a->IsDestroyed());
    Step(1);
    EXPECT_FALSE(a);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesTheObjectAndTheTransformCannotGo) {
    SceneObject* a = Make("A");
    Handle<Recorder> r = a->AddComponent<Recorder>();
    Recorder::Log().clear();
    Object::Destroy(r.get());
    // The handle can still be followed here, because the component is marked but not yet freed. It
    // reads null only after the Step.
    EXPECT_TRUE(r->IsDestroyed());
    Step();
    EXPECT_FALSE(r);
    EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"A:OnDisable", "A:OnDestroy"}));
    // The one component left is the Transform.
    EXPECT_EQ(a->Components().size(), 1u);

    LogCapture log;
    Object::Destroy(&a->transform());
    Step();
    EXPECT_FALSE(a->transform().IsDestroyed());
    EXPECT_TRUE(log.Contains(LogType::Error, "Transform"));
}

TEST_F(ObjectTest, EndingTheWorldRunsDisableAndDestroy) {
    Spawn("A");
    Spawn("B", {}, nullptr, false);  // never woke: nothing to report
    Recorder::Log().clear();
    EndWorld();
    EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"A:OnDisable", "A:OnDestroy"}));
}

TEST_F(ObjectTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    // The recorder writes A:Update before it runs the action, so the exception comes after that
    // entry. B updates after A, and its entry at the end shows that the loop went on.
    Spawn("A", [](Recorder& r) { r.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); }; });
    Spawn("B");
    Recorder::Log().clear();
    LogCapture log;
    Step();
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_EQ(Recorder::Log().back(), "B:Update");
}
