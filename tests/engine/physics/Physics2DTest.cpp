/*
 * Checks the queries of Physics2D, raycasts and point and circle overlaps, against colliders
 * placed on scene objects. Helpers build and place an object and hand back its collider, and
 * results are mostly compared as lists of object names. No test steps the simulation, so a query
 * has to see a move, resize, disabling or destruction made just before it. The physics scene is
 * expected to exist only while some collider does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Each test gets its own World, so colliders left by one test can't turn up in the queries of the
// next.
class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override { world_ = std::make_unique<World>(); }
    void TearDown() override { world_.reset(); }

    // The position is the box's centre while the offset is zero: size 1 at x = 5 spans 4.5 to 5.5.
    BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size = Vector2::one(), int layer = 0) {
        SceneObject* object = SceneObject::Create(name);
        object->transform().SetPosition(at);
        object->SetLayer(layer);
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    CircleCollider2D* Circle(const std::string& name, Vector2 at, float radius) {
        SceneObject* object = SceneObject::Create(name);
        object->transform().SetPosition(at);
        auto* circle = object->AddComponent<CircleCollider2D>();
        circle->SetRadius(radius);
        return circle;
    }

    std::unique_ptr<World> world_;
};

// Order and duplicates are kept, so comparing names also checks how the hits are sorted.
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> names;
    for (const auto& hit : hits) names.push_back(hit.collider->sceneObject().name());
    return names;
}

std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> names;
    for (const auto* c : colliders) names.push_back(c->sceneObject().name());
    return names;
}

TEST_F(Physics2DTest, RaycastFiltersByLayerMask) {
    struct Case {
        int layer;
        int32_t mask;
        bool hit;
    };
    // 0x8004000 has bits 14 and 27 set, and 0x800C000 adds bit 15. The default mask leaves out
    // layer 2 but keeps 31, the sign bit of the int32_t.
    const Case cases[] = {
        {0, Physics2D::DefaultRaycastLayers, true},
        {2, Physics2D::DefaultRaycastLayers, false},
        {31, Physics2D::DefaultRaycastLayers, true},
        {14, 0x8004000, true},
        {27, 0x8004000, true},
        {15, 0x8004000, false},
        {0, 0x8004000, false},
        {15, 0x800C000, true},
        {2, Physics2D::AllLayers, true},
        {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + " mask " + std::to_string(c.mask));
        BoxCollider2D* box = Box("Target", {5, 0}, Vector2::one(), c.layer);
        RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, Mathf::Infinity, c.mask);
        EXPECT_EQ(static_cast<bool>(hit), c.hit);
        // Every case puts its box in the same place, so the old one must be gone before the next
        // ray is cast.
        Object::DestroyImmediate(&box->sceneObject());
    }
}

TEST_F(Physics2DTest, RaycastReportsPointNormalAndDistanceAtAnyRange) {
    Box("Far", {5000, 0}, {1, 1});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});  // unlimited; direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->sceneObject().name(), "Far");
    EXPECT_NEAR(hit.point.x, 4999.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, 4999.5f, 1e-3f);
    // With no limit given, the fraction is measured against MaxCastDistance rather than infinity.
    EXPECT_NEAR(hit.fraction, 4999.5f / Physics2D::MaxCastDistance, 1e-6f);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 100.0f));
    // From 4990 to the near face at 4999.5 is 9.5 of the 20 allowed, a fraction of 0.475.
    RaycastHit2D limited = Physics2D::Raycast({4990, 0}, {1, 0}, 20.0f);
    ASSERT_TRUE(limited);
    EXPECT_NEAR(limited.fraction, 9.5f / 20.0f, 1e-5f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
}

TEST_F(Physics2DTest, RaycastAllIsNearestFirstAndCountsTheStartingCollider) {
    // The boxes are created out of order along the ray, so creation order can't pass for nearest
    // first. "Aside" lies at y = 5, off the ray.
    Box("Three", {3, 0}, {0.5f, 0.5f});
    Box("One", {1, 0}, {0.5f, 0.5f});
    Circle("Two", {2, 0}, 0.25f);
    Box("Start", {0, 0}, {0.5f, 0.5f});
    Box("Aside", {2, 5});

    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({0, 0}, {1, 0});
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Start", "One", "Two", "Three"}));
    ASSERT_EQ(hits.size(), 4u);
    // The ray begins inside "Start", which has no entry point to report; the hit gets distance 0
    // and a normal facing back along the ray.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].normal.x, -1.0f);
    // Near faces count, not centres: 1 - 0.25 = 0.75 for "One" and 2 - 0.25 = 1.75 for "Two".
    EXPECT_NEAR(hits[1].distance, 0.75f, 1e-5f);
    EXPECT_NEAR(hits[2].distance, 1.75f, 1e-5f);
    // The single cast gives the first of the same list.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->sceneObject().name(), "Start");
}

TEST_F(Physics2DTest, ShapesFollowTheirTransforms) {
    SceneObject* parent = SceneObject::Create("Parent");
    BoxCollider2D* box = Box("Box", {0, 0});
    box->transform().SetParent(&parent->transform());
    box->SetOffset({1, 0});

    // The offset puts the centre at x = 1, so the box spans 0.5 to 1.5. Moving only the parent by
    // 10 must then carry it to 10.5 to 11.5.
    EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0}), box);
    parent->transform().SetPosition({10, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({11.2f, 0}), box);

    parent->transform().SetLocalScale({3, 1, 1});  // offset 3, half width 1.5
    // The right edge is at 10 + 3 + 1.5 = 14.5, just past the point.
    EXPECT_EQ(Physics2D::OverlapPoint({14.4f, 0}), box);
    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetEulerAngles({0, 0, 90});  // the offset now points up
    EXPECT_EQ(Physics2D::OverlapPoint({10, 1.2f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({11.2f, 0}), nullptr);

    // The centre stays at (10, 1) but the half height is now 0.1, so the top drops to 1.1, below
    // the point that hit before.
    box->SetSize({0.2f, 0.2f});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 1.2f}), nullptr);
}

// All four boxes are stacked on the origin, so only their state decides which are found.
TEST_F(Physics2DTest, OnlyEnabledCollidersOfLiveActiveObjectsCount) {
    BoxCollider2D* disabled = Box("Disabled", {0, 0});
    BoxCollider2D* inactive = Box("Inactive", {0, 0});
    BoxCollider2D* destroyed = Box("Destroyed", {0, 0});
    BoxCollider2D* live = Box("Live", {0, 0});
    live->SetIsTrigger(true);  // triggers are found like any other collider

    disabled->SetEnabled(false);
    inactive->sceneObject().SetActive(false);
    Object::Destroy(&destroyed->sceneObject());  // requested only: it stops counting at once
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), std::vector<std::string>{"Live"});

    disabled->SetEnabled(true);
    inactive->sceneObject().SetActive(true);
    // The two that return are listed in creation order, ahead of "Live", while the one awaiting
    // destruction stays out.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})),
              (std::vector<std::string>{"Disabled", "Inactive", "Live"}));
}

TEST_F(Physics2DTest, OverlapCircleMeetsExactShapes) {
    Box("Box", {0, 0}, {2, 2});      // right edge at x = 1
    Circle("Circle", {0, 5}, 1.0f);  // bottom at y = 4
    struct Case {
        Vector2 center;
        float radius;
        std::vector<std::string> found;
    };
    // Radii sit just either side of the true gap. From (1.5, 0) the edge is 0.5 away; from (-1.5,
    // -1.2) the corner (-1, -1) is sqrt(0.25 + 0.04), about 0.539, away. From (0, 2.5) both shapes
    // are 1.5 away, so 1.6 meets both.
    const Case cases[] = {
        {{1.5f, 0}, 0.49f, {}},
        {{1.5f, 0}, 0.51f, {"Box"}},
        {{0, 0}, 0.1f, {"Box"}},  // wholly inside
        {{0, 3}, 0.9f, {}},
        {{0, 2.5f}, 1.6f, {"Box", "Circle"}},
        {{0, 2.5f}, 0.0f, {}},
        // Off the box's corner (1, 1) the nearest point is the corner, 0.707 away, although
        // the circle reaches past both edges' lines.
        {{1.5f, 1.5f}, 0.70f, {}},
        {{1.5f, 1.5f}, 0.72f, {"Box"}},
        {{-1.5f, -1.2f}, 0.53f, {}},
        {{-1.5f, -1.2f}, 0.55f, {"Box"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.center.x) + "," + std::to_string(c.center.y) + " r " +
                     std::to_string(c.radius));
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll(c.center, c.radius)), c.found);
        // The single query must agree with the front of the list, and give null where the list is
        // empty.
        Collider2D* first = Physics2D::OverlapCircle(c.center, c.radius);
        EXPECT_EQ(first ? first->sceneObject().name() : "", c.found.empty() ? "" : c.found.front());
    }
}

TEST_F(Physics2DTest, ZeroDirectionHitsNothingWithALogLine) {
    // The box covers the origin, so the misses come from the zero direction and not from an empty
    // scene. Each of the two calls logs one warning.
    Box("Box", {0, 0});
    LogCapture log;
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 0}).empty());
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

TEST_F(Physics2DTest, ThePhysicsSceneGoesWithItsLastCollider) {
    EXPECT_EQ(PhysicsScene2D::Current(), nullptr);
    // A query with no physics scene is a plain miss, so callers needn't check for one first.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
    BoxCollider2D* box = Box("Box", {0, 0});
    ASSERT_NE(PhysicsScene2D::Current(), nullptr);
    EXPECT_EQ(PhysicsScene2D::Current()->colliderCount(), 1);
    // Destruction has to be immediate here, as the next line expects the scene to be gone already.
    Object::DestroyImmediate(&box->sceneObject());
    EXPECT_EQ(PhysicsScene2D::Current(), nullptr);
}

TEST_F(Physics2DTest, CollidersAreRegisteredWithTheirFields) {
    const TypeInfo* box = TypeRegistry::Find("BoxCollider2D");
    const TypeInfo* circle = TypeRegistry::Find("CircleCollider2D");
    const TypeInfo* base = TypeRegistry::Find("Collider2D");
    ASSERT_TRUE(box && circle && base);
    EXPECT_TRUE(box->IsA(*base));
    EXPECT_TRUE(circle->IsA(*base));
    EXPECT_TRUE(base->IsA<Behaviour>());
    EXPECT_FALSE(base->CanCreate());

    SceneObject* object = SceneObject::Create("Wall");
    // AddComponent with a TypeInfo returns a more general pointer; the cast holds because the type
    // passed is BoxCollider2D's own.
    auto* collider = static_cast<BoxCollider2D*>(object->AddComponent(*box));
    ASSERT_NE(collider, nullptr);
    box->Decode(collider, nlohmann::json::parse(R"({"size": [4, 2], "offset": [1, 0], "isTrigger": true})"));
    EXPECT_EQ(collider->size(), Vector2(4, 2));
    EXPECT_EQ(collider->offset(), Vector2(1, 0));
    EXPECT_TRUE(collider->isTrigger());
    // Decoded values must reach the shape of a collider already attached: centre 1 plus half width
    // 2 puts the edge at x = 3, past 2.9.
    EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 0}), collider);

    auto* round = static_cast<CircleCollider2D*>(object->AddComponent(*circle));
    circle->Decode(round, nlohmann::json::parse(R"({"radius": 2})"));
    EXPECT_EQ(round->radius(), 2.0f);
}

}  // namespace
