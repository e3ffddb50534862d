#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {
class AsyncOperation;
class View;
}  // namespace engine

// Owns every scene change: which screen shows, what the save file holds before a level loads, the
// staged session changes across the change, and the loading views while the next scene loads.
// Lives under the persistent managers' root, so its routines survive the change.
class ScreenManager : public engine::Behaviour {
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
    // start a second load over the first).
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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static ScreenManager* Live();
    // The live manager for a navigation, or null (with a log line) when there is none or it is loading.
    static ScreenManager* ForNavigation(const char* operation);

    void load(GameScreen screen);
    void loadLevel();
    void restartFromCheckpoint();
    void restartLevel();
    void goToNextChapter();
    void goToNextLevel();
    void goToNextCheckpoint();

    void LoadLevelInternal(int chapter, int level);
    void BeginSceneLoad(const std::string& sceneName);
    void UpdateCurrentLevel();

    engine::Routine StartSceneLoad(std::string sceneName);
    engine::Routine BeforeSceneLoad();
    engine::Routine OnSceneLoaded();
    void FinishLoading();

    static inline engine::Handle<ScreenManager> instance;
    // A duplicate under a second managers' root: it never becomes the manager and does nothing.
    bool inert_ = false;
};
