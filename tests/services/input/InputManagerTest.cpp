/*
 * Feeds simulated key, gamepad and mouse state into a running app and checks what the static input
 * facade, the cursor manager and the hotkey component make of it. A test changes a device with
 * Key, PadButton or the mouse override; button changes are followed by a Step, because buttons are
 * read frame by frame. The enable switches and their change events are static, so a test that
 * turns one off turns it on again, and handlers that capture locals are removed before the test
 * ends.
 */
#include <gtest/gtest.h>

#include "AssertRecorder.h"
#include "InputAppFixture.h"
#include "app/hotkeys/OnHotkeyPress.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Views.h"
#include "services/input/CursorManager.h"
#include "services/input/InputConsts.h"
#include "services/input/InputManager.h"
#include "services/input/PlayerX.h"

using namespace engine;
using namespace Gravik;

using Action = InputConsts::Action;

class InputManagerTest : public InputAppTest {
protected:
    // What the action did in the frame just stepped, through the facade: D down, H held, U up.
    static std::string Seen(int action) {
        // The letters are added in a fixed order, so the frame of a press reads "DH", later frames
        // "H", the frame of the release "U" alone, and an idle frame "-".
        std::string s;
        if (InputManager::GetButtonDown(action)) s += "D";
        if (InputManager::GetButton(action)) s += "H";
        if (InputManager::GetButtonUp(action)) s += "U";
        return s.empty() ? "-" : s;
    }
};

