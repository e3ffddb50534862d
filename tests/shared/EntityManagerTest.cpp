/*
 * Pins down the registry that finds components by type, entity id and optional name. Entity stamps
 * its hierarchy with EntityID components, and the registry uses those stamps to turn an object or
 * component into an id. The behaviours below serve as type keys, and their reflection entries give
 * the base types a lookup walks through. Later tests follow entries through copying, destruction
 * and reload, where Object::Destroy only marks an object and Step runs the frame that removes it.
 * Tests therefore keep ids or handles, not raw pointers, for what they check after a Step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AssertRecorder.h"
#include "EngineTest.h"
#include "combat/Tag.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "shared/Entity.h"
#include "shared/EntityID.h"
#include "shared/EntityManager.h"
#include "shared/RegisterEntityComponent.h"

using namespace engine;
using namespace Gravik;

// The registry lives for the whole process and keeps every type key it ever made, so each test
// that depends on which keys exist uses types of its own.
namespace {

// For tests whose result does not depend on whether its type key already exists.
class Probe : public Behaviour {};
// This pair belongs to the type walk test alone. That test needs WalkDerived to have no key when
// it starts, so nothing else may register under it.
class WalkBase : public Behaviour {};
class WalkDerived : public WalkBase {};
// No test registers anything under this pair, which makes it the example of types without a key.
class UnusedBase : public Behaviour {};
class UnusedDerived : public UnusedBase {};
class Counted : public Behaviour {};
// The hero's parts register under entity 0 this way.
class OfTheHero : public Behaviour {
public:
    void Awake() override { EntityManager::Register<OfTheHero>(0, this); }
    // Passing the component along with the id limits the removal to its own entry. In a reload the
    // old copy gets here after the new one has taken entity 0, and must leave that entry alone.
    void OnDestroy() override { EntityManager::Unregister<OfTheHero>(this, 0); }
};
// Has no OnDestroy that unregisters it, so a destroyed one leaves its entry behind for the lookups
// to skip.
class Listed : public Behaviour {
public:
    int value = 0;
};
struct IRole {
    virtual ~IRole() = default;
};
class RoleBase : public Behaviour {};
// Can be registered under its class, its base class or the interface, which are separate keys.
class WithRole : public RoleBase, public IRole {};

}  // namespace

// The name given here, with its prefix, is the one that appears in the null component errors.
GRAVIK_REFLECT(Probe, "EntityTest.Probe") {
    type.Base<Behaviour>();
}
GRAVIK_REFLECT(WalkBase, "EntityTest.WalkBase") {
    type.Base<Behaviour>();
}
// The base named here is the link a lookup follows from WalkDerived to WalkBase.
GRAVIK_REFLECT(WalkDerived, "EntityTest.WalkDerived") {
    type.Base<WalkBase>();
}
GRAVIK_REFLECT(UnusedBase, "EntityTest.UnusedBase") {
    type.Base<Behaviour>();
}
GRAVIK_REFLECT(UnusedDerived, "EntityTest.UnusedDerived") {
    type.Base<UnusedBase>();
}
GRAVIK_REFLECT(Counted, "EntityTest.Counted") {
    type.Base<Behaviour>();
}
GRAVIK_REFLECT(OfTheHero, "EntityTest.OfTheHero") {
    type.Base<Behaviour>();
}
GRAVIK_REFLECT(Listed, "EntityTest.Listed") {
    type.Base<Behaviour>();
}
GRAVIK_REFLECT_INTERFACE(IRole, "EntityTest.IRole");
GRAVIK_REFLECT(RoleBase, "EntityTest.RoleBase") {
    type.Base<Behaviour>();
}
GRAVIK_REFLECT(WithRole, "EntityTest.WithRole") {
    type.Base<RoleBase>().Interface<IRole>();
}

namespace {

class EntityManagerTest : public EngineTest {};

TEST_F(EntityManagerTest, ASecondRegistrationWarnsOnceAndReplacesTheFirst) {
    Probe* first = Make("First")->AddComponent<Probe>();
    Probe* second = Make("Second")->AddComponent<Probe>();
    // Capturing starts once the objects are made, so the count covers the two registrations alone.
    LogCapture log;
    EntityManager::Register(41, first);
    EntityManager::Register(41, second);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    ASSERT_EQ(log.Entries().size(), 1u);
    // This warning uses the bare class name, while the null component errors use the reflected
    // name "EntityTest.Probe".
    EXPECT_EQ(log.Entries()[0].message,
              "Component of type Probe has already been Registered to this entity!");
    // The warning points at the newcomer, not at the component it replaces.
    EXPECT_EQ(log.Entries()[0].context, second);
    EXPECT_EQ(EntityManager::Get<Probe>(41), second);
}

TEST_F(EntityManagerTest, ANameMakesASubKeyApartFromTheBareIdAndFromAnEmptyName) {
    Probe* left = Make("Left")->AddComponent<Probe>();
    Probe* empty = Make("Empty")->AddComponent<Probe>();
    // Entity 12 gets two entries under separate keys. An empty name is still a name, so neither of
    // them answers a lookup by the bare id.
    EntityManager::Register(12, left, "Left");
    EntityManager::Register(12, empty, "");
    EXPECT_EQ(EntityManager::Get<Probe>(12, "Left"), left);
    EXPECT_EQ(EntityManager::Get<Probe>(12, ""), empty);
    // A lookup without a name does not fall back to a named entry.
    EXPECT_EQ(EntityManager::Get<Probe>(12), nullptr);
    EXPECT_EQ(EntityManager::Get<Probe>(12, "Right"), nullptr);

    EntityManager::Unregister<Probe>(12, "Left");
    EXPECT_EQ(EntityManager::Get<Probe>(12, "Left"), nullptr);
    EXPECT_EQ(EntityManager::Get<Probe>(12, ""), empty);
}

TEST_F(EntityManagerTest, UnregisteringWhatIsNotThereDoesNothingAndLogsNothing) {
    Probe* kept = Make("Kept")->AddComponent<Probe>();
    EntityManager::Register(7, kept);
    LogCapture log;
    EntityManager::Unregister<UnusedDerived>(7);  // a type never used as a key
    EntityManager::Unregister<Probe>(8);          // an id not there
    EntityManager::Unregister<Probe>(7, "Name");  // a sub-key not there
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(EntityManager::Get<Probe>(7), kept);
}

TEST_F(EntityManagerTest, TheTypeWalkStopsAtTheFirstTypeWithAKey) {
    WalkDerived* hero = Make("Hero")->AddComponent<WalkDerived>();
    // The template argument picks the key: hero is a WalkDerived but is stored under WalkBase, so
    // WalkDerived stays without a key.
    EntityManager::Register<WalkBase>(hero, 100);
    // No key for the derived type yet: the walk reaches the base type's key.
    EXPECT_EQ(EntityManager::Get<WalkDerived>(100), hero);
    EXPECT_EQ(EntityManager::Get<WalkBase>(100), hero);

    WalkDerived* other = Make("Other")->AddComponent<WalkDerived>();
    // A key belongs to the type, not to one entity. Registering for entity 200 thus also changes
    // what a WalkDerived lookup finds for entity 100.
    EntityManager::Register<WalkDerived>(other, 200);
    // Now the derived type has a key, and it holds nothing for entity 100.
    EXPECT_EQ(EntityManager::Get<WalkDerived>(100), nullptr);
    EXPECT_EQ(EntityManager::Get<WalkDerived>(200), other);
    // The entry for entity 100 is still there; only the way to it from the derived type has ended.
    EXPECT_EQ(EntityManager::Get<WalkBase>(100), hero);
    // An entry of the base type's key that is not a T is not returned as one.
    WalkBase* plain = Make("Plain")->AddComponent<WalkBase>();
    EntityManager::Register<WalkBase>(plain, 300);
    EXPECT_EQ(EntityManager::Get<UnusedDerived>(300), nullptr);
}

TEST_F(EntityManagerTest, AnInterfaceFindsOnlyWhatWasRegisteredUnderIt) {
    WithRole* asClass = Make("AsClass")->AddComponent<WithRole>();
    WithRole* asRole = Make("AsRole")->AddComponent<WithRole>();
    EntityManager::Register<RoleBase>(asClass, 1);
    EntityManager::Register<IRole>(asRole, 2);
    // The object does implement IRole, but it was stored under RoleBase, and an interface lookup
    // does not search the class keys.
    EXPECT_EQ(EntityManager::Get<IRole>(1), nullptr);
    // The cast gives the address of the IRole part, which is what a lookup by interface returns.
    EXPECT_EQ(EntityManager::Get<IRole>(2), static_cast<IRole*>(asRole));
    EXPECT_EQ(EntityManager::Get<RoleBase>(1), asClass);
    // The separation holds the other way too: an entry under the interface is not found through
    // the base class.
    EXPECT_EQ(EntityManager::Get<RoleBase>(2), nullptr);
    EntityManager::Unregister<IRole>(asRole, 2);
    EXPECT_EQ(EntityManager::Get<IRole>(2), nullptr);
}

TEST_F(EntityManagerTest, FilteredLookupsScanOneKeyInStoreOrderAndSkipDestroyedComponents) {
    // Holds because no other test registers a Listed.
    EXPECT_TRUE(EntityManager::GetAll<Listed>().empty());
    EXPECT_EQ(EntityManager::Get<Listed>(), nullptr);
    std::vector<Listed*> made;
    for (int i = 0; i < 4; ++i) {
        Listed* l = Make("Listed" + std::to_string(i))->AddComponent<Listed>();
        l->value = i;
        EntityManager::Register(1000 + i, l);
        made.push_back(l);
    }
    // Its entry for id 1001 stays in the store, since nothing unregisters it. The lookups below
    // have to pass over it.
    Object::DestroyImmediate(made[1]);
    EXPECT_EQ(EntityManager::GetAll<Listed>(), (std::vector<Listed*>{made[0], made[2], made[3]}));
    // Matches the values 1 and 3. The component with 1 is destroyed, so made[3] is the only
    // result.
    auto odd = [](Listed* l) { return l->value % 2 == 1; };
    EXPECT_EQ(EntityManager::GetAll<Listed>(odd), (std::vector<Listed*>{made[3]}));
    EXPECT_EQ(EntityManager::Get<Listed>(odd), made[3]);
    // Without a filter, the first living component in store order is returned.
    EXPECT_EQ(EntityManager::Get<Listed>(), made[0]);
    EXPECT_EQ(EntityManager::Get<Listed>([](Listed*) { return false; }), nullptr);
    // A lookup by id treats the destroyed component as missing as well.
    EXPECT_EQ(EntityManager::Get<Listed>(1001), nullptr);
}

TEST_F(EntityManagerTest, CountIsPerExactKeyWhicheverObjectIsPassed) {
    SceneObject* a = Make("A");
    SceneObject* b = Make("B");
    Counted* c1 = a->AddComponent<Counted>();
    Counted* c2 = b->AddComponent<Counted>();
    EntityManager::Register(5, c1);
    // The same id with a name is a second entry, so the count for the type becomes 2.
    EntityManager::Register(5, c2, "Named");
    EXPECT_EQ(EntityManager::Count<Counted>(*c1), 2);
    // This object has no Counted at all, yet the answer is 2: the argument does not narrow the
    // count to its entity.
    EXPECT_EQ(EntityManager::Count<Counted>(*b->AddComponent<Probe>()), 2);
    EXPECT_EQ(EntityManager::Count<Counted>(*Make("Elsewhere")), 2);
    EntityManager::Unregister<Counted>(5, "Named");
    EXPECT_EQ(EntityManager::Count<Counted>(), 1);
    // No walk: a type without its own key counts nothing.
    EXPECT_EQ(EntityManager::Count<UnusedDerived>(), 0);
}

TEST_F(EntityManagerTest, MissingComponentsAndTypesAreReportedAndNotStored) {
    SceneObject* host = Make("Host");
    Probe* registering = host->AddComponent<Probe>();
    // Destroyed this frame: still allocated until the frame's destruction flush, but none already.
    Probe* gone = Make("Gone")->AddComponent<Probe>();
    // Destroy takes effect for IsDestroyed at once, so the registry can refuse the component while
    // its memory is still there.
    Object::Destroy(gone);
    ASSERT_TRUE(gone->IsDestroyed());
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    // The first three cases know the type from the template argument and name it in the message.
    // The last two are given a null in place of a component or type, so their messages name none.
    const std::vector<Case> cases = {
        {"null with a type", [] { EntityManager::Register(3, static_cast<Probe*>(nullptr)); },
         "Cannot register null component! Type: EntityTest.Probe"},
        {"destroyed", [gone] { EntityManager::Register(3, gone); },
         "Cannot register null component! Type: EntityTest.Probe"},
        {"null resolved", [] { EntityManager::Register(static_cast<Probe*>(nullptr)); },
         "Cannot register null component! Type: EntityTest.Probe"},
        {"null registered", [registering] { EntityManager::Register(*registering, nullptr); },
         "Cannot register null component!"},
        {"null type", [registering] { EntityManager::Unregister(*registering, nullptr); },
         "Type cannot be null!"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the single entry expected is that case's own.
        LogCapture log;
        c.call();
        ASSERT_EQ(log.Entries().size(), 1u) << c.what;
        EXPECT_EQ(log.Entries()[0].type, LogType::Error) << c.what;
        EXPECT_EQ(log.Entries()[0].message, c.message) << c.what;
    }
    EXPECT_EQ(EntityManager::Get<Probe>(3), nullptr);
}

// The order is: an id passed in, the object's own stamp, the nearest entity above it, and last the
// object's own instance id.
TEST_F(EntityManagerTest, IdsResolveFromExplicitIdOwnStampNearestEntityElseOwnInstance) {
    SceneObject* root = Make("Root");
    Entity* entity = root->AddComponent<Entity>();
    SceneObject* late = Make("Late", &root->transform());  // added after the stamping
    SceneObject* stamped = Make("Stamped");
    stamped->AddComponent<EntityID>()->Init(77);
    SceneObject* lone = Make("Lone");

    // The explicit 9 is used as it is, although the object could supply an id of its own.
    EXPECT_EQ(EntityManager::GetIDIfNull(*lone->AddComponent<Probe>(), 9), 9);
    EXPECT_EQ(EntityManager::GetIDIfNull(*stamped->AddComponent<Probe>()), 77);
    // The object has no stamp of its own yet, so the id comes from the entity on its parent.
    EXPECT_EQ(EntityManager::GetIDIfNull(*late->AddComponent<Probe>()), entity->ID());
    // Resolving the id has left a stamp on the object that points to that entity.
    EXPECT_EQ(late->GetComponent<EntityID>()->entity.get(), entity);
    EXPECT_EQ(EntityManager::GetIDIfNull(*lone->GetComponent<Probe>()), lone->InstanceId());
    EXPECT_EQ(EntityManager::GetID(*lone), lone->InstanceId());

    Probe* registered = late->GetComponent<Probe>();
    // Without an id the registry resolves one from the component, here that of the root's entity.
    // That is why the lookup through root finds a component sitting on its child.
    EntityManager::Register(registered);
    EXPECT_EQ(EntityManager::Get<Probe>(*root), registered);
    EXPECT_TRUE(EntityManager::IsSelf(*registered, entity->ID()));
}

TEST_F(EntityManagerTest, AnEntityStampsItsWholeHierarchyAndIsFoundAsItsRoot) {
    SceneObject* root = Make("Root");
    SceneObject* child = Make("Child", &root->transform());
    // Stamping has to reach inactive objects too, or they would count as roots of their own.
    SceneObject* inactive = Make("Inactive", &child->transform());
    inactive->SetActive(false);
    Entity* entity = root->AddComponent<Entity>();

    // An entity takes the instance id of the object it sits on, and the stamps below it repeat
    // that number.
    EXPECT_EQ(entity->ID(), root->InstanceId());
    for (SceneObject* o : {root, child, inactive}) {
        ASSERT_NE(o->GetComponent<EntityID>(), nullptr) << o->name();
        EXPECT_EQ(o->GetComponent<EntityID>()->ID, root->InstanceId()) << o->name();
        EXPECT_EQ(EntityManager::Get(*o), root) << o->name();
    }
    EXPECT_EQ(EntityManager::Get(root->InstanceId()), root);
    EXPECT_EQ(EntityManager::Get<Entity>(*inactive), entity);
    // An object of no registered entity is its own root.
    SceneObject* outside = Make("Outside");
    EXPECT_EQ(EntityManager::Get(*outside), outside);
    // By object, one outside any entity yields itself; by id there is no object to fall back on,
    // so the result is null.
    EXPECT_EQ(EntityManager::Get(outside->InstanceId()), nullptr);

    // A second Init stamps nothing again.
    SceneObject* added = Make("Added", &root->transform());
    // The entity has already been initialized when the component was added, so this call changes
    // nothing and the new child stays without a stamp.
    entity->Init();
    EXPECT_EQ(added->GetComponent<EntityID>(), nullptr);
}

// A projectile that bounces on copies itself, live: the copy is an entity of its own, and the
// original stays registered under its id.
TEST_F(EntityManagerTest, ACopyOfALiveEntityTakesAnIdOfItsOwn) {
    LogCapture log;
    SceneObject* original = Make("Axe");
    SceneObject* blade = Make("Blade", &original->transform());
    original->AddComponent<Entity>();
    blade->AddComponent<Probe>();
    // Stored under the original's id, resolved through the stamp on the blade, so the copied
    // hierarchy contains a registered component as well.
    EntityManager::Register<Probe>(blade->GetComponent<Probe>());

    SceneObject* copy = Instantiate(*original, Vector3(1, 0, 0), Quaternion::identity(), nullptr);
    ASSERT_NE(copy, nullptr);
    // The original's stamps hold its id. The copy must not go on using that number, or both would
    // share one entity.
    EXPECT_NE(EntityManager::GetID(*copy), EntityManager::GetID(*original));
    // The copied child follows the root of its own copy, not the original's.
    EXPECT_EQ(EntityManager::GetID(*copy->transform().GetChild(0)), copy->InstanceId());
    EXPECT_EQ(EntityManager::Get(original->InstanceId()), original);
    EXPECT_EQ(EntityManager::Get(copy->InstanceId()), copy);
    // A warning would mean that the copy had registered over an entry of the original.
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

TEST_F(EntityManagerTest, DestroyingTheRootTakesEveryStampedObjectAndUnregisters) {
    SceneObject* root = Make("Root");
    SceneObject* child = Make("Child", &root->transform());
    // The stamp, not the parent link, decides what goes with the entity: this object is moved out
    // below and is still destroyed with the root.
    SceneObject* movedOut = Make("MovedOut", &root->transform());
    SceneObject* destroyedFirst = Make("DestroyedFirst", &root->transform());
    root->AddComponent<Entity>();
    // Kept as a number because root can't be asked for it after it is destroyed.
    const int32_t id = root->InstanceId();
    movedOut->transform().SetParent(nullptr);
    // One stamped object is gone before the root, so the root's destruction also has to cope with
    // a member that no longer exists.
    Object::Destroy(destroyedFirst);
    Step();

    // Handles turn false when their object is destroyed, where raw pointers would dangle.
    Handle<SceneObject> handles[] = {Handle<SceneObject>(root), Handle<SceneObject>(child),
                                     Handle<SceneObject>(movedOut)};
    // Compared as a difference, so entities registered elsewhere do not matter.
    const int entities = EntityManager::Count<Entity>();
    Object::Destroy(root);
    Step();
    for (const auto& h : handles) EXPECT_FALSE(h);
    EXPECT_EQ(EntityManager::Count<Entity>(), entities - 1);
    EXPECT_EQ(EntityManager::Get(id), nullptr);
    EXPECT_EQ(EntityManager::Get<Entity>(id), nullptr);
}

TEST_F(EntityManagerTest, BindToChildEntityBindsARootToItsFirstActiveChildEntity) {
    SceneObject* root = Make("Root");
    // Comes first among the children but is inactive, so the search must pass it by.
    SceneObject* sleeping = Make("Sleeping", &root->transform());
    sleeping->AddComponent<Entity>();
    sleeping->SetActive(false);
    // Has no entity itself. The search goes down through it and finds Deep before it gets to the
    // later sibling.
    SceneObject* holder = Make("Holder", &root->transform());
    SceneObject* deep = Make("Deep", &holder->transform());
    Entity* entity = deep->AddComponent<Entity>();
    Make("Later", &root->transform())->AddComponent<Entity>();

    Entity::BindToChildEntity(*root);
    ASSERT_NE(root->GetComponent<EntityID>(), nullptr);
    EXPECT_EQ(EntityManager::GetID(*root), entity->ID());
    // The root object of the entity is Deep, although Deep lies below the object that was asked
    // about.
    EXPECT_EQ(EntityManager::Get(*root), deep);

    // The root goes with the entity it is bound to.
    Handle<SceneObject> rootHandle(root);
    // Destroying the child takes its ancestor along, because the ancestor carries the child's
    // stamp.
    Object::Destroy(deep);
    Step();
    EXPECT_FALSE(rootHandle);
}

TEST_F(EntityManagerTest, BindToChildEntityLeavesRootsWithTheirOwnEntityOrNoChildEntity) {
    SceneObject* own = Make("Own");
    Entity* ownEntity = own->AddComponent<Entity>();
    Make("Child", &own->transform())->AddComponent<Entity>();
    // The object's own entity takes precedence, and the child's entity does not replace it.
    Entity::BindToChildEntity(*own);
    EXPECT_EQ(EntityManager::GetID(*own), ownEntity->ID());

    SceneObject* bare = Make("Bare");
    Make("Plain", &bare->transform());
    Entity::BindToChildEntity(*bare);
    // With no entity below it, the object is left without a stamp.
    EXPECT_EQ(bare->GetComponent<EntityID>(), nullptr);
}

TEST_F(EntityManagerTest, RegisterEntityComponentListsRegisterForTheEntityAndLeaveOnDestroy) {
    SceneObject* root = Make("Root");
    root->AddComponent<Entity>();
    Probe* probe = root->AddComponent<Probe>();
    Counted* counted = root->AddComponent<Counted>();
    SceneObject* listHost = Make("List", &root->transform());
    // The host stays inactive while its lists are filled, because the registering happens when it
    // is activated.
    listHost->SetActive(false);
    auto* list = listHost->AddComponent<RegisterEntityComponent>();
    // The empty handle in the middle gives one error and must not stop the entry after it from
    // being registered.
    list->Components = {Handle<Component>(probe), Handle<Component>(), Handle<Component>(counted)};
    auto* custom = listHost->AddComponent<RegisterEntityComponentAs>();
    custom->UseCustomEntityId = true;
    // The field takes a fraction, but ids are whole numbers: -3.9 becomes -3, not -4.
    custom->CustomEntityId = -3.9f;  // truncated toward zero
    custom->ComponentEntry = {{Handle<Component>(probe), "Left"}, {Handle<Component>(counted), ""}};

    LogCapture log;
    listHost->SetActive(true);
    EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{"Cannot register null component!"});
    // The first list has no custom id, so it registers under the entity its host belongs to, found
    // through the parent.
    const int32_t id = root->InstanceId();
    EXPECT_EQ(EntityManager::Get<Probe>(id), probe);
    EXPECT_EQ(EntityManager::Get<Counted>(id), counted);
    EXPECT_EQ(EntityManager::Get<Probe>(-3, "Left"), probe);
    EXPECT_EQ(EntityManager::Get<Counted>(-3, ""), counted);
    EXPECT_EQ(EntityManager::Get<Probe>(-3), nullptr);

    // Only the host of the lists is destroyed. The components themselves live on root and survive,
    // yet their entries must go.
    Object::Destroy(listHost);
    Step();
    EXPECT_EQ(EntityManager::Get<Probe>(id), nullptr);
    EXPECT_EQ(EntityManager::Get<Counted>(id), nullptr);
    EXPECT_EQ(EntityManager::Get<Probe>(-3, "Left"), nullptr);
    EXPECT_EQ(EntityManager::Get<Counted>(-3, ""), nullptr);
}

// A reload builds the new copy before the old one's destruction runs: the newcomers' entries
// outlive the old copy's unregistering.
TEST_F(EntityManagerTest, AReloadKeepsTheEntriesTheNewCopyTookFromTheOldOne) {
    // Builds the object inactive, so that the custom id and the list are in place before
    // activation registers anything.
    const auto copy = [this](const char* name) {
        SceneObject* root = Make(name);
        root->SetActive(false);
        root->AddComponent<OfTheHero>();
        auto* list = root->AddComponent<RegisterEntityComponent>();
        list->UseCustomEntityId = true;
        list->CustomEntityId = 5;
        list->Components = {Handle<Component>(root->AddComponent<Probe>())};
        root->SetActive(true);
        return root;
    };
    SceneObject* old = copy("Old");
    // The old copy is only marked here. Its OnDestroy runs in the Step below, after the new copy
    // has registered under the same ids.
    Object::Destroy(old);
    LogCapture log;
    SceneObject* fresh = copy("New");
    Step();
    EXPECT_TRUE(log.Entries().empty()) << "a stale entry is replaced silently";
    // The old copy has unregistered by now, but the entries hold the new copy's components, so
    // they stay.
    EXPECT_EQ(EntityManager::Get<OfTheHero>(0), fresh->GetComponent<OfTheHero>());
    EXPECT_EQ(EntityManager::Get<Probe>(5), fresh->GetComponent<Probe>());

    // With no newcomer this time, the same unregistering does empty both entries.
    Object::Destroy(fresh);
    Step();
    EXPECT_EQ(EntityManager::Get<OfTheHero>(0), nullptr);
    EXPECT_EQ(EntityManager::Get<Probe>(5), nullptr);
}

TEST_F(EntityManagerTest, RegisterEntityComponentListsLoadFromAScene) {
    // The reference 10 names the Probe by its id within the scene. No custom id is given, so the
    // entry falls under the entity on Root and is found with Root's instance id.
    LoadSceneJson(R"({"objects": [
        {"id": 1, "name": "Root", "components": [
            {"type": "Entity"},
            {"type": "EntityTest.Probe", "id": 10},
            {"type": "RegisterEntityComponentAs",
             "fields": {"ComponentEntry": [{"Component": {"$ref": 10}, "Name": "Eye"}]}}]}]})");
    SceneObject* root = SceneObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(EntityManager::Get<Probe>(root->InstanceId(), "Eye"), root->GetComponent<Probe>());
}

TEST_F(EntityManagerTest, IsPlayerReadsTheTagOfTheEntityRoot) {
    SceneObject* hero = Make("Hero");
    hero->SetTag(Tag::Player);
    // Has no tag of its own and counts as the player through the root of its entity.
    SceneObject* light = Make("Light", &hero->transform());
    hero->AddComponent<Entity>();
    SceneObject* taggedLoner = Make("Loner");
    taggedLoner->SetTag(Tag::Player);  // tagged, but no entity is registered for it
    SceneObject* monster = Make("Monster");
    monster->AddComponent<Entity>();

    EXPECT_TRUE(Tag::IsPlayer(*light));
    EXPECT_TRUE(Tag::IsPlayer(hero->InstanceId()));
    // The tag alone is not enough; the object also has to belong to a registered entity.
    EXPECT_FALSE(Tag::IsPlayer(*taggedLoner));
    EXPECT_FALSE(Tag::IsPlayer(*monster));
}

TEST_F(EntityManagerTest, ATypeOutsideReflectionIsMisuse) {
    // Has no reflection entry on purpose, so the registry has no type to build a key from.
    struct Unregistered : Behaviour {};
    // Made before the calls that assert, so that it can collect their messages for the check at
    // the end.
    AssertRecorder asserts;
    Unregistered* u = Make("U")->AddComponent<Unregistered>();
    EntityManager::Register(1, u);
    // The misuse stores nothing, and the lookup gives null.
    EXPECT_EQ(EntityManager::Get<Unregistered>(1), nullptr);
    EXPECT_FALSE(asserts.Messages().empty());
}

}  // namespace
