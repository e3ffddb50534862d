/*
 * Loads the main menu, feeds it key, mouse and touch input, and checks which object the
 * EventSystem has selected or which scene has become active. Input is only queued or set by the
 * helpers and takes effect when frames are stepped, so each change is followed by a step before
 * anything is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "InputAppFixture.h"
#include "engine/input/Controller.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

using namespace engine;
using namespace Gravik;

namespace {

// The main menu of a fresh save (New game, Level select, Quit), driven through the input poll as
// a player's devices drive it.
class MenuInputTest : public InputAppTest {
protected:
    void SetUp() override {
        InputAppTest::SetUp();
        // The loaders are installed before the scene loads, so its sprites can be resolved.
        InstallSpriteLoaders();
        ASSERT_TRUE(SceneManager::LoadScene("MainMenuScene"));
        StepSeconds(1.0f);
    }

    static std::string Selected() {
        SceneObject* o = EventSystem::Current()->currentSelectedGameObject();
        return o ? o->name() : "";
    }
    // Pointer events use screen positions while the button's rectangle is in canvas units, hence
    // the conversion. An unknown name records a failure and returns the zero vector, so the
    // calling test runs on.
    static Vector2 CentreOf(const std::string& name) {
        for (Button* b : FindObjectsOfType<Button>())
            if (b->sceneObject().name() == name) {
                const Rect r = b->targetGraphic->CanvasRect();
                return b->targetGraphic->canvas()->CanvasToScreen(r.center());
            }
        ADD_FAILURE() << "no button " << name;
        return {};
    }
    // Press and release fall in separate frames, so the poll sees the button held before it goes
    // up.
    void Click() {
        InputSystem::Queue(InputEvent::MouseButton(MouseElement::LeftButton, true));
        Step();
        InputSystem::Queue(InputEvent::MouseButton(MouseElement::LeftButton, false));
        Step(2);
    }
    void Tap(KeyCode key) {
        Key(key, true);
        Step();
        Key(key, false);
        Step();
    }
};

// The walk is NewGame, LevelSelect, Quit and round to NewGame; S steps down just as the arrow
// does, and going up from NewGame wraps to Quit.
TEST_F(MenuInputTest, AKeyPressMovesTheSelectionOnceAndWraps) {
    EXPECT_EQ(Selected(), "NewGame");
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "LevelSelect") << "one press, one step";
    Tap(KeyCode::S);
    EXPECT_EQ(Selected(), "Quit");
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "NewGame") << "past the last button, the first; the hidden Continue is skipped";
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(Selected(), "Quit");
}

TEST_F(MenuInputTest, ThePointerArrivingSelectsAndAClickConfirms) {
    const Vector2 levelSelect = CentreOf("LevelSelect");
    InputSystem::Queue(InputEvent::MouseMove(levelSelect));
    Step();
    EXPECT_EQ(Selected(), "LevelSelect");
    // No mouse event is queued here, so the pointer still lies over LevelSelect while the key
    // moves on to Quit.
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "Quit") << "a mouse at rest leaves the keys their choice";
    InputSystem::Queue(InputEvent::MouseMove({100, 650}));
    Click();
    EXPECT_EQ(Selected(), "Quit") << "a click on empty space keeps the choice";

    InputSystem::Queue(InputEvent::MouseMove(levelSelect));
    Step();
    EXPECT_EQ(Selected(), "LevelSelect");
    InputSystem::Queue(InputEvent::MouseButton(MouseElement::LeftButton, true));
    Step();
    InputSystem::Queue(InputEvent::MouseButton(MouseElement::LeftButton, false));
    // The longer wait gives the scene change time to finish before the active scene is read.
    StepSeconds(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LevelSelectScene");
}

TEST_F(MenuInputTest, ATouchTapConfirmsTheButtonUnderIt) {
    const Vector2 levelSelect = CentreOf("LevelSelect");
    // Down and up share finger 0 and one position, which makes them a tap rather than a drag.
    InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchDown, 0, levelSelect));
    Step();
    InputSystem::Queue(InputEvent::Touch(InputEvent::Kind::TouchUp, 0, levelSelect));
    StepSeconds(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LevelSelectScene");

    // This continues from the level select opened by the tap above.
    Tap(KeyCode::Escape);
    StepSeconds(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenuScene") << "Back leaves the level select";
}

}  // namespace
