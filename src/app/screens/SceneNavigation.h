#pragma once
#include <cstdint>

#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "scripting/IMachineAction.h"
#include "services/screens/GameScreen.h"

namespace Gravik {

// A machine action that goes to a screen: from a level towards a level by its exit, otherwise
// straight through the screen manager.
class LoadGameScreen : public engine::Behaviour, public IMachineAction {
public:
    GRAVIK_NESTED_ENUM(LoadLevelMode, int32_t, (CustomLevel, 0), (RestartFromCheckpoint, 1),
                       (RestartLevel, 2), (NextLevel, 3));

    GameScreen Screen = GameScreen::MainMenuScene;
    LoadLevelMode Mode = LoadLevelMode::CustomLevel;
    int32_t Chapter = 0;
    int32_t Level = 0;
    int32_t Checkpoint = 0;

    bool isDestinationLevel() const { return Screen == GameScreen::LevelScene; }
    bool IsDestinationCustomLevel() const {
        return isDestinationLevel() && Mode == LoadLevelMode::CustomLevel;
    }

    void DoAction() override;
};

// Goes to the start of a level, from a button or an animation event.
class GoToScene : public engine::Behaviour {
public:
    int32_t Chapter = 0;
    int32_t Level = 0;

    void GoTo();
};

// A testing aid: R reloads the active scene at once, past the screen manager (no events, views or
// session changes).
class RestartSceneScript : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace Gravik
