/*
 * Checks the TransformX helpers against small hierarchies built in each test. The search tests
 * share one tree and turn results into path strings, so that order and depth can be compared as
 * text. The others place a parent away from the origin or give it a scale where world and local
 * results must be told apart. Helpers that act at once are checked straight after the call, while
 * deferred destruction and turning by frame time need steps in between.
 */
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/scene/TransformX.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace {

// Gives the names from below the topmost ancestor down to t, joined by slashes. The loop stops at
// the ancestor that has no parent, so Fire becomes "XB/A1/Fire" without "Root", and the two Target
// objects become "XA/Target" and "Target". A topmost transform gives its own name, and null gives
// "none".
std::string Path(const Transform* t) {
    if (!t) return "none";
    std::string path = t->sceneObject().name();
    for (const Transform* p = t->parent(); p && p->parent(); p = p->parent())
        path = p->sceneObject().name() + "/" + path;
    return path;
}

std::vector<std::string> Paths(const std::vector<Transform*>& ts) {
    std::vector<std::string> out;
    for (const Transform* t : ts) out.push_back(Path(t));
    return out;
}

// Root
//   XB
//     A1
//       Fire
//   XA
//     Target
//   Target
class TransformXSearch : public EngineTest {
protected:
    // The order of creation is the sibling order: XB comes before XA, and the Target directly
    // under the root comes last. The expected results below rely on this.
    void SetUp() override {
        EngineTest::SetUp();
        root = &Make("Root")->transform();
        Transform* xb = &Make("XB", root)->transform();
        Transform* a1 = &Make("A1", xb)->transform();
        Make("Fire", a1);
        Transform* xa = &Make("XA", root)->transform();
        Make("Target", xa);
        Make("Target", root);
    }
    Transform* root = nullptr;
};

TEST_F(TransformXSearch, OneResultSearchesAreBreadthFirstOverAllDescendants) {
    using Find = Transform* (*)(const Transform&, const TransformX::Names&);
    struct Case {
        const char* what;
        Find find;
        TransformX::Names names;
        std::string expected;
    };
    // For "Target" a depth-first walk would meet XA/Target first, but breadth-first returns the
    // root's own child. For {"A", "B"} the walk order decides, not the list order: XB contains a B
    // and is visited before XA.
    const Case cases[] = {
        {"grandchild found by like", &TransformX::FindLike, {"Fire"}, "XB/A1/Fire"},
        {"like recursive is the same search", &TransformX::FindLikeRecursive, {"Fire"}, "XB/A1/Fire"},
        {"sibling order beats name order", &TransformX::FindLike, {"A", "B"}, "XB"},
        {"direct child before deeper, earlier match", &TransformX::FindRecursive, {"Target"}, "Target"},
        {"exact needs the whole name", &TransformX::FindRecursive, {"Fir"}, "none"},
        {"like takes a part", &TransformX::FindLike, {"Fir"}, "XB/A1/Fire"},
        {"case-sensitive", &TransformX::FindLike, {"fire"}, "none"},
        {"never the transform itself", &TransformX::FindRecursive, {"Root"}, "none"},
        {"empty list", &TransformX::FindLike, {}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Path(c.find(*root, c.names)), c.expected);
    }
}

TEST_F(TransformXSearch, ManyResultSearchesAreDirectOrPreOrder) {
    using FindAll = std::vector<Transform*> (*)(const Transform&, const TransformX::Names&);
    struct Case {
        const char* what;
        FindAll find;
        TransformX::Names names;
        std::vector<std::string> expected;
    };
    // Results come in tree order, whatever the order of the names. XB is listed twice but returned
    // once, and Target matches two different objects, so both appear.
    const Case cases[] = {
        {"like looks at direct children only", &TransformX::FindAllLike, {"Fire"}, {}},
        {"like recursive reaches the grandchild",
         &TransformX::FindAllLikeRecursive,
         {"Fire"},
         {"XB/A1/Fire"}},
        {"pre-order, each once",
         &TransformX::FindAllRecursive,
         {"XB", "A1", "Target", "XB"},
         {"XB", "XB/A1", "XA/Target", "Target"}},
        {"exact, direct", &TransformX::FindAll, {"XA", "Target"}, {"XA", "Target"}},
        {"like, direct", &TransformX::FindAllLike, {"X"}, {"XB", "XA"}},
        {"empty list", &TransformX::FindAllRecursive, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Paths(c.find(*root, c.names)), c.expected);
    }
    // The full walk lists each parent before its children and leaves out the root itself.
    EXPECT_EQ(Paths(TransformX::GetChildrenRecursive(*root)),
              (std::vector<std::string>{"XB", "XB/A1", "XB/A1/Fire", "XA", "XA/Target", "Target"}));
}

// The local scale is the wanted world scale divided by the parent's, axis by axis, and an axis
// where the parent's scale is 0 takes the wanted value undivided. For a parent of (4, 0, 1) and a
// factor of 2 this gives 2 / 4 = 0.5, then 2, then 2 / 1 = 2.
TEST_F(EngineTest, SetGlobalScaleDividesByTheParentsScale) {
    struct Case {
        const char* what;
        Vector3 parentScale;
        Vector3 childLocal;
        std::function<void(Transform&)> set;
        Vector3 expectedLocal;
    };
    const Case cases[] = {
        {"factor under a zero component",
         {4, 0, 1},
         {1, 1, 1},
         [](Transform& t) { TransformX::SetGlobalScale(t, 2.0f); },
         {0.5f, 2, 2}},
        {"vector",
         {2, 4, 1},
         {7, 7, 7},
         [](Transform& t) {
             TransformX::SetGlobalScale(t, Vector3{1, 1, 1});
         },
         {0.5f, 0.25f, 1}},
        {"one axis keeps the others' world scale",
         {2, 1, 1},
         {1, 5, 1},
         [](Transform& t) { TransformX::SetGlobalScaleX(t, 3.0f); },
         {1.5f, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* parent = Make("Parent");
        parent->transform().SetLocalScale(c.parentScale);
        // Parented before its local scale is set, so childLocal is exactly what the helper starts
        // from.
        SceneObject* child = Make("Child", &parent->transform());
        child->transform().SetLocalScale(c.childLocal);
        c.set(child->transform());
        ExpectNear(child->transform().localScale(), c.expectedLocal);
        Object::DestroyImmediate(parent);
    }
}

TEST_F(EngineTest, SnapPositionSnapsTheWorldPositionAndReturnsIt) {
    SceneObject* parent = Make("Parent");
    // The offset of 0.1 separates world from local snapping. Locally the child is at x = 1.15,
    // which would snap to 1 and end at 1.1 in the world.
    parent->transform().SetPosition({0.1f, 0, 0});
    SceneObject* child = Make("Child", &parent->transform());
    child->transform().SetPosition({1.25f, -1.25f, 0});
    Vector3 snapped = TransformX::SnapPosition(child->transform(), 0.5f);
    // 1.25 / 0.5 = 2.5 lies halfway between two steps and goes to 3, giving 1.5; -2.5 goes to -3.
    // Halves are thus rounded away from zero.
    ExpectNear(snapped, {1.5f, -1.5f, 0});
    ExpectNear(child->transform().position(), {1.5f, -1.5f, 0});
}

// Calls LookAt2D from Update, because the turn allowed per call depends on the frame time. The
// speed is in degrees per second.
class Turner : public Behaviour {
public:
    Vector3 target;
    float speed = 0;
    void Update() override { TransformX::LookAt2D(transform(), target, speed); }
};

TEST_F(EngineTest, LookAt2DTurnsAtMostSpeedTimesTheFrameTime) {
    struct Case {
        Vector3 target;
        float speed;
        int frames;
        // Angles are read back between 0 and 360, so two frames of -9 degrees show as 342 instead
        // of -18.
        float expectedZ;
    };
    const Case cases[] = {
        {{0, 5, 0}, 90, 1, 9},     // 90 degrees per second over a 0.1 s frame
        {{0, 5, 0}, 90, 10, 90},   // arrives
        {{0, 5, 0}, 90, 13, 90},   // and does not overshoot
        {{0, -5, 0}, 90, 2, 342},  // the other way round
        {{-5, 0, 0}, 10000, 1, 180},
    };
    // Fixes the frame length on which the expected angles are based. At speed 10000 one frame
    // allows 1000 degrees, yet the turn must stop at 180.
    SetFrameDelta(0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames toward " + std::to_string(c.target.y));
        SceneObject* object = Make("Turret");
        auto* turner = object->AddComponent<Turner>();
        turner->target = c.target;
        turner->speed = c.speed;
        Step(c.frames);
        EXPECT_NEAR(object->transform().eulerAngles().z, c.expectedZ, 1e-2f);
        Object::DestroyImmediate(object);
    }
}

TEST_F(EngineTest, DestroyChildrenRequestsEachOnceAndTheyGoAtTheEndOfTheFrame) {
    SceneObject* parent = Make("Parent");
    for (const char* name : {"A", "B", "C"}) Make(name, &parent->transform());
    TransformX::DestroyChildren(parent->transform());
    // Destruction is only requested so far, so the children still count until the step ends the
    // frame.
    EXPECT_EQ(parent->transform().childCount(), 3);
    Step();
    EXPECT_EQ(parent->transform().childCount(), 0);

    for (const char* name : {"A", "B", "C"}) Make(name, &parent->transform());
    TransformX::DestroyChildrenImmediate(parent->transform());
    // No step here: the immediate form has to empty the parent before it returns.
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(EngineTest, MoveChildrenKeepsOrderAndLocalPlacement) {
    SceneObject* from = Make("From");
    SceneObject* to = Make("To");
    to->transform().SetPosition({10, 0, 0});
    Make("Existing", &to->transform());
    for (const char* name : {"A", "B", "C"})
        Make(name, &from->transform())->transform().SetLocalPosition({1, 0, 0});

    // A null destination must leave the children where they are.
    TransformX::MoveChildren(&from->transform(), nullptr);
    EXPECT_EQ(from->transform().childCount(), 3);

    TransformX::MoveChildren(&from->transform(), &to->transform());
    EXPECT_EQ(from->transform().childCount(), 0);
    // Moved children are appended after those already there, in their old order.
    EXPECT_EQ(Paths(TransformX::GetChildren(to->transform())),
              (std::vector<std::string>{"Existing", "A", "B", "C"}));
    // Child 1 is A. Its local (1, 0, 0) is kept under the new parent at x = 10, so it stands at
    // 11; keeping the world position would have left it at 1.
    ExpectNear(to->transform().GetChild(1)->position(), {11, 0, 0});
}

TEST_F(EngineTest, SetChildActiveRefusesIndicesOutsideTheChildren) {
    SceneObject* parent = Make("Parent");
    Make("A", &parent->transform());
    Make("B", &parent->transform());
    EXPECT_FALSE(TransformX::SetChildActive(parent->transform(), -1, false));
    // With two children the valid indices are 0 and 1, so 2 is the first one past the end. A
    // refused call returns false and changes no child.
    EXPECT_FALSE(TransformX::SetChildActive(parent->transform(), 2, false));
    EXPECT_TRUE(parent->transform().GetChild(0)->sceneObject().activeSelf());
    EXPECT_TRUE(parent->transform().GetChild(1)->sceneObject().activeSelf());
    EXPECT_TRUE(TransformX::SetChildActive(parent->transform(), 1, false));
    EXPECT_FALSE(parent->transform().GetChild(1)->sceneObject().activeSelf());
}

TEST_F(EngineTest, RandomOffsetsStayInTheirRangesAndKeepZ) {
    // A fixed seed makes the 200 rounds repeat the same draws on each run.
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // The smallest and largest distance are both 2, so each point must lie on the circle
        // itself and not just inside it.
        Vector3 ring = TransformX::GetOffset(Vector3{3, 4, 5}, 2.0f, 2.0f);
        EXPECT_NEAR(Vector2::Distance(ring, Vector2(3, 4)), 2.0f, 1e-4f);
        EXPECT_EQ(ring.z, 5.0f);

        Vector3 disc = TransformX::Offset(Vector3{3, 4, 5}, 1.5f);
        EXPECT_LE(Vector2::Distance(disc, Vector2(3, 4)), 1.5f + 1e-4f);
        EXPECT_EQ(disc.z, 5.0f);

        // The drawn value replaces x and is not added to it: the result lies between -2 and 2,
        // although the input's x is 5.
        Vector3 x = TransformX::OffsetX(Vector3{5, 7, 1}, 2.0f);
        EXPECT_GE(x.x, -2.0f);
        EXPECT_LE(x.x, 2.0f);
        EXPECT_EQ(x.y, 7.0f);
        EXPECT_EQ(x.z, 1.0f);
    }
}

}  // namespace

namespace {

TEST_F(EngineTest, BillboardTakesTheCamerasWorldRotation) {
    SceneObject* rig = Make("Rig");
    // The rig is turned as well, so the camera's world rotation differs from its local one and
    // copying the local rotation would fail.
    rig->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    SceneObject* cameraObject = Make("Camera", &rig->transform());
    cameraObject->transform().SetLocalRotation(Quaternion::Euler(20, 0, 0));
    auto* camera = cameraObject->AddComponent<Camera>();
    SceneObject* sign = Make("Sign");

    LogCapture log;
    // A camera exists already, but it does not have the MainCamera tag and so does not count. The
    // sign keeps its rotation and one warning is logged.
    TransformX::Billboard(sign->transform());  // no main camera yet
    EXPECT_EQ(sign->transform().rotation(), Quaternion::identity());
    EXPECT_EQ(log.Count(LogType::Warning), 1u);

    TransformX::Billboard(sign->transform(), camera);
    EXPECT_LT(Quaternion::Angle(sign->transform().rotation(), camera->transform().rotation()), 0.01f);

    SceneObject* mainObject = Make("Main");
    // The tag is what lets the call without a camera argument find this one.
    mainObject->SetTag("MainCamera");
    mainObject->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    mainObject->AddComponent<Camera>();
    TransformX::Billboard(sign->transform());
    EXPECT_LT(Quaternion::Angle(sign->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
}

}  // namespace
