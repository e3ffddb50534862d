/*
 * Follows a pause from request to end: Pause raises its first event at once and takes effect when
 * the frame ends, while both ways of unpausing act immediately. Static events and view messages go
 * into one list, so the order between them can be compared. The later tests cover what may hold an
 * unpause back: a view on top, an open remapping screen or a popup. The time scale, the events and
 * the input switch are shared by the whole process, so a test must not leave its own handlers or a
 * stopped clock behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputAppFixture.h"
#include "app/screens/PauseGame.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/ui/Views.h"
#include "services/input/ControlRemapper.h"
#include "services/input/CursorManager.h"
#include "services/input/InputManager.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace {

class PauseGameTest : public InputAppTest {
protected:
    void SetUp() override {
        InputAppTest::SetUp();
        tokens[0] = PauseGame::BeforePaused.Add([this] { events.push_back("BeforePaused"); });
        tokens[1] = PauseGame::Paused.Add([this] { events.push_back("Paused"); });
        tokens[2] = PauseGame::Unpaused.Add([this] { events.push_back("Unpaused"); });
        Views::Current()->ListenGameEvent(PauseGame::openPauseMenu,
                                          [this] { events.push_back("OpenPauseMenu"); });
        Views::Current()->ListenGameEvent(PauseGame::closePauseMenu,
                                          [this] { events.push_back("ClosePauseMenu"); });
        controller = Make("Pause")->AddComponent<PauseGame>();
        Step();
        // Starting the controller may raise events of its own; they are dropped here so each test
        // begins with an empty list.
        events.clear();
    }
    void TearDown() override {
        // The events are static and the handlers capture this. One left in place would call into a
        // destroyed fixture the next time a pause is raised.
        PauseGame::BeforePaused.Remove(tokens[0]);
        PauseGame::Paused.Remove(tokens[1]);
        PauseGame::Unpaused.Remove(tokens[2]);
        Time::SetTimeScale(1.0f);
        InputAppTest::TearDown();
    }

    View* MakeView(const std::string& name) {
        auto* view = Make(name)->AddComponent<View>();
        view->category = "Gravik";
        view->viewName = name;
        return view;
    }

    // Runs one frame with the key down and one with it up, so the next press counts as a new one.
    // A pause asked for by the key is in effect when this returns.
    void Press(KeyCode key) {
        Key(key, true);
        Step();
        Key(key, false);
        Step();
    }

    PauseGame* controller = nullptr;
    EventToken tokens[3];
    std::vector<std::string> events;
};

TEST_F(PauseGameTest, PauseTakesEffectAtTheEndOfTheFrameAndUnpauseRestores) {
    ASSERT_EQ(PauseGame::Instance(), controller);
    controller->Pause(true);
    EXPECT_EQ(events, std::vector<std::string>{"BeforePaused"});
    // Until the frame ends the game still counts as running, so code later in the same frame sees
    // normal time.
    EXPECT_FALSE(PauseGame::IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"BeforePaused", "OpenPauseMenu", "Paused"}));
    EXPECT_TRUE(PauseGame::IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(InputManager::IsGameplayInputEnabled());
    EXPECT_TRUE(CursorManager::Visible());

    controller->Pause(true);  // ignored while paused
    Step();
    events.clear();
    controller->Unpause();
    // Unpausing by a direct call sends no message to close the menu; the pause button's way,
    // tested further down, does.
    EXPECT_EQ(events, std::vector<std::string>{"Unpaused"});
    EXPECT_FALSE(PauseGame::IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(InputManager::IsGameplayInputEnabled());
    EXPECT_FALSE(CursorManager::Visible());
}

TEST_F(PauseGameTest, InputOffBeforeThePauseStaysOffButASceneChangeTurnsItOn) {
    InputManager::IsGameplayInputEnabled(false);
    controller->Pause(false);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"BeforePaused", "Paused"}));  // no menu asked for
    // The pause remembers that input was already off, and ending it restores that state and does
    // not simply switch input on.
    controller->Unpause();
    EXPECT_FALSE(InputManager::IsGameplayInputEnabled());

    controller->Pause(false);
    Step();
    events.clear();
    PauseGame::ForceUnpause_ScreenManagerUseOnly();
    EXPECT_TRUE(InputManager::IsGameplayInputEnabled());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The pause the change cut short is over, and said so once.
    EXPECT_FALSE(PauseGame::IsPaused());
    EXPECT_EQ(events, std::vector<std::string>{"Unpaused"});
    // A second call finds no pause to end and must raise nothing.
    PauseGame::ForceUnpause_ScreenManagerUseOnly();
    EXPECT_EQ(events, std::vector<std::string>{"Unpaused"});
}

TEST_F(PauseGameTest, APauseEndedByItsControllerGoingStillEndsAtTheSceneChange) {
    controller->Pause(true);
    Step();
    Object::Destroy(&controller->sceneObject());
    Step();
    EXPECT_EQ(PauseGame::Instance(), nullptr);
    // Cleared after the controller is gone, so the event below can only come from the forced
    // unpause, which has to work without an instance.
    events.clear();
    PauseGame::ForceUnpause_ScreenManagerUseOnly();
    EXPECT_EQ(events, std::vector<std::string>{"Unpaused"});
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseGameTest, ThePauseButtonClosesOnlyThePauseMenuOnTop) {
    View* menu = MakeView(PauseGame::pauseViewName);
    View* options = MakeView("Options");
    Press(KeyCode::Escape);  // UI_Pause
    EXPECT_TRUE(PauseGame::IsPaused());
    EXPECT_FALSE(controller->CanUnpause());  // no view is showing

    // Shown in this order, the options view lies on top of the pause menu, and Escape must then
    // leave the pause alone.
    menu->Show(true);
    options->Show(true);
    Press(KeyCode::Escape);
    EXPECT_TRUE(PauseGame::IsPaused());

    options->Hide(true);
    events.clear();
    Press(KeyCode::Escape);
    EXPECT_FALSE(PauseGame::IsPaused());
    // The menu is told to close before the pause ends.
    EXPECT_EQ(events, (std::vector<std::string>{"ClosePauseMenu", "Unpaused"}));
}

// Back on the remapping screen is that screen's own: the pause menu under it stays.
TEST_F(PauseGameTest, ThePauseMenuStaysUnderAnOpenRemappingScreen) {
    auto* remapper = Make("Remapper")->AddComponent<ControlRemapper>();
    EntityManager::Register(0, *TypeRegistry::Find<ControlRemapper>(), remapper);
    MakeView(PauseGame::pauseViewName)->Show(true);
    Press(KeyCode::Escape);
    ASSERT_TRUE(PauseGame::IsPaused());

    remapper->SetOpen(true);
    EXPECT_FALSE(controller->CanUnpause());
    Press(KeyCode::Escape);
    EXPECT_TRUE(PauseGame::IsPaused());

    remapper->SetOpen(false);
    // With the remapping screen closed, the pause menu is on top again and Escape ends the pause.
    Press(KeyCode::Escape);
    EXPECT_FALSE(PauseGame::IsPaused());
    EntityManager::Unregister(0, *TypeRegistry::Find<ControlRemapper>());
}

TEST_F(PauseGameTest, UnpauseIsRefusedWhileAPopupShowsAndTheUiEventUnpauses) {
    SceneObject* canvas = Make("Canvas");
    SceneObject* popupTemplate = Make("PopupTemplate");
    popupTemplate->AddComponent<PopupTemplate>();
    Popups::RegisterTemplate("Test", *popupTemplate);
    controller->Pause(false);
    Step();
    PopupTemplate* popup = Popups::Show("Test", {}, canvas->transform());
    ASSERT_NE(popup, nullptr);
    // Both ways in are refused while the popup shows: the direct call and the event sent by the
    // interface.
    controller->Unpause();
    Views::Current()->SendGameEvent(PauseGame::unpauseGameEventName);
    EXPECT_TRUE(PauseGame::IsPaused());
    Popups::Hide(*popup);
    Step();
    Views::Current()->SendGameEvent(PauseGame::unpauseGameEventName);
    EXPECT_FALSE(PauseGame::IsPaused());
    // Templates are registered statically, so this one would otherwise be left for later tests.
    Popups::ClearTemplates();
}

// The newcomer gives way in its first frame. Only its component goes; the object that carried it
// stays.
TEST_F(PauseGameTest, ASecondControllerRemovesOnlyItself) {
    SceneObject* other = Make("Other");
    other->AddComponent<PauseGame>();
    Step();
    EXPECT_EQ(PauseGame::Instance(), controller);
    EXPECT_EQ(other->GetComponent<PauseGame>(), nullptr);
    EXPECT_FALSE(other->IsDestroyed());
}

}  // namespace
