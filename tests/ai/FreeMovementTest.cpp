/*
 * Drives a kinematic hero without a grid and checks where its walks, dashes and queued walks take
 * it and when they end. The fixture fixes the speeds and a frame of 0.02 s, so durations turn into
 * counts of frames: the tests send a request, step that many frames, then compare place, facing
 * and state flags. The last test turns the mover off and works on the rigid body directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "ExpectNear.h"
#include "ai/FreeMovement.h"
#include "ai/MovementHelpers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace {

class FreeMovementTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameDelta(0.02f);  // one physics step a frame
        hero = Make("Hero");
        body = hero->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        mover = hero->AddComponent<FreeMovement>();
        mover->Speed = 4;
        mover->DashSpeed = 15;
        mover->DashLength = 3;
        mover->DashCooldown = 1;
        mover->DashEnded.Add([this](Vector2, Vector2) { ended += 'E'; });
        Step();
    }
    Vector3 At() const { return hero->transform().position(); }

    SceneObject* hero = nullptr;
    Rigidbody2D* body = nullptr;
    FreeMovement* mover = nullptr;
    std::string ended;
};

TEST_F(FreeMovementTest, MovesAlongTheRequestFacingItsLargerAxisAndStopsOnZero) {
    // The request is scaled to length 1: (0.7, 0.3) has length 0.762, which gives (0.919, 0.394),
    // and 25 frames at speed 4 cover 2 units along it.
    mover->Move({0.7f, 0.3f, 0});
    Step(25);  // half a second
    EXPECT_NEAR(At().x, 0.919f * 2, 0.02f);
    EXPECT_NEAR(At().y, 0.394f * 2, 0.02f);
    EXPECT_EQ(mover->Facing, Vector3(1, 0, 0));
    mover->Move({0.5f, -0.5f, 0});
    EXPECT_EQ(mover->Facing, Vector3(0, -1, 0)) << "a tie faces along y";
    const Vector3 stopped = (mover->Move({0, 0, 0}), At());
    Step(10);
    EXPECT_NEAR(Vector3::Distance(At(), stopped), 0, 0.05f) << "a released stick stops the hero at once";
    EXPECT_FALSE(mover->IsMoving);
}

TEST_F(FreeMovementTest, ABonusDirectionAddsToTheWalkUntilADash) {
    mover->BonusDirection = {0.2f, 0};
    mover->Move({0, 1, 0});
    Step(25);
    EXPECT_NEAR(At().x, 0.2f * 4 * 0.5f, 0.02f);
    EXPECT_NEAR(At().y, 1.0f * 4 * 0.5f, 0.05f);
    mover->Dash({0, 1, 0});
    Step();
    EXPECT_EQ(mover->BonusDirection, Vector2(0, 0));
}

TEST_F(FreeMovementTest, ADashLastsItsLengthOverItsSpeedAndLocksOutMoves) {
    const Vector3 start = At();
    // 3 units at 15 a second take 0.2 s, or 10 frames: still dashing after 9, over after 11. One
    // frame covers 0.3 units, hence the wide tolerance on the distance.
    mover->Dash({1, 0, 0});
    mover->Move({0, 1, 0});
    EXPECT_EQ(mover->Facing, Vector3(1, 0, 0)) << "moves are refused while dashing";
    Step(9);
    EXPECT_TRUE(mover->IsDashing);
    Step(2);
    EXPECT_FALSE(mover->IsDashing) << "0.2 s";
    EXPECT_EQ(ended, "E");
    EXPECT_NEAR(At().x - start.x, 3.0f, 0.35f);
    const Vector3 after = At();
    Step(5);
    EXPECT_EQ(At(), after) << "standing after a dash until the next request";
}

TEST_F(FreeMovementTest, AQueuedWalkIgnoresInputForItsLength) {
    // 2 units at speed 4 take 0.5 s, or 25 frames, so the lock still holds at frame 24 and is gone
    // by frame 27.
    mover->QueueMove({1, 0, 0}, 2);
    mover->Move({0, 1, 0});
    Step(24);
    EXPECT_TRUE(mover->lockMovement);
    Step(3);
    EXPECT_FALSE(mover->lockMovement);
    EXPECT_FALSE(mover->IsMoving);
    EXPECT_NEAR(At().x, 2.0f, 0.1f);
    EXPECT_NEAR(At().y, 0.0f, 1e-4f);
}

TEST_F(FreeMovementTest, RigidBodyHelpersTurnAVelocityAndBrakeItTowardACap) {
    mover->SetEnabled(false);  // it would carry the body to its place each step
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->SetVelocity({3, 4});
    RigidBodyX::ChangeDirection(*body, {0, -1});
    ExpectNear(Vector3(body->velocity().x, body->velocity().y, 0), Vector3(0, -5, 0));
    // A force acts for one physics step, so the cap is applied again before each. For a mass of 1
    // the excess of 3 shrinks by about e^-3 in 150 x 0.02 = 3 s, which leaves a speed near 2.15.
    for (int i = 0; i < 150; ++i) {
        RigidBodyX::CapSpeed(*body, 2);
        Step();
    }
    EXPECT_LT(body->velocity().magnitude(), 2.3f) << "three seconds of a force of the excess";
    EXPECT_GT(body->velocity().magnitude(), 2.0f) << "never braked below the cap";
}

}  // namespace