TEST_F(InputManagerTest, AnActionReadsFromTheKeyboardAndFromAGamepad) {
    ConnectPad();
    Step();
    struct Case {
        const char* name;
        bool key;
        bool pad;
    };
    // The "both" case shows that two sources of one action merge into one press and one release.
    // Each pass lets go of what it pressed and ends on an idle frame, so the next one starts from
    // "-".
    for (const Case c : {Case{"key", true, false}, Case{"pad", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.key) Key(KeyCode::Space, true);
        if (c.pad) PadButton(PadElement::RightShoulder, true);
        Step();
        EXPECT_EQ(Seen(Action::Dash), "DH");
        StepSeconds(0.5f);
        EXPECT_EQ(Seen(Action::Dash), "H");
        // Accepts 0.48 to 0.52 seconds, which leaves room for time that advances in whole frames.
        EXPECT_NEAR(InputManager::GetButtonHoldDuration(Action::Dash), 0.5f, 0.02f);
        if (c.key) Key(KeyCode::Space, false);
        if (c.pad) PadButton(PadElement::RightShoulder, false);
        Step();
        EXPECT_EQ(Seen(Action::Dash), "U");
        Step();
        EXPECT_EQ(Seen(Action::Dash), "-");
    }
    // The pad's button of another action does not count for this one.
    PadButton(PadElement::LeftShoulder, true);
    Step();
    EXPECT_EQ(Seen(Action::Dash), "-");
    EXPECT_EQ(Seen(Action::Recall_Tower), "DH");
}

TEST_F(InputManagerTest, GameplayInputOffReadsNothingButTheMenusStillDo) {
    std::vector<bool> heard;
    auto token = InputManager::IsGameplayInputEnabledChanged.Add([&](bool on) { heard.push_back(on); });
    InputManager::IsGameplayInputEnabled(true);  // already on: nothing happens
    InputManager::IsGameplayInputEnabled(false);
    InputManager::IsGameplayInputEnabled(false);
    // Three calls give one report: the first sets the value already held and the third repeats the
    // second, so only the change from on to off is heard.
    EXPECT_EQ(heard, std::vector<bool>{false});

    // These keys stay down for the rest of the test, so the same held keys are read with the
    // gameplay maps off and then on.
    Key(KeyCode::Space, true);
    Key(KeyCode::D, true);
    Key(KeyCode::Escape, true);
    Step();
    Player& player = *InputSystem::GetPlayer(0);
    EXPECT_EQ(Seen(Action::Dash), "-");
    EXPECT_FALSE(player.GetButton(Action::Dash));
    EXPECT_EQ(PlayerX::GetMovementAxis(player), Vector2(0, 0));
    EXPECT_EQ(Seen(Action::UI_Pause), "DH") << "the UI maps stay on";
    EXPECT_EQ(InputManager::GetHotKey(Action::Dash), "Space") << "a key is still named while its map is off";

    InputManager::IsGameplayInputEnabled(true);
    Step();
    // Space went down while the maps were off, so it now reads as held without a "D": switching
    // the maps on does not make up a press.
    EXPECT_EQ(Seen(Action::Dash), "H");
    EXPECT_EQ(PlayerX::GetMovementAxis(player), Vector2(1, 0));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // The event is static and the handler writes to a local vector, so it has to go before that
    // vector does.
    InputManager::IsGameplayInputEnabledChanged.Remove(token);
}

TEST_F(InputManagerTest, TheBackButtonSwitchesItsElementMapsAndTheViewsBackButton) {
    std::vector<bool> heard;
    auto token = InputManager::IsBackButtonEnabledChanged.Add([&](bool on) { heard.push_back(on); });
    InputManager::IsBackButtonEnabled(false);
    // The switch works on the bindings of this one action, not on the key, which is why another
    // action on Escape can go on working.
    for (const ActionBinding* b : InputManager::GetActionElementMaps(Action::UI_Back))
        EXPECT_FALSE(b->enabled);
    EXPECT_FALSE(Views::Current()->backButtonEnabled());
    Key(KeyCode::Escape, true);
    Step();
    EXPECT_EQ(Seen(Action::UI_Back), "-");
    EXPECT_EQ(Seen(Action::UI_Pause), "DH") << "the pause shares the key and stays bound";

    InputManager::IsBackButtonEnabled(true);
    Step();
    // Escape was held across the switch, so the action comes back as held, with no new press that
    // would trigger a step back.
    EXPECT_EQ(Seen(Action::UI_Back), "H");
    EXPECT_TRUE(Views::Current()->backButtonEnabled());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    InputManager::IsBackButtonEnabledChanged.Remove(token);
}

TEST_F(InputManagerTest, HotkeyNamesFollowTheFirstMapAndTowerSlotsMapToBuildActions) {
    // Tower slots count from 0 while the keys count from 1: slot 0 is action 21 on key "1", slot 3
    // is action 24 on key "4".
    EXPECT_EQ(InputManager::GetTowerBuildActions(), (std::vector<int>{21, 22, 23, 24}));
    EXPECT_EQ(InputManager::GetTurretHotKey(0), "1");
    EXPECT_EQ(InputManager::GetTurretHotKey(3), "4");
    EXPECT_EQ(InputManager::GetElementIdentifierIds(Action::Dash),
              std::vector<int>{static_cast<int>(KeyCode::Space)});

    ConnectPad();
    Step();
    EXPECT_EQ(InputManager::GetElementIdentifierIds(Action::Dash),
              (std::vector<int>{PadElement::RightShoulder, static_cast<int>(KeyCode::Space)}));
    EXPECT_EQ(InputManager::GetHotKey(Action::Dash),
              InputSystem::joysticks()[0]->ElementLabel(PadElement::RightShoulder))
        << "with a gamepad in hand its map comes first";

    // An action nothing is bound to.
    EXPECT_EQ(InputManager::GetHotKey(20), "");
    EXPECT_EQ(InputManager::GetButtonHoldDuration(20), 0.0f);

    // Slots 4 and -1 lie just outside 0 to 3. Each raises one assert and still returns a fallback,
    // -1 for an action and an empty text for a key name.
    AssertRecorder asserts;
    EXPECT_EQ(InputManager::GetTowerBuildAction(4), -1);
    EXPECT_EQ(InputManager::GetTurretHotKey(-1), "");
    ASSERT_EQ(AssertRecorder::Messages().size(), 2u);
    EXPECT_NE(AssertRecorder::Messages()[0].find("out of range"), std::string::npos);
}

TEST_F(InputManagerTest, MousePositionsGoThroughTheMainCamera) {
    Input::SetMousePositionOverride(Vector3(640, 360, 0));
    EXPECT_EQ(InputManager::MouseScreenPosition(), Vector3(640, 360, 0));
    EXPECT_EQ(InputManager::MouseWorldPosition(), Vector3(0, 0, 0)) << "no camera";
    // Half of the viewport at (640, 360) means a screen of 1280 by 720, and this conversion needs
    // no camera.
    EXPECT_EQ(InputManager::MouseViewportPosition(), Vector3(0.5f, 0.5f, 0));

    SceneObject* cameraObject = Make("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({4, 2, -10});
    cameraObject->AddComponent<Camera>()->orthographicSize = 5;
    Input::SetMousePositionOverride(Vector3(1280, 720, 0));
    const Vector3 world = InputManager::MouseWorldPosition();
    // The orthographic size is half the view's height, so the top right corner lies 5 above the
    // camera and 5 * 1280 / 720, about 8.89, to its right: x is about 12.89 and y is 2 + 5 = 7.
    EXPECT_NEAR(world.x, 4 + 5 * 1280.0f / 720.0f, 1e-3);
    EXPECT_NEAR(world.y, 7, 1e-3);
    EXPECT_EQ(world.z, 0) << "on the game's plane, not the camera's";
    const Vector3 viewport = InputManager::MouseViewportPosition();
    EXPECT_NEAR(viewport.x, 1, 1e-4);
    EXPECT_NEAR(viewport.y, 1, 1e-4);
    // The override is set through a static call, so it is cleared here and not left for later
    // tests.
    Input::SetMousePositionOverride(std::nullopt);
}

TEST_F(InputManagerTest, TheCursorHidesSilentlyInTheFirstFrameAndReportsLaterChanges) {
    Cursor::SetVisible(true);  // the process's cursor, which an earlier test may have hidden
    std::vector<bool> heard;
    auto token = CursorManager::CursorUpdated.Add([&](bool visible) { heard.push_back(visible); });
    Make("Cursor")->AddComponent<CursorManager>();
    // Adding the component changes nothing yet; the cursor is hidden by the first frame.
    EXPECT_TRUE(CursorManager::Visible());
    Step();
    EXPECT_FALSE(Cursor::visible());
    CursorManager::Visible(false);
    CursorManager::Visible(true);
    CursorManager::Visible(true);
    // The cursor is already hidden when false is set, and already shown at the second true, so one
    // of the three calls is a change and is reported.
    EXPECT_EQ(heard, std::vector<bool>{true});
    CursorManager::CursorUpdated.Remove(token);
}

TEST_F(InputManagerTest, AHotkeyComponentFiresOnceForTheFirstOfItsKeysThatGoesDown) {
    OnHotkeyPress* hotkey = Make("Hotkey")->AddComponent<OnHotkeyPress>();
    hotkey->Keys = {KeyCode::F5, KeyCode::F6};
    int fired = 0;
    hotkey->Event.Add([&] { ++fired; });
    // Both keys go down in the same frame, which must count as one press and not as one for each
    // key.
    Key(KeyCode::F5, true);
    Key(KeyCode::F6, true);
    Step();
    EXPECT_EQ(fired, 1);
    Step();
    EXPECT_EQ(fired, 1) << "held keys do not fire again";
    Key(KeyCode::F5, false);
    Key(KeyCode::F6, false);
    // Two releases and a key that is not in the list come together in this frame, and none of them
    // may fire the event.
    Key(KeyCode::F7, true);
    Step();
    EXPECT_EQ(fired, 1);
}
