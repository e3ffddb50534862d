/*
 * Checks how virtual cameras compete for the one real Camera. A brain on the camera object picks
 * the live virtual camera with the highest priority and moves the real camera there, by a cut or
 * by a timed blend. Virtual cameras may in turn follow a target or the weighted centre of a group.
 * Changes to priority, enabling or targets show after the next Step, so tests change something,
 * step, and then read the real camera.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraTargetGroup.h"
#include "engine/vcam/VirtualCamera.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure names the axis and prints the whole vector.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << actual;
}

class VirtualCameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject* object = Make("Main Camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<Camera>();
        brain = object->AddComponent<CameraBrain>();
        // Blends last exactly one second, which makes 0.5 seconds the middle and 1.1 seconds
        // safely past the end.
        brain->blendTime = 1.0f;
    }

    // The position is set before the component is added, so the camera is already in place when it
    // starts to compete. Cameras made with equal priority rank by the order of these calls, the
    // last one winning.
    VirtualCamera* MakeVirtual(const std::string& name, Vector3 position, int priority, float size = 5.0f) {
        SceneObject* object = Make(name);
        object->transform().SetPosition(position);
        auto* virtualCamera = object->AddComponent<VirtualCamera>();
        virtualCamera->priority = priority;
        virtualCamera->orthographicSize = size;
        return virtualCamera;
    }

    // The real camera's place, which is what the player sees; a virtual camera's own transform can
    // differ from it during a blend.
    Vector3 CameraPosition() const { return camera->transform().position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, TheBrainSwitchesToAHigherPriorityCameraAndBack) {
    VirtualCamera* room = MakeVirtual("Room", {0, 0, -10}, 10, 5.0f);
    VirtualCamera* pan = MakeVirtual("Pan", {8, 4, -10}, 5, 3.0f);
    Step();
    // The first placement cuts: there is nothing to blend from.
    EXPECT_EQ(brain->activeCamera(), room);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(CameraPosition(), {0, 0, -10});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);

    pan->priority = 100;
    Step();
    EXPECT_EQ(brain->activeCamera(), pan);
    EXPECT_TRUE(brain->isBlending());
    StepSeconds(0.5f);
    // Midway the view is strictly between the two cameras, in place and in size.
    Vector3 midway = CameraPosition();
    EXPECT_GT(midway.x, 1.0f);
    EXPECT_LT(midway.x, 7.0f);
    // The path runs from (0, 0) to (8, 4), so y is half of x at any point of it. This holds for
    // any easing as long as both axes share one weight.
    EXPECT_NEAR(midway.y, midway.x / 2, 1e-3f);
    EXPECT_GT(camera->orthographicSize, 3.0f);
    EXPECT_LT(camera->orthographicSize, 5.0f);
    // Together with the 0.5 seconds before, this passes the full second, so the view must sit
    // exactly on `pan`.
    StepSeconds(0.6f);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(CameraPosition(), {8, 4, -10});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.0f);

    // Disabling the higher camera hands the view back to the lower one, blended again.
    pan->SetEnabled(false);
    Step();
    EXPECT_EQ(brain->activeCamera(), room);
    EXPECT_TRUE(brain->isBlending());
    StepSeconds(1.1f);
    ExpectNear(CameraPosition(), {0, 0, -10});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
}

TEST_F(VirtualCameraTest, ASwitchMidBlendStartsFromWhatIsShownWithoutAJump) {
    MakeVirtual("A", {0, 0, -10}, 10);
    VirtualCamera* b = MakeVirtual("B", {10, 0, -10}, 20);
    brain->blendTime = 0.0f;
    Step();
    ExpectNear(CameraPosition(), {10, 0, -10});  // a zero blend time cuts

    brain->blendTime = 1.0f;
    b->SetEnabled(false);
    // The view is on its way from B at x = 10 to A at x = 0, and the bounds of 1 to 9 make sure
    // that it is caught well between them.
    StepSeconds(0.5f);
    const float shown = CameraPosition().x;
    ASSERT_GT(shown, 1.0f);
    ASSERT_LT(shown, 9.0f);
    b->SetEnabled(true);
    Step();
    // Had it restarted from A's place or jumped to B, the view would move far in one frame.
    EXPECT_NEAR(CameraPosition().x, shown, 0.2f);
    StepSeconds(1.1f);
    ExpectNear(CameraPosition(), {10, 0, -10});
}

TEST_F(VirtualCameraTest, ChoosesTheLiveCameraWithTheHighestPriorityTheLastEnabledOnATie) {
    VirtualCamera* first = MakeVirtual("First", {}, 10);
    VirtualCamera* second = MakeVirtual("Second", {}, 10);
    EXPECT_EQ(VirtualCamera::Highest(), second);
    // Switching off and on again makes `first` the last enabled, which wins the tie at priority
    // 10.
    first->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(VirtualCamera::Highest(), first);
    // Deactivating the object takes its camera out of the contest just as disabling the component
    // does.
    first->sceneObject().SetActive(false);
    EXPECT_EQ(VirtualCamera::Highest(), second);
    // Now -1 stands against the third camera's 0. Once the third is destroyed, `second` wins in
    // spite of its negative priority, because it is the only live one left.
    second->priority = -1;
    VirtualCamera* third = MakeVirtual("Third", {}, 0);
    EXPECT_EQ(VirtualCamera::Highest(), third);
    Object::DestroyImmediate(&third->sceneObject());
    EXPECT_EQ(VirtualCamera::Highest(), second);
    second->SetEnabled(false);
    EXPECT_EQ(VirtualCamera::Highest(), nullptr);

    // With no live camera the brain leaves the Camera where it is.
    camera->transform().SetPosition({3, 3, -10});
    Step();
    EXPECT_EQ(brain->activeCamera(), nullptr);
    ExpectNear(CameraPosition(), {3, 3, -10});
}

TEST_F(VirtualCameraTest, FollowsItsTargetWithDampingAndWithout) {
    SceneObject* hero = Make("Hero");
    VirtualCamera* follower = MakeVirtual("Follow", {}, 10);
    follower->follow = &hero->transform();
    // The goal is the target's position plus this offset: (4, 0, 0) + (0, 1, -10) gives (4, 1,
    // -10).
    follower->followOffset = {0, 1, -10};

    // Without damping it sits on the target every frame.
    hero->transform().SetPosition({4, 0, 0});
    Step();
    ExpectNear(follower->transform().position(), {4, 1, -10});
    ExpectNear(CameraPosition(), {4, 1, -10});

    // With damping it lags behind, then arrives without passing the target.
    follower->damping = 0.3f;
    hero->transform().SetPosition({14, 0, 0});
    // The goal has jumped from x = 4 to x = 14. One frame must start the move but cover less than
    // 2 of those 10 units.
    Step();
    EXPECT_GT(follower->transform().position().x, 4.0f);
    EXPECT_LT(follower->transform().position().x, 6.0f);
    // Keeps the largest x of all frames, because a camera that overshot and came back would look
    // right if only its final place were checked.
    float furthest = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        furthest = std::max(furthest, follower->transform().position().x);
    }
    EXPECT_LE(furthest, 14.0f + 1e-3f);
    ExpectNear(follower->transform().position(), {14, 1, -10}, 1e-2f);
}

TEST_F(VirtualCameraTest, AForcedPositionDropsTheMomentumAndASnapSkipsTheDamping) {
    SceneObject* hero = Make("Hero");
    VirtualCamera* follower = MakeVirtual("Follow", {}, 10);
    follower->follow = &hero->transform();
    follower->followOffset = {0, 0, -10};
    follower->damping = 0.5f;
    hero->transform().SetPosition({20, 0, 0});
    StepSeconds(0.3f);  // well under way, moving fast

    // This is exactly the goal, (20, 0, 0) plus the offset. With its speed cleared the camera has
    // nothing left to do, so the update below must leave it in place.
    follower->ForceCameraPosition({20, 0, -10});
    follower->UpdateState(0.1f);
    // Kept momentum would carry it past the target.
    ExpectNear(follower->transform().position(), {20, 0, -10});

    hero->transform().SetPosition({-5, 2, 0});
    // Goes straight to (-5, 2, 0) plus the offset, although damping is still 0.5.
    follower->SnapToTarget();
    ExpectNear(follower->transform().position(), {-5, 2, -10});
    // The brain shows it at once when asked, not next frame.
    brain->ManualUpdate(0.0f);
    brain->CutToActive();
    ExpectNear(CameraPosition(), {-5, 2, -10});
}

TEST_F(VirtualCameraTest, ATargetGroupWeighsItsLiveMembersAndBoundsTheirRadii) {
    SceneObject* a = Make("A");
    SceneObject* b = Make("B");
    SceneObject* gone = Make("Gone");
    SceneObject* idle = Make("Idle");
    b->transform().SetPosition({4, 0, 0});
    gone->transform().SetPosition({100, 100, 0});
    idle->transform().SetPosition({-50, 0, 0});
    auto* group = Make("Group")->AddComponent<CameraTargetGroup>();
    // With no members the group falls back on its own position, and its box has no size.
    group->transform().SetPosition({7, 7, 0});
    EXPECT_TRUE(group->IsEmpty());
    ExpectNear(group->Centre(), {7, 7, 0});
    EXPECT_EQ(group->BoundingBox().size(), Vector3());

    group->AddMember(&a->transform(), 1.0f, 1.0f);
    group->AddMember(&b->transform(), 3.0f, 2.0f);
    group->AddMember(&gone->transform(), 5.0f, 1.0f);
    group->AddMember(&idle->transform(), 0.0f, 1.0f);
    // The first entry's weight of 1 stands. Had the 9 been taken, the centre would lie near x = 1
    // instead of 3.
    group->AddMember(&a->transform(), 9.0f, 9.0f);  // already a member: ignored
    Object::DestroyImmediate(gone);
    // The destroyed member keeps its entry in the list and is passed over in the sums, so users of
    // `targets` can meet entries whose object is gone.
    EXPECT_EQ(group->targets.size(), 4u);
    // Weights 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3. The destroyed member and the one with
    // weight 0 add nothing.
    ExpectNear(group->Centre(), {3, 0, 0});
    const Bounds box = group->BoundingBox();
    // The first member's radius of 1 reaches from -1 to 1 in x, and the second's radius of 2 from
    // 2 to 6 in x and from -2 to 2 in y and z. The member at x = -50 has weight 0 and does not
    // stretch the box.
    ExpectNear(box.min(), {-1, -2, -2});
    ExpectNear(box.max(), {6, 2, 2});

    group->RemoveMember(&b->transform());
    ExpectNear(group->Centre(), {0, 0, 0});
}

TEST_F(VirtualCameraTest, AVirtualCameraFollowsAGroupsCentreInTheFrameItsMembersMove) {
    SceneObject* boss = Make("Boss");
    SceneObject* hero = Make("Hero");
    auto* group = Make("Group")->AddComponent<CameraTargetGroup>();
    group->AddMember(&boss->transform(), 1.0f, 1.0f);
    group->AddMember(&hero->transform(), 1.0f, 1.0f);
    VirtualCamera* view = MakeVirtual("BossView", {0, 0, -10}, 10);
    view->follow = &group->transform();
    boss->transform().SetPosition({6, 2, 0});
    hero->transform().SetPosition({2, 0, 0});
    // A single Step has to do both parts in order: the group takes the new centre ((6 + 2) / 2, (2
    // + 0) / 2) = (4, 1), and then the camera reads it. In the opposite order the view would trail
    // its members by a frame.
    Step();
    ExpectNear(CameraPosition(), {4, 1, -10});
}

}  // namespace
