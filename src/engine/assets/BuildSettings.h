#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The build's ordered scene list, content/BuildSettings.json: {"scenes": ["Scenes/MainMenuScene", ...]}.
// A scene's name is its file name without the extension; its build index is its place in the list.
class BuildSettings {
public:
    // Read once from the current content root (Reload re-reads); a missing or malformed file gives
    // an empty list and one log line.
    static const std::vector<std::string>& ScenePaths();
    static std::vector<std::string> SceneNames();
    static int IndexOf(std::string_view sceneName);  // -1 when not listed
    static std::optional<std::string> NameAt(int buildIndex);
    // The path below the content root, with extension, of a listed scene.
    static std::optional<std::string> FileOf(std::string_view sceneName);
    static void Reload();
    // Makes the next query read the file again (the content root changed).
    static void Invalidate();
};

}  // namespace engine
