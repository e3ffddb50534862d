#pragma once
#include "engine/scene/Behaviour.h"
#include "services/screens/GameScreen.h"

namespace Gravik {

// The back button of a screen without views (the intro, the level select): UI_Back, heard as the
// event system's cancel, goes to the screen. Not while a screen loads.
class UIBackToScreen : public engine::Behaviour {
public:
    GameScreen Screen = GameScreen::MainMenuScene;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Back();
};

}  // namespace Gravik
