/*
 * Tests helpers that work on scene objects: paths, layer checks, saving and restoring layers,
 * switching children, finding or creating by name, copying components and cloning. Each test
 * builds a small hierarchy and reads the outcome back from it. The component types declared here
 * are registered for reflection, and the copy tests depend on how each member is registered, as a
 * public field, a non-public field or a property. The registered names are also the keys for the
 * run-time type lookups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace {

// A launcher-like component whose public state is copied onto projectiles.
class CopyBase : public Behaviour {
public:
    // Lives in the base class so that a copy of the derived type has to include inherited fields.
    int baseDamage = 0;
};

class CopyLauncher : public CopyBase {
public:
    std::string label;
    Handle<SceneObject> target;
    int hidden = 0;  // registered as non-public
    int speed() const { return speed_; }
    void SetSpeed(int speed) { speed_ = speed; }

private:
    // Registered as a property through its accessors and not as a field, which is why copying
    // leaves it at 0.
    int speed_ = 0;
};

class Unrelated : public Behaviour {};

}  // namespace

GRAVIK_REFLECT(CopyBase, "Test.CopyBase") {
    type.Base<Behaviour>().Field("baseDamage", &CopyBase::baseDamage);
}

GRAVIK_REFLECT(CopyLauncher, "Test.CopyLauncher") {
    // Naming the base links in its registered fields, so baseDamage is not listed again here.
    type.Base<CopyBase>()
        .Field("label", &CopyLauncher::label)
        .Field("target", &CopyLauncher::target)
        .Field("hidden", &CopyLauncher::hidden, Access::Private)
        .Property("speed", &CopyLauncher::speed, &CopyLauncher::SetSpeed);
}

GRAVIK_REFLECT(Unrelated, "Test.Unrelated") {
    type.Base<Behaviour>();
}

namespace {

TEST_F(EngineTest, GetPathNamesEveryAncestorFromTheRoot) {
    SceneObject* level = Make("Level");
    SceneObject* towers = Make("Towers", &level->transform());
    SceneObject* tower = Make("Tower", &towers->transform());
    // The path starts with a slash and ends with the object's own name, so a root gives just
    // "/Level".
    EXPECT_EQ(SceneObjectX::GetPath(*tower), "/Level/Towers/Tower");
    EXPECT_EQ(SceneObjectX::GetPath(*level), "/Level");
}

TEST_F(EngineTest, IsInLayerMaskIsASignedTestSoLayer31NeverMatches) {
    struct Case {
        int layer;
        int32_t mask;
        bool expected;
    };
    // Bit 31 is the sign bit, so layer 31 combined with a mask gives a negative number, which
    // fails a "greater than zero" test even for -1, where all bits are set. The mask 0x8004000 has
    // bits 14 and 27, so layer 14 matches and layer 15 does not.
    const Case cases[] = {
        {30, -1, true}, {31, -1, false},       {31, static_cast<int32_t>(0x80000000u), false},
        {0, 0, false},  {14, 0x8004000, true}, {15, 0x8004000, false},
        {0, 1, true},
    };
    SceneObject* object = Make("Sensor");
    for (const Case& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + " mask " + std::to_string(c.mask));
        object->SetLayer(c.layer);
        EXPECT_EQ(SceneObjectX::IsInLayerMask(*object, c.mask), c.expected);
        EXPECT_EQ(SceneObjectX::IsInLayerMask(*object, LayerMask{c.mask}), c.expected);
    }

    object->SetLayer(14);
    // An unknown name is passed over: it neither matches nor stops the names after it from
    // matching.
    EXPECT_TRUE(SceneObjectX::IsInLayerMask(*object, SceneObjectX::Names{"NoSuchLayer", "StaticWall"}));
    EXPECT_FALSE(SceneObjectX::IsInLayerMask(*object, SceneObjectX::Names{"NoSuchLayer"}));
    EXPECT_TRUE(SceneObjectX::HasLayer(*object, {27, 14}));
    EXPECT_FALSE(SceneObjectX::HasLayer(*object, {27}));
    object->SetLayer(6);  // a layer without a name never matches
    EXPECT_FALSE(SceneObjectX::HasLayer(*object, {6}));
}

TEST_F(EngineTest, LayerListsRestoreAHierarchy) {
    SceneObject* root = Make("Arrow");
    root->SetLayer(8);
    SceneObject* a = Make("A", &root->transform());
    a->SetLayer(9);
    SceneObject* a1 = Make("A1", &a->transform());
    a1->SetLayer(10);
    SceneObject* b = Make("B", &root->transform());
    b->SetLayer(11);

    std::vector<int> saved = SceneObjectX::GetAllLayersRecursive(*root);
    // The order is depth first, each parent before its children, so A1 comes before B; going level
    // by level would give 8, 9, 11, 10. Restoring assigns by position in this order, so the
    // hierarchy must not change between saving and restoring.
    EXPECT_EQ(saved, (std::vector<int>{8, 9, 10, 11}));
    SceneObjectX::SetAllLayersRecursive(*root, 2);
    EXPECT_EQ(SceneObjectX::GetAllLayersRecursive(*root), (std::vector<int>{2, 2, 2, 2}));
    SceneObjectX::SetAllLayersRecursive(*root, saved);
    EXPECT_EQ(SceneObjectX::GetAllLayersRecursive(*root), saved);

    // The type is written out because a bare {} could also be read as the integer 0, which would
    // set a layer. An empty list changes nothing.
    SceneObjectX::SetAllLayersRecursive(*root, std::vector<int>{});
    EXPECT_EQ(SceneObjectX::GetAllLayersRecursive(*root), saved);
    SceneObjectX::SetAllLayersRecursive(*root, std::vector<int>{0, 1});  // the rest keep theirs
    EXPECT_EQ(SceneObjectX::GetAllLayersRecursive(*root), (std::vector<int>{0, 1, 10, 11}));

    SceneObjectX::SetLayerRecursive(*root, "Shield");
    EXPECT_EQ(SceneObjectX::GetAllLayersRecursive(*root), (std::vector<int>{25, 25, 25, 25}));
    LogCapture log;
    // An unknown name leaves the layers as they were and warns once for the whole call, not once
    // per object.
    SceneObjectX::SetLayerRecursive(*root, "NoSuchLayer");
    EXPECT_EQ(SceneObjectX::GetAllLayersRecursive(*root), (std::vector<int>{25, 25, 25, 25}));
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST_F(EngineTest, SetChildActiveRefusesIndicesOutsideTheChildList) {
    SceneObject* parent = Make("Gate");
    Make("Closed", &parent->transform());
    Make("Open", &parent->transform());
    struct Case {
        int index;
        bool accepted;
    };
    // With two children the valid indices are 0 and 1, so -1 and 2 test both edges. The accepted
    // calls switch both children off, which gives SetAllChildrenActive below something to undo.
    for (const Case& c : {Case{-1, false}, Case{2, false}, Case{0, true}, Case{1, true}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SceneObjectX::SetChildActive(*parent, c.index, false), c.accepted);
    }
    EXPECT_FALSE(parent->transform().GetChild(0)->sceneObject().activeSelf());
    SceneObjectX::SetAllChildrenActive(*parent, true);
    EXPECT_TRUE(parent->transform().GetChild(1)->sceneObject().activeSelf());
}

TEST_F(EngineTest, FindOrCreateSceneObjectFindsFirstAndCreatesOtherwise) {
    SceneObject* level = Make("Level");
    // "Gates" sits two levels below "Level", so finding it shows that the search goes deeper than
    // direct children, both with and without a parent given.
    SceneObject* deep = Make("Gates", &Make("Holder", &level->transform())->transform());
    SceneObject* inactive = Make("Hidden");
    inactive->SetActive(false);

    EXPECT_EQ(SceneObjectX::FindOrCreateSceneObject("Gates"), deep);
    SceneObject* made = SceneObjectX::FindOrCreateSceneObject("Hidden");
    EXPECT_NE(made, inactive);  // only active objects are found
    EXPECT_EQ(made->transform().parent(), nullptr);

    // Moving the parent off the origin makes the check on "Doors" meaningful: had the new child
    // simply taken a zero local position, it would stand at (5, 5, 0).
    level->transform().SetPosition({5, 5, 0});
    EXPECT_EQ(SceneObjectX::FindOrCreateSceneObject("Gates", &level->transform()), deep);
    SceneObject* child = SceneObjectX::FindOrCreateSceneObject("Doors", &level->transform());
    EXPECT_EQ(child->transform().parent(), &level->transform());
    EXPECT_EQ(child->transform().position(), Vector3::zero());  // keeps the origin as its world position
    // The second call has to find the object made by the first instead of adding a duplicate.
    EXPECT_EQ(SceneObjectX::FindOrCreateSceneObject("Doors", &level->transform()), child);

    // The typed form does not add the component: an object that is found without it gives null.
    EXPECT_EQ(SceneObjectX::FindOrCreateSceneObject<Unrelated>("Doors", &level->transform()), nullptr);
    auto* marker = child->AddComponent<Unrelated>();
    EXPECT_EQ(SceneObjectX::FindOrCreateSceneObject<Unrelated>("Doors", &level->transform()), marker);
}

TEST_F(EngineTest, CopyComponentCopiesPublicFieldsOntoOneComponent) {
    SceneObject* launcher = Make("Launcher");
    SceneObject* aim = Make("Aim");
    auto* source = launcher->AddComponent<CopyLauncher>();
    // Every member gets a value other than its default, so the checks can tell a copied member
    // from an untouched one.
    source->baseDamage = 7;
    source->label = "fire";
    source->target = aim;
    source->hidden = 3;
    source->SetSpeed(9);

    SceneObject* projectile = Make("Projectile");
    auto* existing = projectile->AddComponent<CopyLauncher>();
    existing->label = "old";
    // The target already has a component of this type, so that one is overwritten and returned,
    // and the count stays at one.
    auto* copy = SceneObjectX::CopyComponent(*projectile, *source);
    EXPECT_EQ(copy, existing);
    EXPECT_EQ(projectile->GetComponents<CopyLauncher>().size(), 1u);
    EXPECT_EQ(copy->baseDamage, 7);  // inherited public field
    EXPECT_EQ(copy->label, "fire");
    EXPECT_EQ(copy->target.get(), aim);  // shallow: the same object
    EXPECT_EQ(copy->hidden, 0);          // non-public fields stay
    EXPECT_EQ(copy->speed(), 0);         // properties stay

    // The run-time form copies the named type's fields onto a new component.
    SceneObject* other = Make("Other");
    Component* runtime =
        SceneObjectX::CopyComponent(*other, *source, *TypeRegistry::Find("Test.CopyLauncher"));
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(static_cast<CopyLauncher*>(runtime)->label, "fire");
    // The templated run-time form reuses the component that the call above added, so it returns
    // the same pointer.
    EXPECT_EQ(
        SceneObjectX::CopyComponent<CopyLauncher>(*other, *source, *TypeRegistry::Find("Test.CopyLauncher")),
        runtime);

    LogCapture log;
    auto* unrelated = launcher->AddComponent<Unrelated>();
    // The source is not of the named type, so nothing is copied: the result is null and one error
    // is logged.
    EXPECT_EQ(SceneObjectX::CopyComponent(*other, *unrelated, *TypeRegistry::Find("Test.CopyLauncher")),
              nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(EngineTest, GetOrAddComponentAddsOnlyWhenMissing) {
    SceneObject* object = Make("Holder");
    auto* first = SceneObjectX::GetOrAddComponent<Unrelated>(*object);
    EXPECT_EQ(SceneObjectX::GetOrAddComponent<Unrelated>(*object), first);
    EXPECT_EQ(SceneObjectX::GetOrAddComponent<Unrelated>(*object, *TypeRegistry::Find("Test.Unrelated")),
              first);
    // The object has no launcher yet, so this call adds one, and the type given at run time
    // decides which.
    auto* launcher =
        SceneObjectX::GetOrAddComponent<CopyLauncher>(*object, *TypeRegistry::Find("Test.CopyLauncher"));
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(object->GetComponents<CopyLauncher>().size(), 1u);
}

TEST_F(EngineTest, IsTaggedAndIsEntityTaggedReadTheTag) {
    SceneObject* object = Make("Monster");
    object->SetTag("Enemy");
    // One matching tag in the list is enough, and the comparison is case sensitive, as the next
    // check shows.
    EXPECT_TRUE(SceneObjectX::IsTagged(*object, {"Hero", "Enemy"}));
    EXPECT_FALSE(SceneObjectX::IsTagged(*object, {"enemy"}));
    // An object of no entity is tested on its own tag.
    EXPECT_TRUE(SceneObjectX::IsEntityTagged(*object, {"Enemy"}));
    EXPECT_FALSE(SceneObjectX::IsEntityTagged(*object, {"Hero"}));
}

TEST_F(EngineTest, CloneCopiesAtTheSamePlaceUnderTheSameParent) {
    SceneObject* parent = Make("Parent");
    parent->transform().SetPosition({2, 0, 0});
    SceneObject* original = Make("Crate", &parent->transform());
    // These are world values. With the parent at x = 2 the crate's local x is 1, so a clone that
    // mixed up local and world coordinates would be off by 2.
    original->transform().SetPosition({3, 4, 0});
    original->transform().SetEulerAngles({0, 0, 45});
    SceneObject* clone = SceneObjectX::Clone(*original);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, original);
    EXPECT_EQ(clone->transform().parent(), &parent->transform());
    EXPECT_NEAR(clone->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(clone->transform().position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(clone->transform().eulerAngles().z, 45.0f, 1e-3f);
}

}  // namespace
