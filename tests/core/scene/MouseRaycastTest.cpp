/*
 * Casts rays from the mouse, from screen points and from world points into 2D colliders and checks
 * which are hit, in what order and on which layers. The fixture supplies a main camera and
 * overrides the mouse position, so the tests depend on no real input. Boxes are stacked at
 * different z values, since depth decides which one a ray meets first. Typed casts ask in addition
 * whether a hit object carries a given component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/scene/RaycastUtility2D.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace {

// An empty marker: the typed casts only need a component type to look for.
class Clickable : public Behaviour {};

// The main camera at z = -10 shows 72 pixels per world unit on the 1280 x 720 screen, with the
// world origin at the screen's centre.
class MouseRaycast : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        SceneObject* object = Make("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition({0, 0, -10});
        camera = object->AddComponent<Camera>();
    }
    void TearDown() override {
        // The override is static state that would outlive the test, so it is cleared here.
        Input::SetMousePositionOverride(std::nullopt);
        EngineTest::TearDown();
    }

    // Inverts the fixture's view: world (3, 0) becomes pixel (640 + 216, 360) = (856, 360). This
    // holds only while the camera is orthographic and stays at x = y = 0.
    static void PointAt(Vector2 world) {
        Input::SetMousePositionOverride(Vector3(640 + world.x * 72, 360 + world.y * 72, 0));
    }

    // The 2 x 2 collider reaches one unit to each side of its position, and z sets how early a ray
    // meets it.
    SceneObject* Box(const std::string& name, Vector3 position, bool clickable, int layer = 0) {
        SceneObject* object = Make(name);
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        if (clickable) object->AddComponent<Clickable>();
        return object;
    }

    Camera* camera = nullptr;
};

TEST_F(MouseRaycast, TheTypedCastLooksAtTheFirstColliderUnderTheMouse) {
    Box("Plain", {3, 0, 0}, false);
    SceneObject* button = Box("Button", {-3, 0, 0}, true);
    // Two at one spot: the nearer one has no Clickable, so it hides the farther one's.
    Box("Cover", {0, 3, 0}, false);
    SceneObject* under = Box("Under", {0, 3, 1}, true);

    struct Case {
        Vector2 mouse;
        const SceneObject* clicked;
    };
    // The second point lies off centre but inside the button, which spans x from -4 to -2. The
    // point (0, -3) meets no collider at all, while (3, 0) and (0, 3) meet one that has no
    // Clickable; all three must give null.
    const Case cases[] = {{{3, 0}, nullptr}, {{-3.5f, 0.5f}, button}, {{0, -3}, nullptr}, {{0, 3}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouse.ToString());
        PointAt(c.mouse);
        // Starting from a valid pointer proves that a failed cast overwrites the argument with
        // null instead of leaving it alone.
        Clickable* component = button->GetComponent<Clickable>();  // replaced by every cast
        EXPECT_EQ(RaycastUtility2D::MouseRaycast<Clickable>(component), c.clicked != nullptr);
        EXPECT_EQ(component, c.clicked ? c.clicked->GetComponent<Clickable>() : nullptr);
        EXPECT_EQ(RaycastUtility2D::MouseRaycast<Clickable>(), c.clicked != nullptr);
    }

    PointAt({0, 3});
    // The three null entries must be gone afterwards, which shows that the list is replaced and
    // not appended to. Unlike the single cast, this one looks past "Cover" and finds the component
    // behind it.
    std::vector<Clickable*> all{nullptr, nullptr, nullptr};
    EXPECT_TRUE(RaycastUtility2D::MouseRaycastAll<Clickable>(all));
    EXPECT_EQ(all, std::vector<Clickable*>{under->GetComponent<Clickable>()});
    std::vector<RaycastHit2D> hits;
    ASSERT_TRUE(RaycastUtility2D::MouseRaycastAll(hits));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->sceneObject().name(), "Cover");
    // The camera is 10 units from "Cover", and the ray starts 0.3 in front of the camera, leaving
    // 9.7. "Under" lies one unit deeper.
    EXPECT_NEAR(hits[0].distance, 9.7f, 1e-3f);  // from the near plane
    EXPECT_NEAR(hits[1].distance, 10.7f, 1e-3f);

    PointAt({3, 0});
    EXPECT_TRUE(RaycastUtility2D::MouseRaycastAll());
    // The list still holds the entry from the cast above, so a miss has to empty it.
    EXPECT_FALSE(RaycastUtility2D::MouseRaycastAll<Clickable>(all));
    EXPECT_TRUE(all.empty());
    PointAt({8, -4});
    EXPECT_FALSE(RaycastUtility2D::MouseRaycastAll<Clickable>());
}

TEST_F(MouseRaycast, LayerListsChooseTheColliders) {
    Box("Wall", {0, 0, 0}, true, 14);
    // This box is nearer than "Wall", so a default cast can return "Wall" only by filtering out
    // layer 2. Listing layer 2 explicitly brings the nearer box back.
    Box("Ignored", {0, 0, -1}, true, 2);
    PointAt({0.5f, 0.5f});

    Clickable* component = nullptr;
    EXPECT_TRUE(RaycastUtility2D::MouseRaycast<Clickable>(component, {14}));
    EXPECT_FALSE(RaycastUtility2D::MouseRaycast<Clickable>(component, {27}));
    EXPECT_EQ(component, nullptr);

    RaycastHit2D hit;
    ASSERT_TRUE(RaycastUtility2D::MouseRaycast(hit, {}));  // IgnoreRaycast is left out by default
    EXPECT_EQ(hit.collider->sceneObject().name(), "Wall");
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    ASSERT_TRUE(RaycastUtility2D::MouseRaycast(hit, {2, 14}));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Ignored");
    EXPECT_FALSE(RaycastUtility2D::MouseRaycast(hit, {5}));
    // The hit was filled by the cast before, so a miss must reset it.
    EXPECT_FALSE(hit);

    std::vector<Clickable*> all;
    EXPECT_TRUE(RaycastUtility2D::MouseRaycastAll<Clickable>(all, {2, 14}));
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(MouseRaycast, PointsOfEitherKindGoThroughTheMainCamera) {
    // Moving the camera to x = 10 separates world from screen coordinates: the screen centre now
    // shows world (10, 0), no longer the origin.
    camera->transform().SetPosition({10, 0, -10});
    Box("Near", {10, 0, 0}, false);
    Box("Behind", {10, 0, -20}, false);  // behind the camera

    Ray ray = RaycastUtility2D::GetRay({11, 1}, PointContext::WorldPoint);
    EXPECT_NEAR(ray.GetPoint(9.7f).x, 11, 1e-3f);
    EXPECT_NEAR(ray.GetPoint(9.7f).y, 1, 1e-3f);

    std::vector<RaycastHit2D> hits;
    EXPECT_TRUE(RaycastUtility2D::WorldPointRaycastAll({10.5f, 0.5f}, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->sceneObject().name(), "Near");
    // The screen centre is where the camera looks.
    EXPECT_TRUE(RaycastUtility2D::ScreenPointRaycast({640, 360}));
    // Pixel (0, 0) is about 8.9 units left of and 5 below the camera, near world (1.1, -5), well
    // outside the box that spans x from 9 to 11.
    EXPECT_FALSE(RaycastUtility2D::ScreenPointRaycast({0, 0}));
    EXPECT_FALSE(RaycastUtility2D::Raycast({0, 0}, PointContext::WorldPoint));
}

TEST_F(MouseRaycast, APerspectiveRayMeetsEachColliderAtItsOwnDepth) {
    camera->orthographic = false;
    camera->fieldOfView = 90;
    // Seen from z = -10, (2, 0) at z 0 and (4, 0) at z 10 lie under the same pixel; (2, 0) at
    // z 10 does not.
    Box("Near", {2, 0, 0}, false);
    Box("Far", {4, 0, 10}, true);
    // At z = 10 the ray has reached x = 4, outside this box's span of 0.5 to 2.5. Testing every
    // collider at the z = 0 crossing, x = 2, would hit it wrongly. "Near" and "Far" match because
    // 2 / 10 equals 4 / 20.
    Box("Aside", {1.5f, 0, 10}, true);
    // PointAt assumes a fixed number of pixels per unit, which a perspective view does not have,
    // so the camera converts the point.
    Input::SetMousePositionOverride(camera->WorldToScreenPoint({2, 0, 0}));

    std::vector<RaycastHit2D> hits;
    ASSERT_TRUE(RaycastUtility2D::MouseRaycastAll(hits));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->sceneObject().name(), "Near");
    EXPECT_EQ(hits[1].collider->sceneObject().name(), "Far");
    EXPECT_NEAR(hits[1].point.x, 4, 1e-3f);
    // "Near" comes first and has no Clickable, so the single cast fails while the cast through all
    // colliders still reaches "Far".
    EXPECT_FALSE(RaycastUtility2D::MouseRaycast<Clickable>());
    EXPECT_TRUE(RaycastUtility2D::MouseRaycastAll<Clickable>());
}

TEST_F(MouseRaycast, WithoutAMainCameraOnlyWorldPointsAreCast) {
    Box("Box", {0, 0, 0}, true);
    Object::Destroy(camera);
    PointAt({0, 0});
    LogCapture log;
    EXPECT_FALSE(RaycastUtility2D::MouseRaycast<Clickable>());
    EXPECT_FALSE(RaycastUtility2D::ScreenPointRaycast({640, 360}));
    // Each of the two casts that need a camera returns false and warns once.
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(RaycastUtility2D::WorldPointRaycast({0, 0}));
}

}  // namespace
