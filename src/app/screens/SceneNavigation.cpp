/*
 * Turns machine actions, buttons and a key into scene changes. LoadGameScreen chooses between the
 * level exit, a plain screen load and the four level modes, in that order of checks. GoToScene
 * enters a level at checkpoint 0, and RestartSceneScript reloads the open scene by its name.
 */
#include "app/screens/SceneNavigation.h"

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "scripting/ExitTrigger.h"
#include "services/screens/LevelUtility.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void LoadGameScreen::DoAction() {
    // The two restart modes are left out, so restarting from inside a level does not go through
    // the exit.
    const bool towardsLevel = Mode == LoadLevelMode::CustomLevel || Mode == LoadLevelMode::NextLevel;
    if (LevelUtility::IsActiveSceneLevelScene() && isDestinationLevel() && towardsLevel) {
        ExitTrigger::ExitLevel(Mode == LoadLevelMode::CustomLevel, Chapter, Level, Checkpoint, 0.0f);
        return;
    }
    if (!isDestinationLevel()) {
        // What was staged in the save is dropped on the way to a screen that is no level; this
        // must come before the load.
        SaveFileManager::ClearStagedChanges();
        ScreenManager::Load(Screen);
        return;
    }
    // Reached with a level as destination, either from a scene that is no level or with a restart
    // mode: RestartLevel inside a level passes both checks above and lands here.
    switch (Mode) {
        case LoadLevelMode::CustomLevel:
            ScreenManager::Load(Chapter, Level, Checkpoint);
            break;
        case LoadLevelMode::RestartFromCheckpoint:
            ScreenManager::RestartFromCheckpoint();
            break;
        case LoadLevelMode::RestartLevel:
            ScreenManager::RestartLevel();
            break;
        case LoadLevelMode::NextLevel:
            ScreenManager::GoToNextLevel();
            break;
    }
}

void GoToScene::GoTo() {
    ScreenManager::Load(Chapter, Level, 0);
}

void RestartSceneScript::Update() {
    if (Input::GetKeyDown(KeyCode::R)) SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

}  // namespace Gravik

GRAVIK_REFLECT(LoadGameScreen::LoadLevelMode, "LoadGameScreen.LoadLevelMode") {
    type.Values();
}

GRAVIK_REFLECT(LoadGameScreen, "LoadGameScreen") {
    type.Base<engine::Behaviour>()
        .Field("Screen", &LoadGameScreen::Screen)
        .Field("Mode", &LoadGameScreen::Mode)
        .Field("Chapter", &LoadGameScreen::Chapter)
        .Field("Level", &LoadGameScreen::Level)
        .Field("Checkpoint", &LoadGameScreen::Checkpoint);
}

GRAVIK_REFLECT(GoToScene, "GoToScene") {
    type.Base<engine::Behaviour>().Field("Chapter", &GoToScene::Chapter).Field("Level", &GoToScene::Level);
}

GRAVIK_REFLECT(RestartSceneScript, "RestartSceneScript") {
    type.Base<engine::Behaviour>();
}
