#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "services/screens/ScreenManager.h"

namespace Gravik {

// The component that carries the screen manager (services/screens/ScreenManager.h): it becomes the
// manager when it wakes, and does the scene changes the manager's calls ask for, with the loading
// views, on routines of its own. Scene files name it "ScreenManager".
class ScreenManagerBehaviour : public engine::Behaviour, public ScreenManager {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void LoadImpl(GameScreen screen) override;
    void LoadLevelImpl() override;
    void RestartFromCheckpointImpl() override;
    void RestartLevelImpl() override;
    void GoToNextChapterImpl() override;
    void GoToNextLevelImpl() override;
    void GoToNextCheckpointImpl() override;
    void BeginSceneLoad(const std::string& sceneName) override;

private:
    void LoadLevelInternal(int chapter, int level);
    void UpdateCurrentLevel();

    engine::Routine StartSceneLoad(std::string sceneName);
    engine::Routine BeforeSceneLoad();
    engine::Routine OnSceneLoaded();
    void FinishLoading();

    // A duplicate under a second managers' root: it never becomes the manager and does nothing.
    bool inert_ = false;
};

}  // namespace Gravik
