/*
 * Shows and hides the pause view on two game events, and sends one back when the player resumes.
 * Restart and main menu go straight to the screen manager, without hiding the view or sending that
 * event.
 */
#include "ui/UIPauseMenu.h"

#include "app/screens/PauseGame.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Views.h"
#include "services/screens/ScreenManager.h"
#include "ui/UIMenu.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void UIPauseMenu::Awake() {
    if (Views* views = Views::Current()) {
        views->ListenGameEvent(PauseGame::openPauseMenu, this, [this] { Open(); });
        views->ListenGameEvent(PauseGame::closePauseMenu, this, [this] { Close(); });
    }
    if (resumeButton)
        resumeButton->onClick.Add(this, [this] {
            // Hides the view at once instead of waiting for a close event to come back.
            Close();
            if (Views* views = Views::Current()) views->SendGameEvent(PauseGame::unpauseGameEventName);
        });
    if (restartButton) restartButton->onClick.Add(this, [] { ScreenManager::RestartLevel(); });
    if (mainMenuButton)
        mainMenuButton->onClick.Add(this, [] { ScreenManager::Load(GameScreen::MainMenuScene); });
}

void UIPauseMenu::Open() {
    if (!view) return;
    // Shown before selecting, because only buttons active in the hierarchy can be chosen. If the
    // view is not yet Visible, the menu may drop the event system's selection in the meantime, but
    // it remembers the button and selects it again later.
    view->Show();
    if (menu) menu->SelectFirst();
}

void UIPauseMenu::Close() {
    if (view) view->Hide();
}

}  // namespace Gravik

GRAVIK_REFLECT(UIPauseMenu, "UIPauseMenu") {
    type.Base<engine::Behaviour>()
        .Field("view", &UIPauseMenu::view)
        .Field("menu", &UIPauseMenu::menu)
        .Field("resumeButton", &UIPauseMenu::resumeButton)
        .Field("restartButton", &UIPauseMenu::restartButton)
        .Field("mainMenuButton", &UIPauseMenu::mainMenuButton);
}
