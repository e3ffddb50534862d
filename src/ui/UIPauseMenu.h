#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Button;
class View;
}  // namespace engine

namespace Gravik {

class UIMenu;

// The pause menu: shown when the pause controller asks for it, hidden when it closes; resume,
// restart the level, or leave for the main menu.
class UIPauseMenu : public engine::Behaviour {
public:
    engine::Handle<engine::View> view;
    engine::Handle<UIMenu> menu;
    engine::Handle<engine::Button> resumeButton;
    engine::Handle<engine::Button> restartButton;
    engine::Handle<engine::Button> mainMenuButton;

    void Awake() override;

private:
    void Open();
    void Close();
};

}  // namespace Gravik
