/*
 * Moves the game from one scene to the next. The Impl methods bring the saved progress to the
 * wanted place and then meet in LoadImpl, which reads a level's chapter and number back from the
 * save, so the save has to come first. StartSceneLoad then runs as a routine: it shows the loading
 * views, loads the scene and hands over to OnSceneLoaded, which hides the views and ends in
 * FinishLoading. A started load keeps isLoading true until it finishes or fails.
 */
#include "app/screens/ScreenManagerBehaviour.h"

#include <algorithm>
#include <utility>

#include "app/screens/PauseGame.h"
#include "core/collections/EnumUtility.h"
#include "core/objects/Liveness.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Views.h"
#include "scripting/CheckpointTrigger.h"
#include "services/screens/LevelUtility.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "shared/EntityManager.h"
#include "shared/UINotificationWindow.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

constexpr const char* kUnparsableScene = "Failed to parse scene name as a valid level or screen name.";

using ViewList = std::vector<Handle<View>>;

// Holds handles instead of raw pointers because the lists are kept across frames in which a view
// may be destroyed; AnyIn passes over the dead ones.
ViewList Held(const std::vector<View*>& views) {
    ViewList held;
    for (View* view : views) held.emplace_back(view);
    return held;
}

bool AnyIn(const ViewList& views, ViewState state) {
    return std::any_of(views.begin(), views.end(),
                       [state](const Handle<View>& v) { return Liveness::IsLive(v) && v->state() == state; });
}

void SetUiIgnoresTimeScale(bool ignore) {
    if (Views* views = Views::Current()) views->ignoreTimeScale = ignore;
}

}  // namespace

void ScreenManagerBehaviour::LoadImpl(GameScreen screen) {
    previousScreen = currentScreen;
    currentScreen = screen;
    switch (screen) {
        case GameScreen::TutorialScene:
            // The tutorial is level 1.1; the staged changes stay, and the next load records the
            // tutorial as the screen it leaves.
            CommitProgress(1, 1, 0);
            LoadImpl(GameScreen::LevelScene);
            return;
        case GameScreen::LevelScene: {
            const SaveFile view = SaveFileManager::ReadOnlyState();
            LoadLevelInternal(view.CurrentChapter(), view.CurrentLevel());
            return;
        }
        default:
            SaveFileManager::ClearStagedChanges();
            // The enum value's name doubles as the scene's name; a value without a name goes to
            // the main menu.
            BeginSceneLoad(EnumUtility::GetName(screen).value_or("MainMenuScene"));
            return;
    }
}

void ScreenManagerBehaviour::LoadLevelImpl() {
    const SaveFile view = SaveFileManager::ReadOnlyState();
    // A saved level that does not exist leads to the main menu here, before LoadLevelInternal
    // could fall back to level 1.0.
    LoadImpl(LevelUtility::DoesLevelExists(view.CurrentChapter(), view.CurrentLevel())
                 ? GameScreen::LevelScene
                 : GameScreen::MainMenuScene);
}

void ScreenManagerBehaviour::RestartFromCheckpointImpl() {
    // The saved checkpoint is left alone, which is the difference from RestartLevelImpl.
    SaveFileManager::ClearStagedChanges();
    LoadImpl(GameScreen::LevelScene);
}

void ScreenManagerBehaviour::RestartLevelImpl() {
    SaveFileManager::ClearStagedChanges();
    SaveFileManager::Save([](Ref<SaveFile>& file) {
        file.Value.CurrentProgress.Checkpoint = 0;
        // Level 1.1 is the tutorial of the full game and the demo: starting it over starts the game
        // over. In ClassicTD it is an ordinary level, and the unlocks stay.
        const bool tutorial = file.Value.CurrentChapter() == 1 && file.Value.CurrentLevel() == 1;
        if (tutorial && GravikApplicationSettings::Instance().IsGravikOrGravikPrologue()) {
            file.Value = SaveFile::Default();
            // Set after the default file has replaced the whole save; set before, it would be
            // overwritten.
            file.Value.CurrentLevel(1);
        }
    });
    LoadImpl(GameScreen::LevelScene);
}

