/*
 * Feeds queued touch and mouse events to a virtual joystick and checks the axes, the held flag and
 * the handle position it derives from them. Events take effect at the next world step, so the
 * tests queue, step and then read. The push is the pointer's offset from the centre divided by the
 * radius, cut to length 1 and zeroed inside the dead zone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineTest.h"
#include "ExpectNear.h"
#include "engine/input/InputSystem.h"
#include "engine/touch/VirtualJoystick.h"

using namespace engine;

namespace {

class VirtualJoystickTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InputSystem::Reset();
        InputSystem::Install(world());
        stick_ = Make("Stick")->AddComponent<VirtualJoystick>();
        stick_->center = {200, 200};
        stick_->radius = 100;
        stick_->handleRange = 0.5f;
        stick_->deadZone = 0.2f;
    }
    void TearDown() override {
        EngineTest::TearDown();
        InputSystem::Reset();
    }

    VirtualJoystick* stick_ = nullptr;
};

void Finger(InputEvent::Kind kind, int finger, Vector2 at) {
    InputSystem::Queue(InputEvent::Touch(kind, finger, at));
}

// The move is queued before the button, so a press happens at the new position. Without a button
// value the pointer just moves and the button keeps its state.
void Mouse(Vector2 at, std::optional<bool> button = std::nullopt) {
    InputSystem::Queue(InputEvent::MouseMove(at));
    if (button) InputSystem::Queue(InputEvent::MouseButton(MouseElement::LeftButton, *button));
}

}  // namespace

TEST_F(VirtualJoystickTest, TouchOrMouseOnTheBaseDrivesTheAxes) {
    using K = InputEvent::Kind;
    struct Frame {
        const char* what;
        std::function<void()> act;
        Vector2 value;
        bool held;
    };
    // The rows are one continuous story: each starts from the state the row before left, so they
    // can't be reordered. With centre (200, 200) and radius 100, a finger at (170, 160) gives
    // (-0.3, -0.4), not rescaled for the dead zone. (210, 205) has length 0.11, below 0.2, and
    // reads zero while still held. The mouse at (100, 100) gives (-1, -1), shortened to length 1.
    const Frame frames[] = {
        {"a finger lands right of centre",
         [] {
             Finger(K::TouchDown, 0, {250, 200});
         },
         {0.5f, 0},
         true},
        {"a second finger off the base changes nothing",
         [] {
             Finger(K::TouchDown, 1, {600, 600});
         },
         {0.5f, 0},
         true},
        {"dragged far up: a full push",
         [] {
             Finger(K::TouchMove, 0, {200, 500});
         },
         {0, 1},
         true},
        {"back near the centre: inside the dead zone",
         [] {
             Finger(K::TouchMove, 0, {210, 205});
         },
         {0, 0},
         true},
        {"dragged down-left",
         [] {
             Finger(K::TouchMove, 0, {170, 160});
         },
         {-0.3f, -0.4f},
         true},
        {"lifted",
         [] {
             Finger(K::TouchUp, 0, {170, 160});
         },
         {0, 0},
         false},
        {"a finger landing off the base",
         [] {
             Finger(K::TouchDown, 2, {320, 200});
         },
         {0, 0},
         false},
        {"the mouse pressed on the base",
         [] {
             Mouse({150, 200}, true);
         },
         {-0.5f, 0},
         true},
        {"dragged beyond the base keeps the direction",
         [] {
             Mouse({100, 100});
         },
         {-0.70710677f, -0.70710677f},
         true},
        {"released",
         [] {
             Mouse({100, 100}, false);
         },
         {0, 0},
         false},
        {"moved back over the base without a press",
         [] {
             Mouse({250, 200});
         },
         {0, 0},
         false},
    };
    for (const auto& f : frames) {
        f.act();
        Step();
        EXPECT_NEAR(stick_->Horizontal(), f.value.x, 1e-5) << f.what;
        EXPECT_NEAR(stick_->Vertical(), f.value.y, 1e-5) << f.what;
        EXPECT_EQ(stick_->isHeld(), f.held) << f.what;
    }
}

TEST_F(VirtualJoystickTest, TheHandleTravelsItsRangeAndADisabledStickLetsGo) {
    // Exactly 100 from the centre still counts as on the base. The handle travels handleRange *
    // radius at full push: 200 + 0.5 * 100 = 250.
    Finger(InputEvent::Kind::TouchDown, 0, {300, 200});
    Step();
    EXPECT_EQ(stick_->Direction(), Vector2(1, 0));
    EXPECT_EQ(stick_->HandlePosition(), Vector2(250, 200));
    stick_->SetEnabled(false);
    // The hold ends at once, without a step, and the finger that is still down does not take it up
    // again.
    EXPECT_FALSE(stick_->isHeld());
    Step();
    EXPECT_EQ(stick_->Direction(), Vector2::zero());
}
