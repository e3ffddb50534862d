/*
 * Checks how a camera converts between world, viewport and screen coordinates, which camera counts
 * as the main one, and which screen sizes are accepted. The fixture sets a 1280 x 720 screen, and
 * the expected numbers are worked out from that size and the camera's position. Some tests compare
 * with fixed points, others convert there and back. The screen size is static state, so a test
 * that changes it has to have it put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineTest.h"
#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Compares each axis on its own, so a failure names the one that is off. The tolerance absorbs the
// rounding of float arithmetic at pixel-sized values.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << actual;
}

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
    }
    // Restores the size for whatever runs next, since a test may have resized the screen.
    void TearDown() override {
        Screen::SetSize(1280, 720);
        EngineTest::TearDown();
    }

    // Cameras carry the MainCamera tag unless tagged is false, which the main camera test uses to
    // get one that must be passed over.
    Camera* MakeCamera(const std::string& name, Vector3 position, bool tagged = true) {
        SceneObject* object = Make(name);
        if (tagged) object->SetTag("MainCamera");
        object->transform().SetPosition(position);
        return object->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, AnOrthographicCameraMapsItsViewToTheScreen) {
    Camera* camera = MakeCamera("Camera", {0, 0, -10});
    // The orthographic size of 5 is half the view's height, so half the width is 5 * 1280 / 720,
    // about 8.89 units.
    const float halfWidth = 5.0f * 1280.0f / 720.0f;
    EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);

    struct Case {
        Vector3 world, screen;
    };
    // Screen z is the distance in front of the camera, so with the camera at z = -10 a world z of
    // 3 gives 13. In the last row, half of the half width gives 640 + 320 = 960, and y = -2.5
    // gives 360 - 180 = 180.
    const Case cases[] = {
        {{0, 0, 0}, {640, 360, 10}},
        {{-halfWidth, -5, 0}, {0, 0, 10}},
        {{halfWidth, 5, 3}, {1280, 720, 13}},
        {{halfWidth / 2, -2.5f, -4}, {960, 180, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world.ToString());
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        Vector3 viewport = camera->WorldToViewportPoint(c.world);
        // Viewport x and y run from 0 to 1 across the screen, while z stays a distance in world
        // units.
        ExpectNear(viewport, {c.screen.x / 1280, c.screen.y / 720, c.screen.z});
        ExpectNear(camera->ViewportToScreenPoint(viewport), c.screen);
        ExpectNear(camera->ScreenToViewportPoint(c.screen), viewport);
        ExpectNear(camera->ViewportToWorldPoint(viewport), c.world);
    }

    // The view follows the screen's shape and the camera's size.
    Screen::SetSize(800, 800);
    camera->orthographicSize = 2;
    // On a square screen with size 2 the view reaches 2 units each way, so this point is the top
    // right corner.
    ExpectNear(camera->WorldToScreenPoint({2, 2, 0}), {800, 800, 10});
}

TEST_F(CameraTest, ConversionsRoundTripForMovedTurnedAndPerspectiveCameras) {
    Camera* camera = MakeCamera("Camera", {3, -2, -10});
    const Vector3 points[] = {{0, 0, 0}, {4.5f, 1.25f, 0}, {-7, 3, 5}, {1, -4, 20}};

    struct Setup {
        const char* name;
        bool orthographic;
        Quaternion rotation;
    };
    const Setup setups[] = {
        {"orthographic", true, Quaternion::identity()},
        {"orthographic turned about z", true, Quaternion::Euler(0, 0, 30)},
        {"perspective", false, Quaternion::identity()},
        {"perspective turned", false, Quaternion::Euler(10, -20, 45)},
    };
    for (const Setup& s : setups) {
        camera->orthographic = s.orthographic;
        camera->transform().SetRotation(s.rotation);
        for (Vector3 p : points) {
            SCOPED_TRACE(std::string(s.name) + " " + p.ToString());
            // Going there and back only shows that the two conversions undo each other; the tests
            // with fixed numbers show that the mapping itself is right. The depth kept in z is
            // what lets a perspective point be recovered.
            ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p);
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p);
        }
    }
}

TEST_F(CameraTest, APerspectiveCameraWidensWithDistance) {
    Camera* camera = MakeCamera("Camera", {0, 0, -10});
    camera->orthographic = false;
    camera->fieldOfView = 90;  // the view is as high as it is far
    // Half the view's height equals the depth at 90 degrees. At depth 10 a height of 10 is the top
    // edge, and at depth 20 a height of -20 is the bottom one. At depth 4, viewport y 0.75 is
    // halfway up the upper half, so y = 2.
    ExpectNear(camera->WorldToViewportPoint({0, 10, 0}), {0.5f, 1, 10});
    ExpectNear(camera->WorldToViewportPoint({0, -20, 10}), {0.5f, 0, 20});
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.75f, 4}), {0, 2, -6});
    // A point in the camera's own plane gives a finite (far off-screen) answer.
    Vector3 inPlane = camera->WorldToViewportPoint({1, 0, -10});
    // The depth is 0 here, and a plain division by it would give infinity.
    EXPECT_TRUE(std::isfinite(inPlane.x));
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlane) {
    Camera* camera = MakeCamera("Camera", {2, 3, -10});
    // Three quarters across and up the screen: a quarter of the view right of and above centre.
    Ray ray = camera->ScreenPointToRay({960, 540, 123});
    // The ray starts 0.3 in front of the camera, at z = -9.7, and the 123 passed as z has no
    // effect. In height, 0.5 * 5 is added to the camera's 3.
    ExpectNear(ray.origin, {2 + 0.5f * 5 * 1280.0f / 720.0f, 5.5f, -9.7f});
    ExpectNear(ray.direction, {0, 0, 1});
    ExpectNear(ray.GetPoint(9.7f), {2 + 0.5f * 5 * 1280.0f / 720.0f, 5.5f, 0});

    camera->orthographic = false;
    Ray perspective = camera->ScreenPointToRay({960, 540, 0});
    EXPECT_NEAR(perspective.direction.magnitude(), 1.0f, 1e-5f);
    // The ray passes through every depth's point under that pixel.
    Vector3 far = camera->ScreenToWorldPoint({960, 540, 50});
    // The direction has length 1, so the dot product is the distance along the ray to the point
    // nearest to far. The next check then holds only if far lies on the ray.
    float along = Vector3::Dot(far - perspective.origin, perspective.direction);
    ExpectNear(perspective.GetPoint(along), far);
    ExpectNear(camera->ScreenPointToRay({640, 360, 0}).direction, {0, 0, 1});
}

TEST_F(CameraTest, TheMainCameraIsTheFirstUsableTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* untagged = MakeCamera("Untagged", {0, 0, -10}, false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = MakeCamera("First", {0, 0, -10});
    Camera* second = MakeCamera("Second", {0, 0, -10});
    EXPECT_EQ(Camera::main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Enabled again later, it still comes first in the scene.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);

    first->sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // Makes the first camera usable again, so that the next check sees it dropped because of the
    // destroy request and not for being inactive.
    first->sceneObject().SetActive(true);

    // A camera whose destruction was requested is never the main one, before or after it is freed.
    Object::Destroy(&first->sceneObject());
    // Destroy only requests the removal, which Step carries out, yet the camera must stop being
    // the main one at once.
    EXPECT_EQ(Camera::main(), second);
    Step();
    EXPECT_EQ(Camera::main(), second);

    // Destroys the component alone; its object keeps the tag but no longer offers a camera.
    Object::Destroy(second);
    EXPECT_EQ(Camera::main(), nullptr);
    Step();
    EXPECT_EQ(Camera::main(), nullptr);

    untagged->sceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), untagged);
}

// Runs without the fixture, so it sets its own starting size and restores the shared one at the
// end.
TEST(Screen, RefusesASizeBelowOnePixel) {
    Screen::SetSize(640, 480);
    // Must exist before the refused calls so that it catches both errors.
    LogCapture log;
    Screen::SetSize(0, 480);
    Screen::SetSize(640, -1);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 480);
    Screen::SetSize(1280, 720);
}

}  // namespace
