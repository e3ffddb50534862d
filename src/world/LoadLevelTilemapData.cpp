/*
 * Fills a level's tile maps from stored data when the scene starts. Awake registers the loader and
 * switches the light collider off; Start picks the custom asset or the path derived from the
 * scene, decodes it, sets the tiles map by map and switches the collider back on. Level data that
 * is missing or unreadable gives way to the default data, while a custom asset has no such
 * fallback. No tiles are set while the registered loader is disabled.
 */
#include "world/LoadLevelTilemapData.h"

#include <algorithm>
#include <vector>

#include "core/collections/EnumUtility.h"
#include "engine/assets/BuildSettings.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/light/LightCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tilemap/Tilemap.h"
#include "services/screens/LevelUtility.h"
#include "world/TilemapData.h"
#include "world/TilemapUtility.h"

using engine::Log;
using namespace Gravik;

namespace Gravik {

namespace {

// The level name without "Scene": Level2.3Scene_Crossing gives Level2.3.
std::string LevelDataName(std::string_view sceneName) {
    std::string name = LevelUtility::GetLevelName(sceneName).value_or(std::string(sceneName));
    // Each pass searches from the start again, so every occurrence goes, including one formed when
    // the text around an erased one closes up.
    for (size_t at; (at = name.find("Scene")) != std::string::npos;) name.erase(at, 5);
    return name;
}

std::string ScenePathOf(std::string_view sceneName) {
    for (const std::string& path : engine::BuildSettings::ScenePaths()) {
        const size_t slash = path.find_last_of('/');
        // The last path segment must equal the whole scene name, and the first match wins. With no
        // match the bare name goes back, which normally fails the prefix test in
        // GetTilemapDataPath and so leads to the default data.
        if (std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1) == sceneName)
            return path;
    }
    return std::string(sceneName);
}

}  // namespace

LoadLevelTilemapData* LoadLevelTilemapData::Instance() {
    // With no loader registered yet the active scene is searched, but only its root objects; a
    // loader deeper down is known once it has woken.
    if (instance_) return instance_.get();
    if (!engine::World::Current()) return nullptr;
    for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects())
        if (auto* loader = root->GetComponent<LoadLevelTilemapData>()) {
            instance_ = loader;
            return loader;
        }
    return nullptr;
}

bool LoadLevelTilemapData::IsEnabled() {
    LoadLevelTilemapData* loader = Instance();
    return loader && loader->enabled();
}

std::string LoadLevelTilemapData::GetActiveLevelSceneName() {
    if (!engine::World::Current()) return {};
    engine::Scene* scene = LevelUtility::GetActiveLevelScene();
    return scene ? scene->name() : std::string();
}

std::string LoadLevelTilemapData::GetTilemapDataPath(std::string_view scenePath, std::string_view sceneName) {
    if (!scenePath.starts_with(levelSceneAssetPath)) {
        Log::Warning(
            engine::Format("Creating default tilemap since level scene not located in \"{0}\". "
                           "Scene path: \"{1}\"",
                           levelSceneAssetPath, scenePath));
        return defaultTilemapDataPath();
    }
    // The folder below the level root is kept: a rest of Act2/Level2.3Scene_Crossing gives the
    // folder Act2/, and so Act2/Level2.3TilemapData after tilemapDataPath.
    const std::string_view rest = scenePath.substr(levelSceneAssetPath.size());
    const size_t slash = rest.find_last_of('/');
    const std::string folder =
        slash == std::string_view::npos ? "" : std::string(rest.substr(0, slash)) + "/";
    return std::string(tilemapDataPath) + folder + LevelDataName(sceneName) + "TilemapData";
}

void LoadLevelTilemapData::Awake() {
    if (!instance_) instance_ = this;
    lightTilemapCollider_ = sceneObject().GetComponentInChildren<engine::TilemapLightCollider2D>(true);
    // Kept off until Start has set the tiles, so the collider does not work from maps that are
    // about to be cleared.
    if (lightTilemapCollider_) lightTilemapCollider_->SetEnabled(false);
}

void LoadLevelTilemapData::Start() {
    if (!enabled()) return;
    LoadOwnData();
    if (lightTilemapCollider_) lightTilemapCollider_->SetEnabled(true);
}

void LoadLevelTilemapData::OnDestroy() {
    if (instance_.get() == this) instance_.Reset();
}

void LoadLevelTilemapData::LoadTilemap() {
    if (LoadLevelTilemapData* loader = Instance()) loader->LoadOwnData();
}

void LoadLevelTilemapData::LoadOwnData() {
    if (!UseCustomTilemapData) {
        LoadTilemapFromResources();
        return;
    }
    if (!CustomTilemapData) {
        Log::Warning("Cannot load tilemap data from null reference.", this);
        return;
    }
    // The result is not used: if nothing in the custom asset can be read, the maps keep their
    // tiles.
    LoadBytes(*CustomTilemapData, CustomTilemapData->name());
}

