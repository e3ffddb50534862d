#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "services/screens/GameScreen.h"

namespace engine {
class Button;
class LocalizedText;
class SceneObject;
}  // namespace engine

namespace Gravik {

class UIMenu;

// The main menu's choices. Continue shows in the full game and the demo when the save's progress
// lies past the edition's start; New game starts over (the full game and the demo clear the save
// and tell the backstory; ClassicTD picks a level).
class UIMainMenu : public engine::Behaviour {
public:
    engine::Handle<UIMenu> menu;
    engine::Handle<engine::Button> continueButton;
    engine::Handle<engine::Button> newGameButton;
    engine::Handle<engine::Button> levelSelectButton;
    engine::Handle<engine::Button> quitButton;
    // The term "Edition/<edition name>" with the version as its argument, set when the menu starts.
    engine::Handle<engine::LocalizedText> editionLabel;

    void Awake() override;
    void Start() override;

private:
    void Continue();
    void NewGame();
};

// A button that goes to a screen.
class UIScreenButton : public engine::Behaviour {
public:
    engine::Handle<engine::Button> button;
    GameScreen Screen = GameScreen::MainMenuScene;

    void Awake() override;
};

}  // namespace Gravik
