/*
 * Checks the camera helpers on a tagged orthographic camera with a fixed screen size, so that view
 * sizes can be worked out by hand. Damping and virtual camera following are run over several
 * frames, because both carry a velocity from one update to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTest.h"
#include "core/values/CameraX.h"
#include "engine/base/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/VirtualCamera.h"

using namespace engine;
using namespace Gravik;

namespace {

class CameraXTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1600, 900);
        SceneObject* object = Make("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition({2, 3, -10});
        camera = object->AddComponent<Camera>();
        camera->orthographicSize = 4.5f;
    }
    void TearDown() override {
        // The screen size is global and outlives the fixture, so it is set back for the tests that
        // follow.
        Screen::SetSize(1280, 720);
        EngineTest::TearDown();
    }
    Camera* camera = nullptr;
};

TEST_F(CameraXTest, OrthographicSizesFollowTheScreenAspect) {
    // The height is twice the orthographic size, 2 x 4.5 = 9, and the width is 9 x 1600 / 900 =
    // 16.
    EXPECT_FLOAT_EQ(CameraX::OrthoHeight(*camera), 9.0f);
    EXPECT_FLOAT_EQ(CameraX::OrthoWidth(*camera), 16.0f);
    const Bounds bounds = CameraX::OrthoBounds(*camera);
    // The bounds are flat at z = 0, although the camera stands at z = -10.
    EXPECT_EQ(bounds.center, Vector3(2, 3, 0));
    EXPECT_EQ(bounds.size(), Vector3(16, 9, 0));
}

TEST_F(CameraXTest, TheWidthFollowsTheCamerasViewportNotTheWholeScreen) {
    // The left half of a 1600 x 900 screen: 800 x 900.
    camera->rect = Rect(0.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(CameraX::OrthoWidth(*camera), 9.0f * 800.0f / 900.0f);
    EXPECT_EQ(CameraX::OrthoBounds(*camera).size(), Vector3(8, 9, 0));
}

TEST_F(CameraXTest, DampToBringsTheTargetToTheMiddleOfTheViewWithoutOvershoot) {
    // Kept outside the loop, because each call continues from the velocity the last one left.
    Vector3 velocity;
    const Vector3 target(12, -7, 0);
    float furthestX = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        CameraX::DampTo(*camera, target, velocity, 0.15f);
        // Tracks the largest x reached, since the final position alone would not reveal an
        // overshoot.
        furthestX = std::max(furthestX, camera->transform().position().x);
    }
    EXPECT_LE(furthestX, 12.0f + 1e-3f);
    EXPECT_NEAR(camera->transform().position().x, 12.0f, 1e-2f);
    EXPECT_NEAR(camera->transform().position().y, -7.0f, 1e-2f);
    EXPECT_NEAR(camera->transform().position().z, -10.0f, 1e-4f);  // depth is kept
}

TEST_F(CameraXTest, AForcedUpdateDropsAVirtualCamerasMomentum) {
    SceneObject* hero = Make("Hero");
    auto* follower = Make("Follow")->AddComponent<VirtualCamera>();
    follower->follow = &hero->transform();
    follower->damping = 0.5f;
    hero->transform().SetPosition({20, 0, 10});
    for (int frame = 0; frame < 10; ++frame) follower->UpdateState(1.0f / 60);
    // Puts the hero where the follower already has its wanted position, so only leftover momentum
    // could still move it.
    hero->transform().SetPosition(follower->transform().position() - follower->followOffset);

    CameraX::ForceUpdateCameraPosition(*follower);
    const Vector3 held = follower->transform().position();
    follower->UpdateState(0.1f);
    EXPECT_NEAR(Vector3::Distance(follower->transform().position(), held), 0.0f, 1e-4f);
}

}  // namespace
