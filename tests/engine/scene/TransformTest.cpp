/*
 * Checks the transform tree: how world values follow from local ones through the parents, what
 * reparenting keeps, and how child order, path lookup and the swap to a RectTransform behave. The
 * tests build small trees with the fixture's Make, change them through the setters and read the
 * result back, often from both the world and the local side.
 */
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include "SceneTest.h"
#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/scene/Scene.h"

using namespace engine;

using TransformTest = SceneTest;

TEST_F(TransformTest, WorldValuesComposeThroughTheChain) {
    Transform& parent = Make("Parent")->transform();
    Transform& child = Make("Child", &parent)->transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent.SetLocalScale({2, 2, 1});
    child.SetLocalPosition({1, 0, 0});

    // The child's (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), and the parent's (10, 0, 0) is
    // added last.
    ExpectNear(child.position(), {10, 2, 0});  // scaled, then turned a quarter anticlockwise
    ExpectNear(child.lossyScale(), {2, 2, 1});
    ExpectNear(child.right(), {0, 1, 0});
    EXPECT_NEAR(child.eulerAngles().z, 90.0f, 1e-3f);
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, -4, 5})), {3, -4, 5});
    ExpectNear(child.InverseTransformDirection(child.TransformDirection({0, 1, 0})), {0, 1, 0});

    child.SetPosition({0, 0, 0});
    ExpectNear(child.position(), {0, 0, 0});
    // The parent is undone in reverse: the origin less (10, 0, 0) is (-10, 0, 0), turned back a
    // quarter it is (0, 10, 0), and divided by the scale of 2 it is (0, 5, 0).
    ExpectNear(child.localPosition(), {0, 5, 0});
    child.SetRotation(Quaternion::identity());
    // The local turn has to cancel the parent's 90 degrees, and -90 reads back as 270.
    EXPECT_NEAR(child.localEulerAngles().z, 270.0f, 1e-3f);

    child.Translate({1, 0, 0});  // along its own axes, which are now the world's
    ExpectNear(child.position(), {1, 0, 0});
    child.Rotate({0, 0, 90});
    ExpectNear(child.up(), {-1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
    Transform& a = Make("A")->transform();
    Transform& b = Make("B")->transform();
    a.SetPosition({5, 5, 0});
    b.SetPosition({1, 2, 0});
    // By default the world position stays and the local one is worked out anew: (1, 2) less (5, 5)
    // is (-4, -3).
    b.SetParent(&a);
    ExpectNear(b.position(), {1, 2, 0});
    ExpectNear(b.localPosition(), {-4, -3, 0});
    // Passing false keeps the local numbers instead, so (-4, -3, 0) becomes the world position and
    // the object moves.
    b.SetParent(nullptr, false);
    ExpectNear(b.position(), {-4, -3, 0});
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(world().activeScene().GetRootObjects().back(), &b.sceneObject());
}

TEST_F(TransformTest, ChildrenKeepOrderAndPathsFindThem) {
    Transform& root = Make("Root")->transform();
    Transform& a = Make("a", &root)->transform();
    Transform& b = Make("b", &root)->transform();
    Transform& c = Make("c", &a)->transform();
    EXPECT_EQ(root.Find("a/c"), &c);
    // A path starts at the direct children, so a grandchild is not found by its bare name.
    EXPECT_EQ(root.Find("c"), nullptr);
    EXPECT_EQ(root.Find("a/x"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);
    EXPECT_EQ(&c.root(), &root);
    EXPECT_TRUE(c.IsChildOf(root));
    EXPECT_FALSE(b.IsChildOf(a));

    b.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, which is 1 with two children.
    b.SetSiblingIndex(99);
    EXPECT_EQ(root.GetChild(1), &b);
    EXPECT_EQ(root.GetChild(2), nullptr);
    c.SetParent(&root);
    EXPECT_EQ(root.GetChild(2), &c);  // appended last
    EXPECT_EQ(a.childCount(), 0);
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnDescendant) {
    Transform& a = Make("A")->transform();
    Transform& b = Make("B", &a)->transform();
    LogCapture log;
    // Either call would close a loop in the tree, so each is refused with one error and the
    // existing links stay.
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(TransformTest, ARectTransformTakesThePlainTransformsPlace) {
    SceneObject* parent = Make("Canvas");
    SceneObject* panel = Make("Panel", &parent->transform());
    SceneObject* label = Make("Label", &panel->transform());
    panel->transform().SetLocalPosition({3, 4, 0});
    // The handle refers to the plain Transform, which AddComponent replaces, so it must turn false
    // rather than pass to the new component.
    Handle<Transform> old = &panel->transform();
    auto* rect = panel->AddComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(&panel->transform(), rect);
    EXPECT_EQ(panel->GetComponent<RectTransform>(), rect);
    // Links are carried over in both directions along with the local position, so neither the
    // parent nor the child still points at the replaced component.
    EXPECT_EQ(rect->parent(), &parent->transform());
    EXPECT_EQ(parent->transform().GetChild(0), rect);
    EXPECT_EQ(label->transform().parent(), rect);
    ExpectNear(rect->localPosition(), {3, 4, 0});
    rect->SetAnchoredPosition({1, 2});
    EXPECT_EQ(rect->anchoredPosition(), Vector2(1, 2));
    EXPECT_EQ(panel->AddComponent<RectTransform>(), nullptr);
}
