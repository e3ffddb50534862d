/*
 * Forwards the build path query to BuildSettings, which keeps that include out of the header.
 */
#include "services/screens/SceneManagerUtility.h"

#include "engine/assets/BuildSettings.h"

namespace Gravik {

std::vector<std::string> SceneManagerUtility::GetBuildScenePaths() {
    return engine::BuildSettings::ScenePaths();
}

}  // namespace Gravik
