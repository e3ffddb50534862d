/*
 * Drives the hero with queued input and whole frames, then checks its position, its facing and the
 * events it raised. The first suite puts a keyboard and gamepad controller and a touch stick
 * controller on one hero, both feeding the same grid mover, and checks which of the two is on. The
 * second suite asks a third controller to walk a path to a point. Input and targets are acted on
 * in the next Step(), so a check of the result needs one first.
 */
#include <gtest/gtest.h>

#include "MovementFixture.h"
#include "ai/MovementControllers.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/touch/VirtualJoystick.h"
#include "services/input/InputManager.h"
#include "services/settings/ApplicationUtility.h"

using namespace engine;
using namespace Gravik;

namespace {

// The controllers go before the mover on the hero, as on the level's hero: a request reaches the
// mover in the frame its key goes down.
class MovementControllersTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        manager = hero->AddComponent<MovementControllerManager>();
        rpg = hero->AddComponent<RPGMovementController>();
        stick = hero->AddComponent<VirtualJoystick>();
        stick->center = {200, 200};
        stick->radius = 100;
        mobile = hero->AddComponent<MobileMovementController>();
        AddMover();
    }
    void TearDown() override {
        // The platform flag is static and outlives the fixture, so a phone test would otherwise
        // leave later tests on a phone.
        ApplicationUtility::SetMobilePlatform(false);
        MovementTest::TearDown();
    }
    static void Stick(float x, float y) {
        InputSystem::Queue(InputEvent::PadAxis(kPad, PadElement::LeftStickX, x));
        InputSystem::Queue(InputEvent::PadAxis(kPad, PadElement::LeftStickY, y));
    }

    MovementControllerManager* manager = nullptr;
    RPGMovementController* rpg = nullptr;
    VirtualJoystick* stick = nullptr;
    MobileMovementController* mobile = nullptr;
};

TEST_F(MovementControllersTest, AKeyMovesTheHeroInTheFrameItGoesDown) {
    Step();
    EXPECT_TRUE(rpg->enabled());
    EXPECT_FALSE(mobile->enabled()) << "a desktop has no stick";
    Key(KeyCode::D, true);
    Step();
    EXPECT_GT(At().x, 3.0f);
    EXPECT_EQ(mover->Facing, Vector3(1, 0, 0));
    Key(KeyCode::D, false);
    Settle();
    Step();
    EXPECT_EQ(At(), Vector3(3.5f, 5, 0)) << "released: one step and no more";
}

TEST_F(MovementControllersTest, AGamepadStickMovesTheHeroOnceItLeansHalfWay) {
    ConnectPad();
    Step();
    Stick(0.3f, 0.2f);
    Step(10);
    EXPECT_EQ(At(), Vector3(3, 5, 0)) << "a slight lean rounds to no request";
    EXPECT_EQ(rpg->direction, Vector3(0.3f, 0.2f, 0));
    // Each axis rounds by itself: -0.8 and 0.6 become -1 and 1, a full diagonal, where 0.3 and 0.2
    // both became 0.
    Stick(-0.8f, 0.6f);
    Step();
    EXPECT_LT(At().x, 3.0f);
    EXPECT_EQ(mover->Facing, Vector3(-1, 1, 0));
}

TEST_F(MovementControllersTest, TheDashButtonDashesOnlyOnceTheDashIsEnabled) {
    Step();
    Key(KeyCode::D, true);
    Key(KeyCode::Space, true);
    Step();
    EXPECT_FALSE(mover->IsDashing) << "before the dash upgrade the press is a move";
    EXPECT_TRUE(mover->IsMoving);
    Key(KeyCode::Space, false);
    Settle();

    mover->IsDashEnabled = true;
    // D is still held from the first half, so adding W makes the request diagonal.
    Key(KeyCode::W, true);
    Key(KeyCode::Space, true);
    Step();
    EXPECT_TRUE(mover->IsDashing) << "dash and movement in one frame: only the dash";
    EXPECT_EQ(mover->Facing, Vector3(1, 1, 0));
    Key(KeyCode::Space, false);
    Key(KeyCode::W, false);
    Key(KeyCode::D, false);
    Settle();
    // From (3, 5) the plain move adds 0.5 to x, and the dash of length 2 adds four steps of 0.5 to
    // both axes: x = 3 + 0.5 + 2, y = 5 + 2.
    EXPECT_EQ(At(), Vector3(5.5f, 7, 0)) << "half a step right, then the dash's four diagonal steps";
}

