#include "engine/assets/BuildSettings.h"

#include <filesystem>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct State {
    bool loaded = false;
    std::vector<std::string> paths;
};

State& GetState() {
    static State state;
    return state;
}

// Listed paths carry no extension, and scene names may hold points ("Level1.1Scene"): the name is
// the whole last part of the path.
std::string NameOfPath(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

void BuildSettings::Reload() {
    State& s = GetState();
    s.loaded = true;
    s.paths.clear();
    const auto file = Content::Root() / "BuildSettings.json";
    auto json = AssetFiles::ReadJson(file);
    if (!json) return;
    auto scenes = json->find("scenes");
    if (!json->is_object() || scenes == json->end() || !scenes->is_array()) {
        Log::Error(Format("{0}: expected {{\"scenes\": [...]}}", Content::Describe(file)));
        return;
    }
    for (size_t i = 0; i < scenes->size(); ++i) {
        const auto& entry = (*scenes)[i];
        if (!entry.is_string() || entry.get<std::string>().empty()) {
            Log::Error(Format("{0}: scenes[{1}]: expected a scene path", Content::Describe(file), i));
            continue;
        }
        auto path = Content::NormalizePath(entry.get<std::string>());
        if (!path) {
            Log::Error(Format("{0}: scenes[{1}]: '{2}' is not a path inside the content folder",
                              Content::Describe(file), i, entry.get<std::string>()));
            continue;
        }
        s.paths.push_back(*path);
    }
}

void BuildSettings::Invalidate() {
    GetState().loaded = false;
    GetState().paths.clear();
}

const std::vector<std::string>& BuildSettings::ScenePaths() {
    if (!GetState().loaded) Reload();
    return GetState().paths;
}

std::vector<std::string> BuildSettings::SceneNames() {
    std::vector<std::string> names;
    for (const auto& p : ScenePaths()) names.push_back(NameOfPath(p));
    return names;
}

int BuildSettings::IndexOf(std::string_view sceneName) {
    const auto& paths = ScenePaths();
    for (size_t i = 0; i < paths.size(); ++i)
        if (NameOfPath(paths[i]) == sceneName) return static_cast<int>(i);
    return -1;
}

std::optional<std::string> BuildSettings::NameAt(int buildIndex) {
    const auto& paths = ScenePaths();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(paths.size())) return std::nullopt;
    return NameOfPath(paths[buildIndex]);
}

std::optional<std::string> BuildSettings::FileOf(std::string_view sceneName) {
    int i = IndexOf(sceneName);
    if (i < 0) return std::nullopt;
    return ScenePaths()[i] + ".json";
}

}  // namespace engine
