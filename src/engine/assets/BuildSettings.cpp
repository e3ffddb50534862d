/*
 * Keeps the ordered scene list in one process-wide state and answers lookups by name or index from
 * it. Queries go through ScenePaths, which reads the file on first use and again after Invalidate.
 * Entries are checked and normalized while they are decoded, so the lookups work on clean relative
 * paths without extension.
 */
#include "engine/assets/BuildSettings.h"

#include <filesystem>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

struct State {
    // Kept apart from the list because an empty list is also a valid result of loading.
    bool loaded = false;
    std::vector<std::string> paths;
};

State& GetState() {
    static State state;
    return state;
}

// A scene of the list: a path inside the content folder, without extension.
struct ScenePath {
    std::string path;
};

struct BuildSettingsFile {
    TolerantList<ScenePath> scenes;
};

// Listed paths carry no extension, and scene names may hold points ("Level1.1Scene"): the name is
// the whole last part of the path.
std::string NameOfPath(const std::string& path) {
    // Taking the stem instead would cut "Levels/Level1.1Scene" down to "Level1".
    return std::filesystem::path(path).filename().string();
}

}  // namespace
}  // namespace engine

template <>
struct engine::Codec<engine::ScenePath> {
    static nlohmann::json Encode(const ScenePath& scene) { return scene.path; }
    static void Decode(const nlohmann::json& json, ScenePath& scene) {
        // The type test must come first, as get_ref throws on a value that is not a text.
        if (!json.is_string() || json.get_ref<const std::string&>().empty())
            throw DecodeError("expected a scene path, found " + detail::JsonExcerpt(json));
        auto path = Content::NormalizePath(json.get_ref<const std::string&>());
        if (!path)
            throw DecodeError("'" + TextExcerpt(json.get_ref<const std::string&>()) +
                              "' is not a path inside the content folder");
        scene.path = std::move(*path);
    }
};

GRAVIK_REFLECT(engine::BuildSettingsFile, "BuildSettings") {
    type.Field("scenes", &engine::BuildSettingsFile::scenes).Required();
}

namespace engine {

void BuildSettings::Reload() {
    State& s = GetState();
    // Set before reading, so that a missing or broken file is reported once and not again on every
    // query.
    s.loaded = true;
    s.paths.clear();
    const auto file = Content::Root() / "BuildSettings.json";
    BuildSettingsFile settings;
    FieldReport report(Content::Describe(file));
    // The result is not needed: faults go to the report, and the scenes that were decoded are used
    // either way.
    AssetFiles::ReadRecordFile(file, settings, report);
    for (ScenePath& scene : settings.scenes) s.paths.push_back(std::move(scene.path));
}

void BuildSettings::Invalidate() {
    GetState().loaded = false;
    GetState().paths.clear();
}

// The reference is to the shared list, so its elements must not be held across Reload or
// Invalidate.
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
    // The first match wins: with "A/Intro" and "B/Intro" listed, "Intro" gives 0, and the second
    // is reachable only by its index.
    for (size_t i = 0; i < paths.size(); ++i)
        if (NameOfPath(paths[i]) == sceneName) return static_cast<int>(i);
    return -1;
}

std::optional<std::string> BuildSettings::NameAt(int buildIndex) {
    const auto& paths = ScenePaths();
    // The negative test guards the index and also lets callers pass on the -1 of IndexOf.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(paths.size())) return std::nullopt;
    return NameOfPath(paths[buildIndex]);
}

std::optional<std::string> BuildSettings::FileOf(std::string_view sceneName) {
    int i = IndexOf(sceneName);
    if (i < 0) return std::nullopt;
    // The extension is appended as text, because replacing it would damage names that contain
    // points.
    return ScenePaths()[i] + ".json";
}

}  // namespace engine
