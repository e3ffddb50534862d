#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "services/screens/GameScreen.h"

namespace engine {
class AsyncOperation;
class View;
}  // namespace engine

namespace Gravik {

// Every scene change: which screen shows, what the save file holds before a level loads, the staged
// session changes across the change, and the loading views while the next scene loads.
//
// This is the screen manager as every layer sees it: its events, queries and navigation calls, and
// its state. The work of a change, which reaches into gameplay (the checkpoint registry, the pause),
// is done by the component that carries it, ScreenManagerBehaviour (app/screens), which lives under
// the persistent managers' root so that its routines survive the change. Scene files name that
// component "ScreenManager".
class ScreenManager {
public:
    using ScreenLoadedHandler = engine::Event<GameScreen>;

    static constexpr const char* LoadingViewCategory = "Gravik";
    static constexpr const char* LoadingViewName = "LoadingScreen";

    // Engine time at which the last load finished.
    static inline float timeScreenLoaded = 0.0f;

    // A scene load begins.
    static engine::Event<> StartScreenLoad;
    // The previous screen, just before the next scene's load starts.
    static ScreenLoadedHandler ScreenUnloaded;
    // The new current screen, right after its scene has loaded.
    static ScreenLoadedHandler ScreenLoaded;
    // The current screen, once the loading views have faded out.
    static ScreenLoadedHandler ScreenDoneFadingIn;

    // False while no screen manager lives.
    static bool IsLoading();
    static float TimeSinceScreenLoaded();
    static GameScreen CurrentScreen();

    // Navigation. While a scene is loading, a further navigation is refused with a warning (it would
    // start a second load over the first); without a screen manager it is an error and does nothing.
    static void Load(GameScreen screen);
    static void Load(int chapter, int level, int checkpoint);
    static void LoadLevel();
    static void RestartFromCheckpoint();
    static void RestartLevel();
    static void GoToNextChapter();
    static void GoToNextLevel();
    static void GoToNextCheckpoint();
    static void LoadNonLevelInternal(const std::string& sceneName);

    static std::vector<engine::View*> GetLoadingViews();
    // LevelScene for a level scene, else the active scene's name as a screen; none when it is neither.
    static std::optional<GameScreen> GetScreenUsingActiveScene();

    std::string levelSceneName;
    GameScreen currentScreen = GameScreen::MainMenuScene;
    GameScreen previousScreen = GameScreen::MainMenuScene;
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    bool isLoading = true;
    bool firstTimeLoadingMainMenu = true;

    virtual ~ScreenManager() = default;

protected:
    ScreenManager() = default;

    // The instance twins of the navigation calls, which the carrying component does.
    virtual void LoadImpl(GameScreen screen) = 0;
    virtual void LoadLevelImpl() = 0;
    virtual void RestartFromCheckpointImpl() = 0;
    virtual void RestartLevelImpl() = 0;
    virtual void GoToNextChapterImpl() = 0;
    virtual void GoToNextLevelImpl() = 0;
    virtual void GoToNextCheckpointImpl() = 0;
    virtual void BeginSceneLoad(const std::string& sceneName) = 0;

    // Commits the place to the save file (written at once).
    static void CommitProgress(int chapter, int level, int checkpoint);
    // The live manager, or null.
    static ScreenManager* Live();
    // The carrying component makes itself the manager every call acts on.
    static inline engine::Handle<ScreenManager> instance;

private:
    // The live manager for a navigation, or null (with a log line) when there is none or it is loading.
    static ScreenManager* ForNavigation(const char* operation);
};

}  // namespace Gravik
