/*
 * Checks how raw device events turn into what a player reads: buttons, axes, binding lookups and
 * the last active controller. Most tests queue events, step the world once so the poll applies
 * them, and then read the state of that frame. They also cover disabled maps, pads that come and
 * go, several events on one element, and unknown axis names.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
// This is not the id a Controller reports: the pad connected under 41 shows up as controller 0 in
// the connection test.
constexpr int kPad = 41;  // the back end's id of a gamepad
}

TEST_F(InputTest, TheGameActionsCarryTheirIds) {
    const std::pair<int, const char*> table[] = {
        {13, "UI_Move_Horizontally"},
        {14, "UI_Move_Vertically"},
        {15, "UI_Make_Selection"},
        {16, "UI_Back"},
        {17, "Interact"},
        {18, "Dash"},
        {19, "Recall_Tower"},
        {21, "Build_Tower_1"},
        {22, "Build_Tower_2"},
        {23, "Build_Tower_3"},
        {24, "Build_Tower_4"},
        {25, "Move_Vertically"},
        {27, "Move_Horizontally"},
        {29, "UI_Pause"},
    };
    // Comparing the sizes catches an action added to the project but not to this table, which the
    // loop below would miss.
    ASSERT_EQ(InputSystem::actions().size(), std::size(table));
    for (auto [id, name] : table) {
        const InputAction* a = InputSystem::FindAction(id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a->name, name);
        // Every action can be done on the keyboard and on a gamepad.
        EXPECT_NE(player().FirstBinding(id, ControllerType::Keyboard), nullptr) << name;
        // No pad is connected here, so joystick bindings can be looked up without one.
        EXPECT_NE(player().FirstBinding(id, ControllerType::Joystick), nullptr) << name;
    }
    EXPECT_NE(InputSystem::GetPlayer(Player::SystemId), nullptr);
    // A name with a space finds the same action as its spelling with an underscore.
    EXPECT_EQ(InputSystem::FindAction("Move Vertically"), InputSystem::FindAction(25));
}

TEST_F(InputTest, AxesCombineKeysAndSticksRaw) {
    struct Case {
        std::vector<InputEvent> events;
        float horizontal;
    };
    using K = KeyCode;
    auto key = [](K k, bool down) { return InputEvent::Key(static_cast<int>(k), down); };
    // The third and fourth cases tell combining from picking: A and D give 0, while two keys for
    // the right side are limited to 1 instead of 2. In the last case key and stick are not summed,
    // which would give 0.6.
    const Case cases[] = {
        {{key(K::D, true)}, 1.0f},
        {{key(K::A, true)}, -1.0f},
        {{key(K::A, true), key(K::D, true)}, 0.0f},                           // opposite keys cancel
        {{key(K::RightArrow, true), key(K::D, true)}, 1.0f},                  // one side twice stays at 1
        {{InputEvent::PadAxis(kPad, PadElement::LeftStickX, -0.3f)}, -0.3f},  // no dead zone
        // Key and stick on different controllers: the one pushed further wins.
        {{key(K::D, true), InputEvent::PadAxis(kPad, PadElement::LeftStickX, -0.4f)}, 1.0f},
    };
    for (const auto& c : cases) {
        // Keys held in one case would leak into the next, so each begins from a fresh input state.
        InputSystem::Reset();
        ASSERT_TRUE(InputSystem::Start());
        // The pad is queued ahead of its axis events because they refer to it by id. In the cases
        // with keys alone it is connected but centred.
        InputSystem::Queue(InputEvent::PadConnected(kPad, "Pad", "guid", PadStyle::Generic));
        for (const auto& e : c.events) InputSystem::Queue(e);
        Step();
        EXPECT_FLOAT_EQ(player().GetAxisRaw(Actions::Move_Horizontally), c.horizontal);
        EXPECT_FLOAT_EQ(player().GetAxis2DRaw(Actions::Move_Horizontally, Actions::Move_Vertically).x,
                        c.horizontal);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    }
}

TEST_F(InputTest, DisabledMapsAndBindingsDriveNothing) {
    InputSystem::Queue(InputEvent::Key(static_cast<int>(KeyCode::Space), true));
    // Both presses are still waiting in the queue when the map and bindings are switched off
    // below, so the first poll already sees them disabled.
    InputSystem::Queue(InputEvent::Key(static_cast<int>(KeyCode::Escape), true));
    player().SetMapsEnabled(Actions::Gameplay, false);
    // BindingsOf hands out pointers to the live bindings, so clearing the flag takes effect at the
    // next poll.
    for (ActionBinding* b : player().BindingsOf(Actions::UI_Back)) b->enabled = false;
    Step();
    EXPECT_FALSE(player().GetButton(Actions::Dash));
    EXPECT_FALSE(player().GetButton(Actions::UI_Back));
    EXPECT_TRUE(player().GetButtonDown(29)) << "UI_Pause shares the key and stays on";
    EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "the key itself is still down";
    // Passing false skips bindings whose map is off; passing true finds them anyway.
    EXPECT_EQ(player().FirstBinding(Actions::Dash, false), nullptr);
    EXPECT_NE(player().FirstBinding(Actions::Dash, true), nullptr);

    player().SetMapsEnabled(Actions::Gameplay, true);
    // Space went down a frame earlier and has not moved since. The action keeps its own state, so
    // it reports a fresh press once its map is on.
    Step();
    EXPECT_TRUE(player().GetButtonDown(Actions::Dash)) << "a key held while its map was off counts from now";
}

TEST_F(InputTest, GamepadsPlugInAndOutWithEventsAndNameTheControls) {
    std::vector<std::string> seen;
    InputSystem::controllerConnected().Add(
        [&](const Controller& c) { seen.push_back("+" + c.name() + " " + std::to_string(c.id())); });
    // The text records whether the player still has the pad while the handler runs; "gone" means
    // it was taken away before the event.
    InputSystem::controllerDisconnected().Add([&](const Controller& c) {
        seen.push_back("-" + c.name() + (player().hasJoystick() ? " still held" : " gone"));
    });

    EXPECT_EQ(player().FirstBinding(Actions::Interact)->controllerType, ControllerType::Keyboard);
    InputSystem::Queue(
        InputEvent::PadConnected(kPad, "Wireless Controller", "050000004c050000", PadStyle::PlayStation));
    // Connecting and pressing are queued for the same poll, so the press already counts in the
    // pad's first frame.
    InputSystem::Queue(InputEvent::PadButton(kPad, PadElement::South, true));
    Step();
    ASSERT_EQ(InputSystem::joysticks().size(), 1u);
    EXPECT_EQ(InputSystem::joysticks()[0]->hardwareGuid(), "050000004c050000");
    EXPECT_TRUE(player().GetButtonDown(Actions::Interact));
    EXPECT_EQ(player().lastActiveController(), InputSystem::joysticks()[0]);
    // With a gamepad in hand its controls come first, named as this model names them.
    const ActionBinding* interact = player().FirstBinding(Actions::Interact);
    EXPECT_EQ(interact->controllerType, ControllerType::Joystick);
    EXPECT_EQ(interact->elementName, "Cross");

    InputSystem::Queue(InputEvent::Key(static_cast<int>(KeyCode::E), true));
    Step();
    // South is still held on the pad, but a held button does not keep it active: the newly pressed
    // key takes over.
    EXPECT_EQ(player().lastActiveController(), &InputSystem::keyboard());

    InputSystem::Queue(InputEvent::PadDisconnected(kPad));
    Step();
    EXPECT_TRUE(InputSystem::joysticks().empty());
    EXPECT_TRUE(player().GetButtonUp(23)) << "Build_Tower_3, held on the pad, lets go with it";
    EXPECT_EQ(player().FirstBinding(Actions::Interact)->controllerType, ControllerType::Keyboard);
    // With no pad connected the South button goes by "A" instead of the PlayStation name "Cross".
    EXPECT_EQ(player().FirstBinding(Actions::Interact, ControllerType::Joystick)->elementName, "A");
    EXPECT_EQ(seen, (std::vector<std::string>{"+Wireless Controller 0", "-Wireless Controller gone"}));
}

TEST_F(InputTest, EventsOnOneElementWithinAFrameAreSpreadOverFrames) {
    // Down, up and down again between two polls: each change is seen in its own frame, and the
    // events behind the wait keep their order.
    const int space = static_cast<int>(KeyCode::Space);
    // Poll 1 takes the first press and stops at the release, which also holds back E. Poll 2 takes
    // the release and E, and stops at the second press. Poll 3 takes that press, and poll 4 finds
    // nothing left.
    InputSystem::Queue(InputEvent::Key(space, true));
    InputSystem::Queue(InputEvent::Key(space, false));
    InputSystem::Queue(InputEvent::Key(static_cast<int>(KeyCode::E), true));
    InputSystem::Queue(InputEvent::Key(space, true));
    const char* dash[] = {"DH", "U", "DH", "H"};
    // E was queued before the first poll but goes down only in frame 2, because it may not
    // overtake the waiting release.
    const char* interact[] = {"-", "DH", "H", "H"};
    for (int i = 0; i < 4; ++i) {
        Step();
        EXPECT_EQ(Seen(Actions::Dash), dash[i]) << "frame " << i + 1;
        EXPECT_EQ(Seen(Actions::Interact), interact[i]) << "frame " << i + 1;
    }
}

TEST_F(InputTest, UnknownAxisNamesReadZeroAndAreReportedOnce) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0.0f);
    // Two reads of the same unknown name give one warning, so code that asks every frame does not
    // flood the log.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_EQ(player().GetAxisRaw("Sideways"), 0.0f);
}
