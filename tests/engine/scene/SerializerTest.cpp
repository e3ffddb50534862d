/*
 * Checks that object trees survive being written to JSON, read back, copied and refilled, and that
 * bad input costs one log line rather than the whole load. Linker and Holder carry handles in
 * various kinds of field, since the hard part is references: one that points inside the copied
 * tree must move to the copy, while one that points outside must stay as it is. Decode fills a
 * scene, DecodeTemplate makes a tree that belongs to no scene, and Instantiate copies either kind
 * of tree. Error tests catch the log with LogCapture and compare the path each message starts
 * with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "SceneTest.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSerializer.h"

using namespace engine;
using nlohmann::json;

namespace {

using Lines = std::vector<std::string>;

// The registration further down gives these fields the names that the JSON texts use as keys. The
// handles cover an object, a component, a transform and a list, and count is a plain value to tell
// copied data from defaults.
struct Linker : Behaviour {
    Handle<SceneObject> target;
    Handle<Recorder> recorder;
    Handle<Transform> place;
    std::vector<Handle<SceneObject>> others;
    int count = 0;
};

// A plain record with no behaviour base, so that a handle can sit one level down inside another
// component's field.
struct Seat {
    Handle<SceneObject> who;
    int n = 0;
};

// References in every kind of place a field can hold them.
struct Holder : Behaviour {
    std::optional<Handle<Transform>> maybe;
    Seat slot;
    std::vector<Seat> slots;
    std::map<std::string, Handle<SceneObject>> named;
    std::vector<std::optional<Handle<Linker>>> linkers;
    // Not registered as a field: it travels through the Level property, that is, through Level()
    // and SetLevel().
    int level = 0;
    int Level() const { return level; }
    void SetLevel(int value) { level = value; }
};

class SerializerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The log is shared between tests, so lines from an earlier one would break the exact
        // comparisons.
        Recorder::Log().clear();
    }
    // The text must be valid JSON, since parse throws otherwise. The path is the name
    // DecodeTemplate is given for the source.
    static SceneObject* Template(const char* text) {
        return SceneSerializer::DecodeTemplate(json::parse(text), "Templates/T.json");
    }
};

}  // namespace

GRAVIK_REFLECT(Linker, "Test.Linker") {
    type.Base<Behaviour>()
        .Field("target", &Linker::target)
        .Field("recorder", &Linker::recorder)
        .Field("place", &Linker::place)
        .Field("others", &Linker::others)
        .Field("count", &Linker::count);
}
GRAVIK_REFLECT(Seat, "Test.Seat") {
    type.Field("who", &Seat::who).Field("n", &Seat::n);
}
GRAVIK_REFLECT(Holder, "Test.Holder") {
    type.Base<Behaviour>()
        .Field("maybe", &Holder::maybe)
        .Field("slot", &Holder::slot)
        .Field("slots", &Holder::slots)
        .Field("named", &Holder::named)
        .Field("linkers", &Holder::linkers)
        .Property("Level", &Holder::Level, &Holder::SetLevel, Access::Public, true);
}

// Instantiate copies objects directly; what it makes must be what a trip through the file format
// makes, wherever the references sit.
TEST_F(SerializerTest, ACopyIsWhatTheFileFormatRoundTripGives) {
    // Stays outside the copied tree, so every handle to it must still point to this same object in
    // both copies.
    SceneObject* outside = Make("Outside");
    SceneObject* root = Make("Root");
    root->SetTag("Tower");
    root->transform().SetLocalPosition({1, 2, 3});
    root->transform().SetLocalScale({2, 2, 1});
    SceneObject* child = Make("Child", &root->transform());
    child->SetActive(false);
    SceneObject* grandchild = Make("Grandchild", &child->transform());
    auto* linker = child->AddComponent<Linker>();
    linker->target = root;
    linker->place = &grandchild->transform();
    // One handle out of the tree, one into it and one null, so a single list shows all three
    // outcomes, with order and length kept.
    linker->others = {outside, grandchild, nullptr};
    linker->SetEnabled(false);
    auto* holder = root->AddComponent<Holder>();
    holder->maybe = &child->transform();
    holder->slot = {grandchild, 4};
    holder->slots = {{outside, 1}, {root, 2}};
    holder->named = {{"in", child}, {"out", outside}};
    holder->linkers = {linker, std::nullopt};
    holder->SetLevel(7);

    SceneObject* copy = Instantiate(*root);
    // The same tree taken the long way, encoded to JSON and decoded again, as the yardstick for
    // the direct copy.
    SceneObject* viaFile = SceneSerializer::DecodeCopy(SceneSerializer::Encode(*root), nullptr, {}, "Test");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(viaFile, nullptr);
    // Comparing the encodings covers names, tags, transforms, flags and fields at once. Two
    // separate trees can match here only if the ids written for references don't depend on which
    // instance was encoded.
    EXPECT_EQ(SceneSerializer::Encode(*copy), SceneSerializer::Encode(*viaFile));

    auto* copied = copy->GetComponent<Holder>();
    SceneObject& copiedChild = copy->transform().GetChild(0)->sceneObject();
    SceneObject& copiedGrandchild = copiedChild.transform().GetChild(0)->sceneObject();
    // The encodings could agree and both be wrong, so the handles are also checked one by one.
    // Those to child, grandchild and root must lead to their counterparts under copy.
    EXPECT_EQ(copied->maybe->get(), &copiedChild.transform());
    EXPECT_EQ(copied->slot.who.get(), &copiedGrandchild);
    EXPECT_EQ(copied->slot.n, 4);
    EXPECT_EQ(copied->slots[0].who.get(), outside);
    EXPECT_EQ(copied->slots[1].who.get(), copy);
    EXPECT_EQ(copied->named.at("in").get(), &copiedChild);
    EXPECT_EQ(copied->named.at("out").get(), outside);
    EXPECT_EQ(copied->linkers[0]->get(), copiedChild.GetComponent<Linker>());
    // An empty optional must stay empty and not turn into an optional that holds a null handle.
    EXPECT_FALSE(copied->linkers[1].has_value());
    EXPECT_EQ(copied->Level(), 7);
    EXPECT_FALSE(copiedChild.activeSelf());
    EXPECT_FALSE(copiedChild.GetComponent<Linker>()->enabled());
    EXPECT_EQ(copiedChild.GetComponent<Linker>()->others,
              (std::vector<Handle<SceneObject>>{outside, &copiedGrandchild, nullptr}));
    // The original is untouched.
    EXPECT_EQ(holder->slot.who.get(), grandchild);
    EXPECT_EQ(linker->target.get(), root);
}

TEST_F(SerializerTest, ATemplateCopiesWithItsInnerReferencesRemapped) {
    SceneObject* outside = Make("Outside");
    // Id 3 is used both for target, an object handle, and for place, a transform handle. Ids 3 and
    // 4 are both defined further on than the Linker that refers to them.
    SceneObject* templ = Template(R"({"objects":[{"id":1,"name":"Turret","tag":"Tower","layer":29,
        "components":[{"type":"Test.Linker","id":2,"fields":{"target":{"$ref":3},"recorder":{"$ref":4},
                       "place":{"$ref":3},"count":5}}],
        "children":[{"id":3,"name":"Barrel","transform":{"position":[0,1,0]},
                     "components":[{"type":"Test.Recorder","id":4}]}]}]})");
    ASSERT_NE(templ, nullptr);
    EXPECT_TRUE(templ->IsTemplate());
    EXPECT_EQ(templ->scene(), nullptr);
    EXPECT_TRUE(Recorder::Log().empty());  // templates never wake
    auto* linker = templ->GetComponent<Linker>();
    // Set by hand, because it has to refer to a live object that the template's own text can't
    // name by id.
    linker->others = {outside};
    EXPECT_EQ(linker->target.get(), &templ->transform().GetChild(0)->sceneObject());  // a forward reference
    EXPECT_EQ(linker->place.get(), templ->transform().GetChild(0));  // an object id names its transform

    // Given a component, Instantiate copies the whole tree it belongs to and returns the matching
    // component of the copy.
    Linker* copy = Instantiate(*linker, Vector3(5, 0, 0), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    SceneObject& root = copy->sceneObject();
    EXPECT_FALSE(root.IsTemplate());
    EXPECT_EQ(root.name(), "Turret");
    EXPECT_EQ(root.tag(), "Tower");
    EXPECT_EQ(root.layer(), 29);
    EXPECT_EQ(root.transform().position(), Vector3(5, 0, 0));
    SceneObject& barrel = root.transform().GetChild(0)->sceneObject();
    // Barrel sits at (0,1,0) under a root placed at (5,0,0) without rotation, which gives (5,1,0).
    EXPECT_EQ(barrel.transform().position(), Vector3(5, 1, 0));
    EXPECT_EQ(copy->target.get(), &barrel);
    EXPECT_EQ(copy->recorder.get(), barrel.GetComponent<Recorder>());
    EXPECT_EQ(copy->place.get(), &barrel.transform());
    EXPECT_EQ(copy->others,
              (std::vector<Handle<SceneObject>>{outside}));  // outside the tree: the same object
    EXPECT_EQ(copy->count, 5);
    // Copying wakes the new objects at once, without a Step. Barrel holds the only Recorder in the
    // tree.
    EXPECT_EQ(Recorder::Log(), (Lines{"Barrel:Awake", "Barrel:OnEnable"}));
    // Remapping must write to the copy alone; the template still points to its own child.
    EXPECT_EQ(linker->target.get(), &templ->transform().GetChild(0)->sceneObject());
}

TEST_F(SerializerTest, ALiveObjectCopiesWithItsCurrentValuesUnderAParent) {
    SceneObject* original = Make("Original");
    original->transform().SetLocalPosition({1, 2, 0});
    original->SetLayer(3);
    auto* linker = original->AddComponent<Linker>();
    linker->count = 9;
    linker->target = original;
    linker->SetEnabled(false);
    // This replaces the object's Transform with a RectTransform. The position set above has to
    // carry over, as the check of localPosition on the copy shows.
    auto* rect = original->AddComponent<RectTransform>();
    rect->SetSizeDelta({12, 3});
    SceneObject* holder = Make("Holder");
    holder->transform().SetPosition({10, 0, 0});

    SceneObject* copy = Instantiate(*original, &holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    // The copy keeps local (1,2,0), so under a holder at (10,0,0) it stands at (11,2,0) in the
    // world.
    EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 0));  // local placement kept
    auto* copied = copy->GetComponent<Linker>();
    EXPECT_EQ(copied->count, 9);
    EXPECT_FALSE(copied->enabled());
    EXPECT_EQ(copied->target.get(), copy);
    auto* copiedRect = dynamic_cast<RectTransform*>(&copy->transform());
    ASSERT_NE(copiedRect, nullptr);
    EXPECT_EQ(copiedRect->sizeDelta(), Vector2(12, 3));

    // With true the world position is kept instead: to stay at (1,2,0) under the holder, the
    // copy's local position has to become (-9,2,0).
    SceneObject* kept = Instantiate(*original, &holder->transform(), true);
    EXPECT_EQ(kept->transform().position(), Vector3(1, 2, 0));  // world placement kept
}

// A copy finds the copies of its originals by their slots in the object table, and freed objects
// hand their slots on: an object that took an earlier copy's original's slot is outside this copy.
TEST_F(SerializerTest, AnObjectInTheSlotOfAnEarlierCopysOriginalIsNotRemapped) {
    SceneObject* first = Make("First");
    // The handle to itself makes the copy below remap first's slot, which is the kind of entry
    // that must not leak into a later copy.
    first->AddComponent<Linker>()->target = first;
    ASSERT_NE(Instantiate(*first), nullptr);
    // Read before the destroy, after which first may no longer be used. DestroyImmediate frees the
    // slot now, where Destroy would leave it taken for a while.
    const uint32_t freed = first->Slot();
    Object::DestroyImmediate(first);
    std::vector<Handle<SceneObject>> newcomers;
    for (int i = 0; i < 3; ++i) newcomers.emplace_back(Make("Newcomer"));
    // A precondition of the test: unless a newcomer really took the freed slot, the check at the
    // end would prove nothing.
    ASSERT_TRUE(std::any_of(newcomers.begin(), newcomers.end(),
                            [&](const Handle<SceneObject>& h) { return h->Slot() == freed; }));

    SceneObject* second = Make("Second");
    second->AddComponent<Linker>()->others = newcomers;
    SceneObject* copy = Instantiate(*second);
    ASSERT_NE(copy, nullptr);
    // If the first copy's mapping were still consulted, the newcomer in the freed slot would come
    // out as the copy of first.
    EXPECT_EQ(copy->GetComponent<Linker>()->others, newcomers);
}

TEST_F(SerializerTest, EncodingWritesTheDocumentedShape) {
    SceneObject* a = Make("A");
    a->SetTag("Player");
    a->transform().SetLocalEulerAngles({0, 0, 90});
    Make("B", &a->transform())->SetActive(false);
    a->AddComponent<Linker>()->target = a;
    json j = SceneSerializer::Encode(*a);
    const json& root = j.at("objects").at(0);
    EXPECT_EQ(root.at("name"), "A");
    EXPECT_EQ(root.at("tag"), "Player");
    // Rotation is written as Euler angles in degrees, with z at index 2. The tolerance allows for
    // rounding in the conversion.
    EXPECT_NEAR(root.at("transform").at("rotation").at(2).get<float>(), 90.0f, 1e-3f);
    const json& component = root.at("components").at(0);
    EXPECT_EQ(component.at("type"), "Test.Linker");
    EXPECT_EQ(component.at("enabled"), true);
    // A reference inside the tree is written as the id that the target object itself carries in
    // the same file.
    EXPECT_EQ(component.at("fields").at("target"), (json{{"$ref", root.at("id")}}));
    // The enabled flag stands beside "type" in the component and must not be repeated among its
    // fields.
    EXPECT_FALSE(component.at("fields").contains("enabled"));
    EXPECT_EQ(root.at("children").at(0).at("active"), false);
}

TEST_F(SerializerTest, EachMalformedPartIsOneLineAndTheRestLoads) {
    struct Case {
        const char* object;  // the second object of a two-object file
        const char* line;
    };
    // Each line is the start of the expected message, not all of it, so it may stop early, as
    // "expected" does for the short position. The bad object comes second in the file, hence
    // objects[1] in every path.
    const std::vector<Case> cases = {
        {R"({"name":"X","components":[{"type":"Test.Recorder"},{"type":"Spwaner"}]})",
         "Scenes/Level1.json: objects[1].components[1]: unknown component type 'Spwaner'"},
        {R"({"tag":"NoName"})", "Scenes/Level1.json: objects[1]: an object needs a \"name\" text"},
        {R"({"name":"X","layer":40})",
         "Scenes/Level1.json: objects[1].layer: layer 40 is out of range 0 to 31"},
        {R"({"name":"X","transform":{"position":[1,2]}})",
         "Scenes/Level1.json: objects[1].transform.position: expected"},
        {R"({"name":"X","components":[{"type":"Test.Linker","fields":{"count":"many"}}]})",
         "Scenes/Level1.json: objects[1].components[0].fields.count: expected an integer"},
        {R"({"name":"X","components":[{"type":"Test.Linker","fields":{"target":{"$ref":99}}}]})",
         "Scenes/Level1.json: objects[1].components[0].fields.target: no object or component of this file "
         "has id 99"},
        {R"({"name":"X","components":[{"type":"Test.Linker","fields":{"recorder":{"$ref":1}}}]})",
         "Scenes/Level1.json: objects[1].components[0].fields.recorder: the reference {\"$ref\":1} is "
         "SceneObject 'Good'"},
        {R"({"name":"X","components":[{"type":"SceneObject"}]})",
         "Scenes/Level1.json: objects[1].components[0]: 'SceneObject' is not a component type that can be "
         "added"},
        {R"({"name":"X","children":{"name":"Y"}})",
         "Scenes/Level1.json: objects[1].children: expected a list"},
        {R"({"name":"X","components":[{"type":"Test.Linker","fields":{"cuont":1}}]})",
         "Scenes/Level1.json: objects[1].components[0].fields.cuont: Test.Linker has no field 'cuont'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        json file = json::parse(
            std::string(R"({"objects":[{"id":1,"name":"Good","components":[{"type":"Test.Recorder"}]},)") +
            c.object + "]}");
        // A new scene for each case, so roots left by earlier cases can't mix with this one's.
        Scene& scene = SceneManager::CreateScene("Level1");
        LogCapture log;
        auto roots = SceneSerializer::Decode(file, scene, "Scenes/Level1.json");
        ASSERT_EQ(log.Entries().size(), 1u) << (log.Entries().empty() ? "" : log.Entries()[0].message);
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with c.line.
        EXPECT_EQ(log.Entries()[0].message.rfind(c.line, 0), 0u) << log.Entries()[0].message;
        // At least one and not exactly two, because the bad object may be dropped altogether, as
        // one without a name. Good must load in every case.
        ASSERT_GE(roots.size(), 1u);
        EXPECT_EQ(roots[0]->name(), "Good");
        EXPECT_NE(roots[0]->GetComponent<Recorder>(), nullptr);
    }
}

TEST_F(SerializerTest, AFileThatIsNoTreeIsOneLineAndNothing) {
    LogCapture log;
    // The top level is a list where an object is expected. In the next call the top level is right
    // but "objects" is a number. Each gives one error and an empty result.
    EXPECT_TRUE(SceneSerializer::Decode(json::array(), world().activeScene(), "Scenes/Broken.json").empty());
    EXPECT_EQ(SceneSerializer::DecodeTemplate(json{{"objects", 3}}, "Templates/Broken.json"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Scenes/Broken.json: expected an object"));
    EXPECT_EQ(world().activeScene().rootCount(), 0);
}

TEST_F(SerializerTest, AnIdGivenToATransformThatARectTransformReplacesNamesTheReplacement) {
    LogCapture log;
    // Id 7 is given to a Transform that the next entry replaces, so by the time place is resolved
    // the object first known by that id is gone. The id has to follow the replacement.
    auto roots = SceneSerializer::Decode(json::parse(R"({"objects":[{"name":"Panel","components":[
        {"type":"Transform","id":7},{"type":"RectTransform"},
        {"type":"Test.Linker","fields":{"place":{"$ref":7}}}]}]})"),
                                         world().activeScene(), "Scenes/Ui.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* rect = dynamic_cast<RectTransform*>(&roots[0]->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(roots[0]->GetComponent<Linker>()->place.get(), rect);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SerializerTest, NestingDeeperThanTheLimitIsOneLineAndTheShallowPartLoads) {
    // Deep enough to exhaust the stack of a reader that follows it all the way down.
    const int depth = 100000;
    // Builds 100000 objects, each the single child of the one before, and then a sibling of the
    // outermost, which shows that reading goes on after the cut.
    std::string text = R"({"objects":[)";
    for (int i = 0; i < depth; ++i) text += R"({"name":"n","children":[)";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += R"(,{"name":"Beside"}]})";
    LogCapture log;
    auto roots = SceneSerializer::Decode(json::parse(text), world().activeScene(), "Scenes/Deep.json");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Scenes/Deep.json: objects[0].children[0]"));
    EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper than 256 levels"));
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1]->name(), "Beside");
    // Counts the root as level 1 and follows the first child down, so exactly 256 levels are kept
    // and the rest is dropped.
    int levels = 1;
    for (Transform* t = &roots[0]->transform(); t->childCount() > 0; t = t->GetChild(0)) ++levels;
    EXPECT_EQ(levels, 256);
}

TEST_F(SerializerTest, AnInstanceIdWiderThan32BitsNamesNoObject) {
    SceneObject* live = Make("Live");
    // With an id of 5 this is 4294967301, whose low 32 bits are 5 again. A reader that narrowed
    // the number before checking its range would find Live.
    const int64_t wrapped = (int64_t(1) << 32) + live->InstanceId();  // the same low 32 bits
    json file = json::parse(
        R"({"objects":[{"name":"X","components":[{"type":"Test.Linker","fields":{"target":{"$instance":)" +
        std::to_string(wrapped) + "}}}]}]}");
    LogCapture log;
    auto roots = SceneSerializer::Decode(file, world().activeScene(), "Scenes/Wide.json");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_FALSE(roots[0]->GetComponent<Linker>()->target);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Scenes/Wide.json: objects[0].components[0].fields.target: $instance"));
}

// A pooled copy filled again: fields (inner references to the copy's own parts), names, layers,
// children's placements and states as the template has them, with no lifecycle call; another
// shape is refused untouched.
TEST_F(SerializerTest, ACopyRefilledFromItsTemplateHoldsWhatANewCopyWould) {
    SceneObject* templ = Template(R"({"objects":[{"id":1,"name":"Bolt","layer":3,
        "components":[{"type":"Test.Linker","id":2,"fields":{"target":{"$ref":3},"count":5}}],
        "children":[{"id":3,"name":"Glow","active":false,"transform":{"position":[0.5,0,0]},
                     "components":[{"type":"Test.Recorder","id":4}]}]}]})");
    ASSERT_NE(templ, nullptr);
    SceneObject* copy = Instantiate(*templ);
    // The copy is switched off before the refill, and Refill must leave it that way, as the
    // activeSelf check below shows.
    copy->SetActive(false);
    copy->SetName("Changed");
    copy->SetLayer(7);
    auto* linker = copy->GetComponent<Linker>();
    SceneObject& glow = copy->transform().GetChild(0)->sceneObject();
    // From here on the values differ from the template's on purpose, so each check after the
    // refill can tell a restored value from one that was left alone.
    linker->count = 9;
    linker->target = copy;
    linker->others = {copy};
    linker->SetEnabled(false);
    glow.SetActive(true);
    glow.transform().SetLocalPosition({4, 4, 0});
    // Cleared after the changes above, since switching objects may itself write lines; whatever is
    // in the log later comes from Refill.
    Recorder::Log().clear();

    ASSERT_TRUE(Refill(*templ, *copy, {1, 2, 0}, Quaternion::identity()));
    EXPECT_EQ(copy->name(), "Bolt");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(linker->count, 5);
    // The reference must lead to the copy's own Glow, not to the template's. The child is also the
    // same object as before: Refill writes into the tree and doesn't rebuild it.
    EXPECT_EQ(linker->target.get(), &glow);
    EXPECT_TRUE(linker->others.empty());
    EXPECT_TRUE(linker->enabled());
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_EQ(glow.transform().localPosition(), Vector3(0.5f, 0, 0));
    // The root's placement comes from the arguments, while the children take theirs from the
    // template.
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 0));
    EXPECT_FALSE(copy->activeSelf());  // the caller's to switch on
    EXPECT_TRUE(Recorder::Log().empty());

    // Taking away Glow's Recorder makes the copy's shape differ from the template's. The changed
    // name then shows that the refusal came before anything was written.
    Object::DestroyImmediate(glow.GetComponent<Recorder>());
    copy->SetName("Changed");
    EXPECT_FALSE(Refill(*templ, *copy, {0, 0, 0}, Quaternion::identity()));
    EXPECT_EQ(copy->name(), "Changed");
}
