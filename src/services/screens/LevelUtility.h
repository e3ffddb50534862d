#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/VectorInt.h"

namespace engine {
class Scene;
}

namespace Gravik {

// The registry of the build's level scenes by chapter and level, and what can be read from a level
// scene's name ("Level<chapter>.<level>Scene", optionally "_" and a description). The registry is
// read from the build scene list at first use, and again only when that list or the edition changes.
class LevelUtility {
public:
    static constexpr const char* LevelScenesFolderAssetPath = "Assets/Gravik/Scenes/LevelScenes/";

    static bool DoesLevelExists(int chapter, int level);
    // (chapter, level) keys in build order of their first scenes.
    static std::vector<engine::Vector2Int> GetLevelScenes();
    // None, with an error, for a level that is not registered.
    static std::optional<std::string> GetLevelSceneName(int chapter, int level);

    // The name up to the first "_" (the whole name without one); none for an empty or missing name.
    static std::optional<std::string> GetLevelName(int chapter, int level);
    static std::optional<std::string> GetLevelName(std::string_view sceneName);
    // The part after the first "_" (the whole name without one); none for an empty or missing name.
    static std::optional<std::string> GetLevelDescription(int chapter, int level);
    static std::optional<std::string> GetLevelDescription(std::string_view sceneName);

    static bool IsLevelScene(std::string_view sceneName);
    static bool IsLevelScene(const engine::Scene* scene);
    static bool IsActiveSceneLevelScene();
    // The first loaded level scene in the engine's order of loaded scenes; nullptr when none is.
    static engine::Scene* GetActiveLevelScene();

    // The digits either side of the name's first "."; false (and 0, 0) when they are not digits.
    static bool GetLevelAsInt(std::string_view sceneName, int& chapter, int& level);
    // Of the active level scene; false (and 0, 0) while no level scene is loaded.
    static bool GetLevelAsInt(int& chapter, int& level);
    static engine::Vector2Int GetLevelAsInt();
    // False while no level scene is loaded.
    static bool IsLevelChapter(int chapter);

    // Of the engine's active scene's name.
    static std::optional<std::string> GetActiveLevelName();
    static std::optional<std::string> GetActiveLevelDescription();
};

}  // namespace Gravik
