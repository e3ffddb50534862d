#pragma once
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class TilemapLightCollider2D;
}

namespace Gravik {

class TilemapData;

// Fills the level's tile maps from its level tile data when the level starts: every map under
// the root "Tilemap" is cleared and given the tiles of its export layer.
class LoadLevelTilemapData : public engine::Behaviour {
public:
    bool UseCustomTilemapData = false;
    engine::Handle<engine::TextAsset> CustomTilemapData;

    // Level scenes live below this folder of the content (its sub-folders name the data's).
    static constexpr std::string_view levelSceneAssetPath = "Scenes/";
    static constexpr std::string_view tilemapDataPath = "Data/TilemapData/";
    static constexpr std::string_view defaultTilemapDataName = "DefaultTilemapData";
    static std::string defaultTilemapDataPath() { return "Data/TilemapData/DefaultTilemapData"; }

    static LoadLevelTilemapData* Instance();
    static bool IsEnabled();
    static bool IsLoading() { return isLoading_; }

    static void LoadTilemap();
    static void LoadTilemapFromResources();
    static void LoadTilemapFromData(TilemapData& data);
    static void ClearTilemap();
    // Authoring only: in play the light collider reads the tiles when the loader enables it.
    static void ForceInitializeTilemapCollider() {}

    // The resource path of a level scene's tile data: "Data/TilemapData/" + the sub-folder below
    // the level-scene folder + the level name without "Scene" + "TilemapData"; the default path
    // (with a warning) for a scene outside that folder.
    static std::string GetTilemapDataPath(std::string_view scenePath, std::string_view sceneName);
    // The name of the loaded level scene (LevelUtility::GetActiveLevelScene), else empty.
    static std::string GetActiveLevelSceneName();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LoadOwnData();
    static bool LoadBytes(const engine::TextAsset& asset, const std::string& source);
    static inline bool isLoading_ = false;
    static inline engine::Handle<LoadLevelTilemapData> instance_;
    // Kept disabled from creation until the tiles are in, so it never reads the scene's stale ones.
    engine::Handle<engine::TilemapLightCollider2D> lightTilemapCollider_;
};

}  // namespace Gravik