void ScreenManagerBehaviour::GoToNextChapterImpl() {
    SaveFileManager::Save([](Ref<SaveFile>& file) {
        // From level 2.5 this goes to 3.1 at checkpoint 0. After the last chapter the new level
        // does not exist, and LoadLevelInternal falls back.
        file.Value.CurrentProgress = GameProgress(file.Value.CurrentChapter() + 1, 1, 0);
    });
    LoadImpl(GameScreen::LevelScene);
}

void ScreenManagerBehaviour::GoToNextLevelImpl() {
    // Asked before the save moves on. Asked afterwards, it would be about the level just moved to,
    // and a step onto the last level could end in the main menu.
    const bool canIncrement = SaveFileManager::ReadOnlyState().CanIncrementCurrentLevel();
    SaveFileManager::Save([](Ref<SaveFile>& file) { file.Value.IncrementCurrentLevel(); });
    LoadImpl(canIncrement ? GameScreen::LevelScene : GameScreen::MainMenuScene);
}

void ScreenManagerBehaviour::GoToNextCheckpointImpl() {
    const int next = SaveFileManager::ReadOnlyState().CurrentCheckpoint() + 1;
    if (!EntityManager::Get<CheckpointTrigger>(next)) {
        UINotificationWindow::Show("Cannot skip this checkpoint. Not a bug.", 3.0f);
        return;
    }
    // Staging and then saving writes what was staged earlier along with the new checkpoint, where
    // the two restarts drop it.
    SaveFileManager::Stage([](Ref<SaveFile>& file) { file.Value.CurrentProgress.Checkpoint += 1; });
    SaveFileManager::SaveStagedChanges();
    LoadImpl(GameScreen::LevelScene);
}

void ScreenManagerBehaviour::LoadLevelInternal(int chapter, int level) {
    // Chapters start at 1 and levels at 0, so a saved 0.0 becomes 1.0.
    chapter = std::max(chapter, 1);
    level = std::max(level, 0);
    if (!LevelUtility::DoesLevelExists(chapter, level)) {
        // Level 1.0 is where an unknown level falls back to; without it there is no level to go to.
        if ((chapter == 1 && level == 0) || !LevelUtility::DoesLevelExists(1, 0)) {
            Log::Error(
                Format("Level not found for Chapter {0} Level {1}, nor level 1.0. Going to the main menu "
                       "instead.",
                       chapter, level));
            LoadImpl(GameScreen::MainMenuScene);
            return;
        }
        Log::Error(
            Format("Level not found for Chapter {0} Level {1}. Going to 1.0 instead.", chapter, level));
        // Committed first because LoadImpl takes the level from the save. The check above has made
        // sure that 1.0 exists, so the second pass does not come back to this branch.
        CommitProgress(1, 0, 0);
        LoadImpl(GameScreen::LevelScene);
        return;
    }
    int activeChapter = 0, activeLevel = 0;
    const std::string& active = SceneManager::GetActiveScene().name();
    // A level that is already open is reloaded under its own scene name, even if GetLevelSceneName
    // would give another for the same numbers.
    const bool sameLevel = LevelUtility::IsLevelScene(active) &&
                           LevelUtility::GetLevelAsInt(active, activeChapter, activeLevel) &&
                           activeChapter == chapter && activeLevel == level;
    levelSceneName = sameLevel ? active : LevelUtility::GetLevelSceneName(chapter, level).value_or(active);
    BeginSceneLoad(levelSceneName);
}

void ScreenManagerBehaviour::BeginSceneLoad(const std::string& sceneName) {
    StartRoutine(StartSceneLoad(sceneName));
}

void ScreenManagerBehaviour::UpdateCurrentLevel() {
    // Makes the save follow the scene that is really open, so a level the game was started in
    // directly is recorded too. Other scenes leave the saved level as it is.
    if (!LevelUtility::IsActiveSceneLevelScene()) return;
    int chapter = 0, level = 0;
    if (!LevelUtility::GetLevelAsInt(SceneManager::GetActiveScene().name(), chapter, level)) return;
    SaveFileManager::Save([=](Ref<SaveFile>& file) {
        file.Value.CurrentChapter(chapter);
        file.Value.CurrentLevel(level);
    });
}

