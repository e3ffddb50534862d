/*
 * Connects the main menu's buttons to screen loads, save changes and quitting; a second component
 * ties one button to one screen. Awake attaches the click handlers, then Start sets what depends
 * on the settings and the save, and selects a button last. Handles left empty are passed over, so
 * a menu may lack some of the choices.
 */
#include "ui/UIMainMenu.h"

#include "engine/loc/Localization.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "ui/UIMenu.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void UIMainMenu::Awake() {
    if (continueButton) continueButton->onClick.Add(this, &UIMainMenu::Continue);
    if (newGameButton) newGameButton->onClick.Add(this, &UIMainMenu::NewGame);
    if (levelSelectButton)
        levelSelectButton->onClick.Add(this, [] { ScreenManager::Load(GameScreen::LevelSelectScene); });
    if (quitButton)
        quitButton->onClick.Add(this, [] {
            if (World* world = World::Current()) world->Quit();
        });
}

void UIMainMenu::Start() {
    const GravikApplicationSettings& settings = GravikApplicationSettings::Instance();
    // Settled before SelectFirst below, which skips buttons that are not active: with Continue
    // hidden, the selection falls to the next usable item.
    if (continueButton)
        continueButton->sceneObject().SetActive(settings.IsGravikOrGravikPrologue() &&
                                                SaveFileManager::DoesSaveFileExist());
    if (editionLabel)
        editionLabel->SetTerm("Edition/" + GravikApplicationSettings::EditionName(settings.GameMode),
                              {settings.Version});
    if (menu) menu->SelectFirst();
}

void UIMainMenu::Continue() {
    const std::string version = GravikApplicationSettings::Instance().Version;
    // The save is written only when its version differs from the running one, and before the level
    // loads. The lambda holds its own copy of the version string.
    if (SaveFileManager::ReadOnlyState().Version != version)
        SaveFileManager::Save([version](Ref<SaveFile>& file) { file.Value.Version = version; });
    ScreenManager::Load(GameScreen::LevelScene);
}

void UIMainMenu::NewGame() {
    // Returns before the Clear below, so choosing a level this way keeps the save.
    if (GravikApplicationSettings::Instance().IsGravikClassicTD()) {
        ScreenManager::Load(GameScreen::LevelSelectScene);
        return;
    }
    // Cleared before the load, so that the screens that follow do not start from the old progress.
    SaveFileManager::Clear(std::nullopt);
    ScreenManager::Load(GameScreen::IntroBackstoryScene);
}

void UIScreenButton::Awake() {
    // Screen is read at the click, not here, so a value changed after Awake still counts.
    if (button) button->onClick.Add(this, [this] { ScreenManager::Load(Screen); });
}

}  // namespace Gravik

GRAVIK_REFLECT(UIMainMenu, "UIMainMenu") {
    type.Base<engine::Behaviour>()
        .Field("menu", &UIMainMenu::menu)
        .Field("continueButton", &UIMainMenu::continueButton)
        .Field("newGameButton", &UIMainMenu::newGameButton)
        .Field("levelSelectButton", &UIMainMenu::levelSelectButton)
        .Field("quitButton", &UIMainMenu::quitButton)
        .Field("editionLabel", &UIMainMenu::editionLabel);
}

GRAVIK_REFLECT(UIScreenButton, "UIScreenButton") {
    type.Base<engine::Behaviour>()
        .Field("button", &UIScreenButton::button)
        .Field("Screen", &UIScreenButton::Screen);
}