TEST_F(MovementControllersTest, OnAPhoneTheStickMovesTheHeroWhileGameplayInputIsOn) {
    ApplicationUtility::SetMobilePlatform(true);
    Step();
    EXPECT_FALSE(rpg->enabled());
    EXPECT_TRUE(mobile->enabled());
    manager->SwitchToRpg();
    EXPECT_FALSE(rpg->enabled()) << "the manager leaves a phone's keyboard controller off";

    // The touch lands 90 above the stick's centre, 0.9 of its radius, so it asks for straight up.
    // It is sent once and stays down: switching gameplay input back on is enough to start the
    // move.
    InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchDown, 0, {200, 290}));
    InputManager::IsGameplayInputEnabled(false);
    Step(10);
    EXPECT_EQ(At(), Vector3(3, 5, 0));
    InputManager::IsGameplayInputEnabled(true);
    Step();
    EXPECT_GT(At().y, 5.0f);
    EXPECT_EQ(mover->Facing, Vector3(0, 1, 0));
}

}  // namespace

namespace {

class RTSMovementControllerTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        AddMover();
        rts = hero->AddComponent<RTSMovementController>();
        rts->DestinationReached.Add([this] { events += 'D'; });
        rts->MovementCancelled.Add([this] { events += 'C'; });
        rts->TargetUpdated.Add([this](Vector3 last) {
            events += 'T';
            target = last;
        });
        Step();
        // The log is shared with the mover's own events. Clearing it after the first frame leaves
        // only what a test's requests cause.
        events.clear();
    }
    RTSMovementController* rts = nullptr;
    Vector3 target;
};

TEST_F(RTSMovementControllerTest, WalksThePathToTheCellAskedForAroundAWall) {
    for (int y = 3; y <= 7; ++y) graph->GetNode(5, y)->walkable = false;
    graph->RecalculateConnections();
    rts->TryMoveTo({7.3f, 4.6f, 0});
    EXPECT_EQ(rts->newTarget, Vector3(7, 5, 0));
    // The cap of 300 frames makes a walk that never arrives fail the checks below instead of
    // hanging.
    for (int i = 0; i < 300 && events.find('D') == std::string::npos; ++i) Step();
    EXPECT_EQ(events.substr(0, 1), "T");
    EXPECT_EQ(target, Vector3(7, 5, 0));
    EXPECT_NE(events.find('D'), std::string::npos) << events;
    // The tolerance is just over one half-unit step of the mover.
    EXPECT_LT(Vector3::Distance(At(), Vector3(7, 5, 0)), 0.6f);
    EXPECT_FALSE(rts->isFollowingPath());
}

TEST_F(RTSMovementControllerTest, TheHerosOwnCellOrAPendingOneIsNoNewTargetAndClearingCancels) {
    rts->TryMoveTo({3.2f, 4.9f, 0});
    EXPECT_FALSE(rts->newTarget) << "the hero's own cell";
    rts->TryMoveTo({6, 5, 0});
    // 6.1 rounds to the cell already pending. No frame runs in this test, so TargetUpdated is not
    // raised and the cancel is the one event logged.
    rts->TryMoveTo({6.1f, 5, 0});
    EXPECT_EQ(rts->newTarget, Vector3(6, 5, 0));
    rts->ClearPath(true);
    EXPECT_FALSE(rts->newTarget);
    EXPECT_EQ(events, "C");
}

}  // namespace
