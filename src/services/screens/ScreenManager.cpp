/*
 * Takes the static navigation calls and queries and directs them to the one live manager. Each
 * navigation call first passes ForNavigation, which turns it away when no manager lives or a load
 * is running, and then ends in a virtual method of the carrying component. IsLoading and
 * CurrentScreen fall back to fixed answers without a manager, while the events and the load time
 * are static and need none.
 */
#include "services/screens/ScreenManager.h"

#include "core/collections/EnumUtility.h"
#include "core/objects/Liveness.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Views.h"
#include "services/screens/LevelUtility.h"
#include "services/session/SaveFileManager.h"

using namespace engine;

namespace Gravik {

// The events belong to the class and not to a manager, so subscriptions outlast any single one. A
// subscriber has to remove itself before it goes, as RoutineManager does in OnDestroy.
Event<> ScreenManager::StartScreenLoad;
ScreenManager::ScreenLoadedHandler ScreenManager::ScreenUnloaded;
ScreenManager::ScreenLoadedHandler ScreenManager::ScreenLoaded;
ScreenManager::ScreenLoadedHandler ScreenManager::ScreenDoneFadingIn;

// Changes only the progress in the save file and leaves its other fields as they are.
void ScreenManager::CommitProgress(int chapter, int level, int checkpoint) {
    SaveFileManager::Save(
        [=](Ref<SaveFile>& file) { file.Value.CurrentProgress = GameProgress(chapter, level, checkpoint); });
}

ScreenManager* ScreenManager::Live() {
    return Liveness::IsLive(instance) ? instance.get() : nullptr;
}

ScreenManager* ScreenManager::ForNavigation(const char* operation) {
    ScreenManager* manager = Live();
    if (!manager) {
        Log::Error(Format("SCREEN: {0} needs a screen manager, and none is loaded", operation));
        return nullptr;
    }
    // The flag starts out true, so a new manager refuses navigation until its carrying component
    // clears it.
    if (manager->isLoading) {
        Log::Warning(Format("SCREEN: {0} ignored: a scene is still loading", operation));
        return nullptr;
    }
    return manager;
}

bool ScreenManager::IsLoading() {
    const ScreenManager* manager = Live();
    return manager && manager->isLoading;
}

// Before the first load finishes the stored time is 0, so this returns the engine time itself.
// With a load finished at 10 and the time now 12.5, it gives 2.5.
float ScreenManager::TimeSinceScreenLoaded() {
    return Time::time() - timeScreenLoaded;
}

GameScreen ScreenManager::CurrentScreen() {
    const ScreenManager* manager = Live();
    // The fallback is also a real screen, so the answer alone does not tell a missing manager from
    // the main menu.
    return manager ? manager->currentScreen : GameScreen::MainMenuScene;
}

void ScreenManager::Load(GameScreen screen) {
    if (ScreenManager* manager = ForNavigation("Load")) manager->LoadImpl(screen);
}

void ScreenManager::Load(int chapter, int level, int checkpoint) {
    ScreenManager* manager = ForNavigation("Load");
    if (!manager) return;
    // Written only after the navigation is accepted, so a refused call leaves the save file alone,
    // and before the load starts, because LoadImpl is told the screen kind but not the chapter,
    // level or checkpoint.
    CommitProgress(chapter, level, checkpoint);
    manager->LoadImpl(GameScreen::LevelScene);
}

void ScreenManager::LoadLevel() {
    if (ScreenManager* manager = ForNavigation("LoadLevel")) manager->LoadLevelImpl();
}

void ScreenManager::RestartFromCheckpoint() {
    if (ScreenManager* manager = ForNavigation("RestartFromCheckpoint")) manager->RestartFromCheckpointImpl();
}

void ScreenManager::RestartLevel() {
    if (ScreenManager* manager = ForNavigation("RestartLevel")) manager->RestartLevelImpl();
}

void ScreenManager::GoToNextChapter() {
    if (ScreenManager* manager = ForNavigation("GoToNextChapter")) manager->GoToNextChapterImpl();
}

void ScreenManager::GoToNextLevel() {
    if (ScreenManager* manager = ForNavigation("GoToNextLevel")) manager->GoToNextLevelImpl();
}

void ScreenManager::GoToNextCheckpoint() {
    if (ScreenManager* manager = ForNavigation("GoToNextCheckpoint")) manager->GoToNextCheckpointImpl();
}

// Goes by scene name straight to BeginSceneLoad, so no GameScreen value is passed along.
void ScreenManager::LoadNonLevelInternal(const std::string& sceneName) {
    if (ScreenManager* manager = ForNavigation("LoadNonLevelInternal")) manager->BeginSceneLoad(sceneName);
}

// Holds one view at most, and is empty when there is no Views or the loading view is not found, so
// callers can loop over it without a null check.
std::vector<View*> ScreenManager::GetLoadingViews() {
    std::vector<View*> views;
    if (Views* all = Views::Current())
        if (View* view = all->Find(LoadingViewCategory, LoadingViewName)) views.push_back(view);
    return views;
}

std::optional<GameScreen> ScreenManager::GetScreenUsingActiveScene() {
    // Level scenes are tested first because a name such as "Level1.2Scene" is not the name of an
    // enum value and would fail the parse below.
    if (LevelUtility::IsActiveSceneLevelScene()) return GameScreen::LevelScene;
    GameScreen screen{};
    if (EnumUtility::TryParse<GameScreen>(SceneManager::GetActiveScene().name(), screen)) return screen;
    return std::nullopt;
}

}  // namespace Gravik