void LoadLevelTilemapData::LoadTilemapFromResources() {
    if (!IsEnabled()) return;
    const std::string scene = GetActiveLevelSceneName();
    if (scene.empty()) return;
    std::string path = GetTilemapDataPath(ScenePathOf(scene), scene);
    // TryLoad, since a level without its own data is an expected case, reported below as a
    // warning.
    engine::TextAsset* asset = engine::Resources::TryLoad<engine::TextAsset>(path);
    if (!asset) {
        Log::Warning("Creating default tilemap since tilemap data not found: " + path);
        path = defaultTilemapDataPath();
        asset = engine::Resources::Load<engine::TextAsset>(path);
        if (!asset) return;  // Resources said the default is missing too; the maps stay as they are.
    }
    // The path test keeps the default data from being tried twice when it is itself what failed.
    if (!LoadBytes(*asset, path) && path != defaultTilemapDataPath()) {
        // Nothing of the level's data could be read: a level with its default tiles is playable,
        // an empty one is not.
        if (engine::TextAsset* fallback =
                engine::Resources::Load<engine::TextAsset>(defaultTilemapDataPath()))
            LoadBytes(*fallback, defaultTilemapDataPath());
    }
}

bool LoadLevelTilemapData::LoadBytes(const engine::TextAsset& asset, const std::string& source) {
    std::vector<std::string> problems;
    TilemapData data = TilemapData::FromBytes(asset.bytes(), &problems);
    for (const std::string& problem : problems)
        Log::Error("WORLD: level tile data " + source + ": " + problem);
    // Damaged data that left no layer with both its cells and its tiles has nothing to show.
    const bool anyLayer = std::any_of(data.Positions.begin(), data.Positions.end(),
                                      [&](const auto& entry) { return data.Tiles.contains(entry.first); });
    // Data that is empty without any problem is accepted and leaves the maps cleared. Only damage
    // with no usable layer returns false, and it does so before a map is touched, so the caller
    // can still load something else.
    if (!anyLayer && !problems.empty()) return false;
    LoadTilemapFromData(data);
    return true;
}

void LoadLevelTilemapData::LoadTilemapFromData(TilemapData& data) {
    if (!IsEnabled()) return;
    isLoading_ = true;
    std::vector<engine::TileAsset*> tiles;
    for (engine::Tilemap* map : TilemapUtility::GetAllTilemapsBySortOrderAsc()) {
        // Clearing comes before the layer checks, so a map with no export layer or no data in this
        // set ends up empty.
        map->ClearAllTiles();
        const std::optional<TileExportLayer> layer = TilemapUtility::GetTileExportLayer(*map);
        if (!layer) continue;
        auto cells = data.Positions.find(*layer);
        auto assets = data.Tiles.find(*layer);
        if (cells == data.Positions.end() || assets == data.Tiles.end()) continue;
        // Cells and tiles belong together by index. With 120 cells and 118 tiles the error is
        // logged and the first 118 pairs are set.
        const size_t cellCount = cells->second.size();
        const size_t tileCount = assets->second.size();
        if (cellCount != tileCount) {
            const std::string l =
                EnumUtility::GetName(*layer).value_or(std::to_string(static_cast<int>(*layer)));
            Log::Error(engine::Format(
                           "data.Positions[{0}].Count ({1}) != data.Tiles[{2}].Count ({3}) for level {4}! "
                           "This should not happen!",
                           l, cellCount, l, tileCount, GetActiveLevelSceneName()),
                       Instance());
        }
        // Only whole pairs are set: padding the cells would put the extra tiles at (0, 0, 0).
        const size_t n = std::min(cellCount, tileCount);
        tiles.clear();
        tiles.reserve(n);
        for (size_t i = 0; i < n; ++i) tiles.push_back(assets->second[i].get());
        // The map was just cleared, so the bulk set redraws every cell it holds: a second pass
        // over all of them would only repeat that.
        map->SetTiles(std::span(cells->second.data(), n), tiles);
    }
    // Runs once after the last map, when all of them hold their new tiles, and still counts as
    // loading.
    ForceInitializeTilemapCollider();
    isLoading_ = false;
}

void LoadLevelTilemapData::ClearTilemap() {
    for (engine::Tilemap* map : TilemapUtility::GetAllTilemapsBySortOrderAsc()) map->ClearAllTiles();
}

}  // namespace Gravik

GRAVIK_REFLECT(LoadLevelTilemapData, "LoadLevelTilemapData") {
    type.Base<engine::Behaviour>()
        .Field("UseCustomTilemapData", &LoadLevelTilemapData::UseCustomTilemapData)
        .Field("CustomTilemapData", &LoadLevelTilemapData::CustomTilemapData);
}
