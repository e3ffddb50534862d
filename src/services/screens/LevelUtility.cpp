/*
 * Answers which levels the build holds and which one is loaded, working from scene names.
 * GetRegistry turns the build's scene list into (chapter, level) entries kept in a function-local
 * static, and Find searches them for the lookups by number. The name parsers take plain strings
 * and need no registry. Questions about the running game read either the engine's active scene or
 * the first loaded level scene, and the two can differ while several scenes are loaded.
 */
#include "services/screens/LevelUtility.h"

#include <regex>
#include <utility>

#include "engine/assets/BuildSettings.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace engine;

namespace Gravik {

namespace {

struct Registry {
    // What the entries were built from, so that a new content root or edition rebuilds them.
    std::vector<std::string> builtFrom;
    GravikApplicationSettings::Game edition = GravikApplicationSettings::Game::Gravik;
    bool built = false;
    std::vector<std::pair<Vector2Int, std::string>> entries;  // registration order
};

// Returns the cached entries while edition and scene names equal those they were built from, and
// rebuilds them otherwise. The name list is fetched and compared on each call, so a change is
// noticed without any explicit reset.
Registry& GetRegistry() {
    static Registry registry;
    // The edition first: reading the settings asset may touch the content caches.
    const auto edition = GravikApplicationSettings::Instance().GameMode;
    const std::vector<std::string> names = BuildSettings::SceneNames();
    if (registry.built && registry.edition == edition && registry.builtFrom == names) return registry;

    registry = Registry{names, edition, true, {}};
    const bool classicTD = edition == GravikApplicationSettings::Game::GravikClassicTD;
    for (const auto& name : names) {
        if (!LevelUtility::IsLevelScene(name)) continue;
        int chapter = 0, level = 0;
        // The pattern may match anywhere in the name, while the numbers are read around the first
        // '.', so the two can disagree: "A.Level1.2Scene" passes the pattern, but its first '.'
        // stands between 'A' and 'L'.
        if (!LevelUtility::GetLevelAsInt(name, chapter, level)) {
            Log::Warning(
                Format("Level scene '{0}' has no chapter and level around its first '.'; skipped.", name));
            continue;
        }
        // This edition registers nothing from chapter 4 on: "Level4.1Scene" is left out, and
        // lookups for (4, 1) then answer as for a level that does not exist.
        if (classicTD && chapter >= 4) continue;
        const Vector2Int key{chapter, level};
        bool known = false;
        // The first scene of a key wins. With "Level1.2Scene_A" before "Level1.2Scene_B", both
        // have the key (1, 2) and lookups return the former.
        for (const auto& entry : registry.entries) known = known || entry.first == key;
        if (!known) registry.entries.emplace_back(key, name);
    }
    return registry;
}

// The pointer leads into the registry's entries and is valid only until the next rebuild, so
// callers copy the name at once and do not keep it.
const std::string* Find(int chapter, int level) {
    for (const auto& [key, name] : GetRegistry().entries)
        if (key.x == chapter && key.y == level) return &name;
    return nullptr;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

Scene* ActiveScene() {
    // Without a world there is no scene at all; a query then answers as with no level loaded.
    return World::Current() ? &SceneManager::GetActiveScene() : nullptr;
}

}  // namespace

bool LevelUtility::DoesLevelExists(int chapter, int level) {
    return Find(chapter, level) != nullptr;
}

std::vector<Vector2Int> LevelUtility::GetLevelScenes() {
    std::vector<Vector2Int> keys;
    for (const auto& entry : GetRegistry().entries) keys.push_back(entry.first);
    return keys;
}

std::optional<std::string> LevelUtility::GetLevelSceneName(int chapter, int level) {
    if (const std::string* name = Find(chapter, level)) return *name;
    Log::Error(Format("Error: Level not found for chapter {0}, level {1}", chapter, level));
    return std::nullopt;
}

std::optional<std::string> LevelUtility::GetLevelName(int chapter, int level) {
    auto sceneName = GetLevelSceneName(chapter, level);
    return sceneName ? GetLevelName(*sceneName) : std::nullopt;
}

std::optional<std::string> LevelUtility::GetLevelName(std::string_view sceneName) {
    if (sceneName.empty()) return std::nullopt;
    // Without a '_' find returns npos, and substr cuts that count to the length, so the whole name
    // comes back. "Level1.2Scene_Caves" gives "Level1.2Scene".
    return std::string(sceneName.substr(0, sceneName.find('_')));
}

std::optional<std::string> LevelUtility::GetLevelDescription(int chapter, int level) {
    auto sceneName = GetLevelSceneName(chapter, level);
    return sceneName ? GetLevelDescription(*sceneName) : std::nullopt;
}

std::optional<std::string> LevelUtility::GetLevelDescription(std::string_view sceneName) {
    if (sceneName.empty()) return std::nullopt;
    const size_t underscore = sceneName.find('_');
    if (underscore == std::string_view::npos) return std::string(sceneName);
    // A name that ends in its first '_' gives an empty string here, not none, since a substr
    // starting at the very end is valid.
    return std::string(sceneName.substr(underscore + 1));
}

bool LevelUtility::IsLevelScene(std::string_view sceneName) {
    // Not anchored, and "." is any character: "TestLevel1.2Scene" and "Level1x2Scene" both match.
    static const std::regex pattern("Level\\d.\\dScene");
    return std::regex_search(sceneName.begin(), sceneName.end(), pattern);
}

// Accepts null, which ActiveScene returns when there is no world.
bool LevelUtility::IsLevelScene(const Scene* scene) {
    return scene && scene->isLoaded() && IsLevelScene(scene->name());
}

bool LevelUtility::IsActiveSceneLevelScene() {
    return IsLevelScene(ActiveScene());
}

Scene* LevelUtility::GetActiveLevelScene() {
    if (!World::Current()) return nullptr;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene* scene = SceneManager::GetSceneAt(i);
        if (IsLevelScene(scene)) return scene;
    }
    return nullptr;
}

bool LevelUtility::GetLevelAsInt(std::string_view sceneName, int& chapter, int& level) {
    chapter = level = 0;
    const size_t dot = sceneName.find('.');
    // A '.' at either end of the name has no neighbour to read; ruling that out keeps both indexes
    // below in range.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= sceneName.size()) return false;
    if (!IsDigit(sceneName[dot - 1]) || !IsDigit(sceneName[dot + 1])) return false;
    // Just the one digit next to the '.' counts: "Level1.2Scene" gives 1 and 2, and
    // "Level12.3Scene" would give 2 and 3, though the level pattern rejects that name.
    chapter = sceneName[dot - 1] - '0';
    level = sceneName[dot + 1] - '0';
    return true;
}

bool LevelUtility::GetLevelAsInt(int& chapter, int& level) {
    const Scene* scene = GetActiveLevelScene();
    if (!scene) {
        chapter = level = 0;
        return false;
    }
    return GetLevelAsInt(scene->name(), chapter, level);
}

// The success flag is dropped, so (0, 0) stands for no level scene; a scene named "Level0.0Scene"
// would give the same result.
Vector2Int LevelUtility::GetLevelAsInt() {
    Vector2Int result;
    GetLevelAsInt(result.x, result.y);
    return result;
}

bool LevelUtility::IsLevelChapter(int chapter) {
    int activeChapter = 0, activeLevel = 0;
    // The result is tested first because a failed read leaves chapter 0, which would otherwise
    // match a question about chapter 0.
    return GetLevelAsInt(activeChapter, activeLevel) && activeChapter == chapter;
}

// Takes the active scene whether or not it is a level: for "MainMenuScene" the answer is
// "MainMenuScene".
std::optional<std::string> LevelUtility::GetActiveLevelName() {
    const Scene* scene = ActiveScene();
    return scene ? GetLevelName(scene->name()) : std::nullopt;
}

std::optional<std::string> LevelUtility::GetActiveLevelDescription() {
    const Scene* scene = ActiveScene();
    return scene ? GetLevelDescription(scene->name()) : std::nullopt;
}

}  // namespace Gravik
