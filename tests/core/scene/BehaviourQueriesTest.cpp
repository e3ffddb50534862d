/*
 * Checks component searches on an object, its children and its parents, then registry lookups by
 * name, tag and layer, and last a few small helpers. The searches hinge on whether a component
 * counts as live, so that rule is tested first and later tests build on it. Markers are placed in
 * small trees with disabled or inactive members to separate the cases. The tests that change
 * process-wide layer state hold a guard that puts it back when they end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "core/objects/SceneObjects.h"
#include "core/scene/ComponentX.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "shared/EntityID.h"

using namespace engine;
using namespace Gravik;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Marker : public Behaviour {};

// Puts back the process-wide layer names and layer registry that a test changes.
class SavedLayers {
public:
    // Entries are kept as shared pointers, in the registry's key order. That undoes replaced,
    // added and removed keys, but not edits made inside a saved list, so tests under this guard
    // set new lists instead.
    SavedLayers() {
        for (int layer = 0; layer < 32; ++layer) names_[layer] = LayerMask::LayerToName(layer);
        for (int layer : LayeredObjects::Keys()) entries_.emplace_back(layer, LayeredObjects::Get(layer));
    }
    ~SavedLayers() {
        for (int layer = 0; layer < 32; ++layer) LayerMask::SetLayerName(layer, names_[layer]);
        // Clearing first drops keys the test added; setting the saved ones again in order also
        // restores the key order that GetAllByLayerMask follows.
        LayeredObjects::Clear();
        for (const auto& [layer, list] : entries_) LayeredObjects::Set(layer, list);
    }
    SavedLayers(const SavedLayers&) = delete;
    SavedLayers& operator=(const SavedLayers&) = delete;

private:
    std::string names_[32];
    std::vector<std::pair<int, std::shared_ptr<SceneObjectList>>> entries_;
};

}  // namespace

GRAVIK_REFLECT(Marker, "Test.Calls.Marker") {
    type.Base<Behaviour>();
}

namespace {

class BehaviourQueries : public EngineTest {
protected:
    // Adds a new Marker even when the object has one already, so repeated calls give components in
    // a known order.
    Marker* Mark(SceneObject* object, bool enabled = true) {
        Marker* marker = object->AddComponent<Marker>();
        marker->SetEnabled(enabled);
        return marker;
    }
};

TEST_F(BehaviourQueries, LiveRule) {
    struct Case {
        const char* name;
        bool objectActive;
        bool parentActive;
        bool enabled;
        bool live;
    };
    // The last row has both of the object's own flags on, yet the inactive parent makes the result
    // false: the check follows the hierarchy, not just the object's own active flag.
    const std::vector<Case> cases = {
        {"enabled on an active object", true, true, true, true},
        {"disabled on an active object", true, true, false, false},
        {"enabled on an inactive object", false, true, true, false},
        {"enabled under an inactive parent", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = Make("Parent");
        SceneObject* object = Make("Object", &parent->transform());
        Marker* marker = Mark(object, c.enabled);
        object->SetActive(c.objectActive);
        parent->SetActive(c.parentActive);
        EXPECT_EQ(ComponentX::IsEnabledAndActiveInHierarchy(marker), c.live);
    }
}

// A template lies outside every scene: its own enabled flag decides, whatever its active flag.
TEST_F(BehaviourQueries, TemplateIsJudgedByTheEnabledFlagAlone) {
    SceneObject* enabled = MakeTemplate(
        R"({"objects":[{"name":"Off","active":false,"components":[{"type":"Test.Calls.Marker"}]}]})");
    SceneObject* disabled = MakeTemplate(R"({"objects":[{"name":"Off","active":false,
        "components":[{"type":"Test.Calls.Marker","enabled":false}]}]})");
    ASSERT_TRUE(enabled && disabled);
    ASSERT_FALSE(enabled->activeInHierarchy());
    EXPECT_TRUE(ComponentX::IsEnabledAndActiveInHierarchy(enabled->GetComponent<Marker>()));
    EXPECT_FALSE(ComponentX::IsEnabledAndActiveInHierarchy(disabled->GetComponent<Marker>()));
    EXPECT_EQ(ComponentX::GetComponent<Marker>(enabled, false), enabled->GetComponent<Marker>());
}

TEST_F(BehaviourQueries, OnlyTheFirstComponentOfTheTypeIsConsidered) {
    SceneObject* object = Make("Object");
    Marker* off = Mark(object, false);
    Marker* on = Mark(object, true);
    // The first Marker is picked and then judged. It is disabled, so the result is null even
    // though the second one is live; the list query below judges each component separately.
    EXPECT_EQ(ComponentX::GetComponent<Marker>(object, false), nullptr);
    EXPECT_EQ(ComponentX::GetComponent<Marker>(object, true), off);
    EXPECT_THAT(ComponentX::GetComponents<Marker>(object, false), ElementsAre(on));
    EXPECT_THAT(ComponentX::GetComponents<Marker>(&object->transform(), true), ElementsAre(off, on));

    // Components without an enabled flag always count, also on an inactive object.
    object->SetActive(false);
    EXPECT_EQ(ComponentX::GetComponent<Marker>(on, false), nullptr);
    EXPECT_EQ(ComponentX::GetComponent<Transform>(on, false), &object->transform());
}

// Root (marked) with children: A (grandchild G marked), B (marked, disabled), C (inactive, marked).
TEST_F(BehaviourQueries, ChildrenOnlyQueries) {
    SceneObject* root = Make("Root");
    // The root's own Marker is in no expected result; it shows that the start object is left out.
    Mark(root);
    SceneObject* a = Make("A", &root->transform());
    Marker* g = Mark(Make("G", &a->transform()));
    Marker* b = Mark(Make("B", &root->transform()), false);
    SceneObject* cObject = Make("C", &root->transform());
    Marker* c = Mark(cObject);
    cObject->SetActive(false);

    struct Case {
        bool grandchildren;
        bool inactive;
        Marker* first;
        std::vector<Marker*> all;
    };
    // With grandchildren, B counts although its Marker is disabled, because its object is active;
    // C joins when inactive objects are included. Without grandchildren the live rule applies: A
    // has no Marker of its own, B is disabled and C inactive, so the result is empty until
    // inactive ones are allowed, giving B and C. G comes before B because A's subtree is walked
    // first.
    const std::vector<Case> cases = {
        {true, false, g, {g, b}},
        {true, true, g, {g, b, c}},
        {false, false, nullptr, {}},
        {false, true, b, {b, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "grandchildren " << k.grandchildren << ", inactive " << k.inactive);
        EXPECT_EQ(ComponentX::GetComponentInChildrenOnly<Marker>(root, k.grandchildren, k.inactive), k.first);
        EXPECT_EQ(ComponentX::GetComponentsInChildrenOnly<Marker>(root, k.grandchildren, k.inactive), k.all);
    }
    EXPECT_THAT(ComponentX::GetComponentsInChildrenOnly<Marker>(g, true, true), IsEmpty());
}

// Top (marked) > Middle (marked, disabled) > Leaf.
TEST_F(BehaviourQueries, ParentQueries) {
    SceneObject* top = Make("Top");
    Marker* topMarker = Mark(top);
    SceneObject* middle = Make("Middle", &top->transform());
    Marker* middleMarker = Mark(middle, false);
    SceneObject* leaf = Make("Leaf", &middle->transform());

    // The first flag extends the search past the direct parent, the second admits components that
    // are not live. Middle's Marker is disabled, so with both flags off nothing is found.
    EXPECT_EQ(ComponentX::GetComponentInParentOnly<Marker>(leaf, false, false), nullptr);
    EXPECT_EQ(ComponentX::GetComponentInParentOnly<Marker>(leaf, false, true), middleMarker);
    // The engine's upward search counts a disabled behaviour on an active object.
    EXPECT_EQ(ComponentX::GetComponentInParentOnly<Marker>(leaf, true, false), middleMarker);
    EXPECT_THAT(ComponentX::GetComponentsInParentOnly<Marker>(leaf, false, false), IsEmpty());
    EXPECT_THAT(ComponentX::GetComponentsInParentOnly<Marker>(leaf, true, false),
                ElementsAre(middleMarker, topMarker));
    EXPECT_EQ(ComponentX::GetComponentInParentOnly<Marker>(top, true, true), nullptr);
    EXPECT_THAT(ComponentX::GetComponentsInParentOnly<Marker>(top, true, true), IsEmpty());

    // With the middle switched off, the search of active objects skips it (and the leaf under it);
    // the walk that includes inactive objects stops there.
    middle->SetActive(false);
    EXPECT_EQ(ComponentX::GetComponentInParent<Marker>(leaf, false), topMarker);
    EXPECT_EQ(ComponentX::GetComponentInParent<Marker>(leaf, true), middleMarker);
    EXPECT_EQ(ComponentX::GetComponentInParent<Marker>(&leaf->transform(), true), middleMarker);
}

TEST_F(BehaviourQueries, RegistryLookups) {
    // Covers the layer name and the layer entry set below, not the name and tag entries; those use
    // keys with a "Calls." prefix, which keeps them clear of other tests' keys.
    SavedLayers saved;
    SceneObject* hero = Make("Hero");
    SceneObject* boss = Make("Boss");
    SceneObjects::Set("Calls.Hero", Handle<SceneObject>(hero));
    TaggedObjects::Set("Calls.Empty", std::make_shared<SceneObjectList>());
    // Order matters: the single lookup by tag returns the front entry, so boss has to come before
    // hero.
    TaggedObjects::Set("Calls.Boss", std::make_shared<SceneObjectList>(SceneObjectList{boss, hero}));
    LayerMask::SetLayerName(9, "Calls.Layer");
    LayeredObjects::Set(9, std::make_shared<SceneObjectList>(SceneObjectList{hero}));

    EXPECT_EQ(ComponentX::GetByName(nullptr, "Calls.Hero"), hero);
    EXPECT_EQ(ComponentX::GetByName(nullptr, "Calls.Nobody"), nullptr);
    EXPECT_EQ(ComponentX::GetByTag(nullptr, "Calls.Boss"), boss);
    EXPECT_EQ(ComponentX::GetByTag(nullptr, "Calls.Empty"), nullptr);
    // Compares pointers: the caller gets the registry's own list, even an empty one, while an
    // unknown tag gives null.
    EXPECT_EQ(ComponentX::GetAllByTag(nullptr, "Calls.Empty"), TaggedObjects::Get("Calls.Empty"));
    EXPECT_EQ(ComponentX::GetAllByTag(nullptr, "Calls.Unknown"), nullptr);
    EXPECT_EQ(ComponentX::GetByLayer(nullptr, "Calls.Layer"), hero);
    EXPECT_EQ(ComponentX::GetByLayer(nullptr, 9), hero);
    EXPECT_EQ(ComponentX::GetByLayer(nullptr, "Calls.NoSuchLayer"), nullptr);
    EXPECT_EQ(ComponentX::GetAllByLayer(nullptr, "Calls.NoSuchLayer"), nullptr);

    // A destroyed object is never handed out.
    Object::DestroyImmediate(boss);
    // Hero is alive and second in the list, yet the result is null: the lookup checks the front
    // entry and does not move on to the next.
    EXPECT_EQ(ComponentX::GetByTag(nullptr, "Calls.Boss"), nullptr);
    Object::DestroyImmediate(hero);
    EXPECT_EQ(ComponentX::GetByName(nullptr, "Calls.Hero"), nullptr);
}

TEST_F(BehaviourQueries, GetAllByLayerMaskFollowsTheRegistryKeyOrder) {
    SavedLayers saved;
    SceneObject* a27 = Make("A27");
    SceneObject* b14 = Make("B14");
    SceneObject* c14 = Make("C14");
    SceneObject* d31 = Make("D31");
    SceneObject* e3 = Make("E3");
    // Empties the registry so the four lists below are its sole content; otherwise a mask of -1
    // could match layers registered elsewhere. The keys then go in as 27, 14, 31, 3, and results
    // are expected in that order rather than by layer number.
    LayeredObjects::Clear();
    LayeredObjects::Set(27, std::make_shared<SceneObjectList>(SceneObjectList{a27}));
    LayeredObjects::Set(14, std::make_shared<SceneObjectList>(SceneObjectList{b14, c14}));
    LayeredObjects::Set(31, std::make_shared<SceneObjectList>(SceneObjectList{d31}));
    LayeredObjects::Set(3, std::make_shared<SceneObjectList>(SceneObjectList{e3}));

    struct Case {
        int32_t mask;
        std::vector<SceneObject*> objects;
    };
    // 0x8004000 is bit 27 plus bit 14, which gives A27 and then the two objects of layer 14.
    // 0x80000000 is bit 31, the sign bit, hence the cast; -1 has all 32 bits set and matches every
    // key.
    const std::vector<Case> cases = {
        {0, {}},
        {0x8004000, {a27, b14, c14}},
        {static_cast<int32_t>(0x80000000u), {d31}},
        {-1, {a27, b14, c14, d31, e3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask);
        std::vector<SceneObject*> found;
        for (const auto& handle : ComponentX::GetAllByLayerMask(nullptr, c.mask))
            found.push_back(handle.get());
        EXPECT_EQ(found, c.objects);
    }
    // The result is the caller's own list.
    SceneObjectList mine = ComponentX::GetAllByLayerMask(nullptr, 1 << 27);
    mine.clear();
    EXPECT_EQ(LayeredObjects::Get(27)->size(), 1u);
}

TEST_F(BehaviourQueries, GetIdPrefersTheEntityId) {
    Marker* plain = Mark(Make("Plain"));
    EXPECT_EQ(ComponentX::GetID(plain), plain->sceneObject().InstanceId());

    SceneObject* root = Make("Root");
    SceneObject* part = Make("Part", &root->transform());
    // Both objects get the root's instance id, so the result for part differs from its own
    // instance id and shows that EntityID takes precedence. For root the two are equal.
    for (SceneObject* o : {root, part}) o->AddComponent<EntityID>()->ID = root->InstanceId();
    EXPECT_EQ(ComponentX::GetID(Mark(part)), root->InstanceId());
    EXPECT_EQ(ComponentX::GetID(Mark(root)), root->InstanceId());
}

TEST_F(BehaviourQueries, TrySwallowsEveryFailureSilently) {
    LogCapture capture;
    bool after = false;
    ComponentX::Try(nullptr, [] { throw std::runtime_error("boom"); });
    // An int is not a std::exception, so Try has to catch thrown values of every type.
    ComponentX::Try(nullptr, [] { throw 42; });
    ComponentX::Try(nullptr, [&after] { after = true; });
    EXPECT_TRUE(after);
    // Swallowed failures leave no log entry at all, so a caller gets no hint that its function
    // stopped early.
    EXPECT_THAT(capture.Messages(), IsEmpty());
}

TEST_F(BehaviourQueries, GetOrAddComponentAddsOnlyWhenMissing) {
    SceneObject* object = Make("Object");
    Marker* host = Mark(object);
    EXPECT_EQ(ComponentX::GetOrAddComponent<Marker>(host), host);
    EntityID* added = ComponentX::GetOrAddComponent<EntityID>(host);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ComponentX::GetOrAddComponent<EntityID>(host), added);
    EXPECT_EQ(object->GetComponents<EntityID>().size(), 1u);
}

}  // namespace