// Takes the name by value: the routine outlives the call that starts it, and a reference could
// dangle after the first wait.
Routine ScreenManagerBehaviour::StartSceneLoad(std::string sceneName) {
    isLoading = true;
    StartScreenLoad.Invoke();
    co_await BeforeSceneLoad();
    // Raised once the loading views have finished showing but before the new scene is asked for,
    // so listeners still find the old one.
    ScreenUnloaded.Invoke(previousScreen);
    asyncOperation = SceneManager::LoadSceneAsync(sceneName);
    if (!asyncOperation) {
        // Nothing will load: the views go and the game takes input again on the screen it has.
        Log::Error("Failed to load scene async: " + sceneName);
        for (View* view : GetLoadingViews()) view->Hide(true);
        SetUiIgnoresTimeScale(true);
        isLoading = false;
        co_return;
    }
    while (!asyncOperation->isDone()) co_await NextFrame{};
    co_await OnSceneLoaded();
}

Routine ScreenManagerBehaviour::BeforeSceneLoad() {
    const ViewList views = Held(GetLoadingViews());
    if (views.empty()) co_return;
    // Hidden at once first, so that a view still up from an earlier load plays its showing from
    // the start.
    for (const auto& view : views) view->Hide(true);
    for (const auto& view : views) view->Show();
    while (AnyIn(views, ViewState::Showing)) co_await NextFrame{};
}

Routine ScreenManagerBehaviour::OnSceneLoaded() {
    Log::Info(Format("SCREEN: {0} loaded as {1}", SceneManager::GetActiveScene().name(),
                     EnumUtility::GetName(currentScreen).value_or("?")));
    // Comes before ScreenLoaded so that its listeners read the level of the new scene from the
    // save.
    UpdateCurrentLevel();
    ScreenLoaded.Invoke(currentScreen);
    co_await EndOfFrame{};
    // Memory is freed as objects go; there is no collector to run here.
    PauseGame::ForceUnpause_ScreenManagerUseOnly();
    // The views hide on scaled time, which the call above has set back to 1. FinishLoading lets
    // the interface ignore the scale again, so it can still move while a pause holds time at 0.
    SetUiIgnoresTimeScale(false);
    std::optional<GameScreen> screen = GetScreenUsingActiveScene();
    if (!screen) {
        Log::Error(kUnparsableScene);
        screen = GameScreen::MainMenuScene;
    }
    // The first main menu appears without the hiding animation; later visits take the other
    // branch.
    if (*screen == GameScreen::MainMenuScene && firstTimeLoadingMainMenu) {
        firstTimeLoadingMainMenu = false;
        for (View* view : GetLoadingViews()) view->Hide(true);
    } else {
        const ViewList views = Held(GetLoadingViews());
        // For the opening scene no load has shown these views, so they are put up at once to have
        // something to hide.
        for (const auto& view : views) view->Show(true);
        for (const auto& view : views) view->Hide();
        while (AnyIn(views, ViewState::Hiding)) co_await NextFrame{};
    }
    FinishLoading();
}

void ScreenManagerBehaviour::FinishLoading() {
    SetUiIgnoresTimeScale(true);
    // Cleared, with the time set, before the event, so its listeners find loading finished.
    isLoading = false;
    timeScreenLoaded = Time::time();
    ScreenDoneFadingIn.Invoke(currentScreen);
}

void ScreenManagerBehaviour::Awake() {
    // A second manager stays but does nothing: Start skips its routine, and OnDestroy leaves the
    // handle with the first.
    if (Live() && Live() != this) {
        inert_ = true;
        return;
    }
    instance = this;
    if (std::optional<GameScreen> screen = GetScreenUsingActiveScene()) {
        currentScreen = *screen;
    } else {
        Log::Error(kUnparsableScene);
        currentScreen = GameScreen::MainMenuScene;
    }
    UpdateCurrentLevel();
}

void ScreenManagerBehaviour::Start() {
    // The opening scene did not come through StartSceneLoad, so the arrival half is run for it
    // here and raises ScreenLoaded and ScreenDoneFadingIn as after any load.
    if (!inert_) StartRoutine(OnSceneLoaded());
}

void ScreenManagerBehaviour::OnDestroy() {
    if (instance.get() == this) instance = Handle<ScreenManager>();
}

}  // namespace Gravik

GRAVIK_REFLECT(ScreenManagerBehaviour, "ScreenManager") {
    type.Base<engine::Behaviour>();
}
