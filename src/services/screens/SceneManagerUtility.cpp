#include "services/screens/SceneManagerUtility.h"

#include "engine/assets/BuildSettings.h"

std::vector<std::string> SceneManagerUtility::GetBuildScenePaths() {
    return engine::BuildSettings::ScenePaths();
}
