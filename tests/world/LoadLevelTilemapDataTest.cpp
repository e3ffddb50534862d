/*
 * Writes small level data files into a content folder, loads a scene whose tile-map root carries
 * the loader, and checks the resulting cells and log lines. The fixture also provides a default
 * level with a single floor tile at (9, 9), which tells a fallback apart from the level's own
 * data. Most tests write data with WriteData, call LoadLevel and read the maps through Map; those
 * that replace a file between loads unload the cached assets first. Broken and mismatched data are
 * derived from the same LevelData.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFolder.h"
#include "EngineTest.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/io/Serializer.h"
#include "engine/light/LightCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tilemap/Tilemap.h"
#include "world/LoadLevelTilemapData.h"
#include "world/PlainTiles.h"
#include "world/TilemapData.h"
#include "world/TilemapUtility.h"

using namespace engine;
using namespace Gravik;

namespace {

// Level data refers to tiles by these identifiers, so the tile files written in SetUp have to
// carry them for the data to find its tiles again.
constexpr const char* kFloorGuid = "00000000000000000000000000000f10";
constexpr const char* kWallGuid = "00000000000000000000000000000a11";

// A level scene with a ground and a wall map (with its light collider) under "Tilemap", which
// carries the loader.
constexpr const char* kLevelScene = R"({"objects": [
  {"id": 1, "name": "Tilemap", "components": [{"type": "Grid"}, {"type": "LoadLevelTilemapData"}], "children": [
    {"id": 2, "name": "GroundAndPits", "components": [{"type": "Tilemap"}]},
    {"id": 3, "name": "WallsAndProps", "components": [{"type": "Tilemap"}, {"type": "TilemapLightCollider2D"}]}]}]})";

class LoadLevelTilemapDataTest : public EngineTest {
protected:
    // The order matters: the tile files are written before they are loaded, and the tiles are
    // loaded before the default level is built from their pointers.
    void SetUp() override {
        EngineTest::SetUp();
        TilemapUtility::ClearCache();
        // Lists the level under Scenes/, the folder that GetTilemapDataPath expects at the start
        // of a scene path.
        content.Write("BuildSettings.json",
                      R"({"scenes": ["Scenes/MainMenuScene", "Scenes/Level1.1Scene"]})");
        content.Write("Resources/Tiles/Floor.json",
                      std::string(R"({"$type": "SimpleTile", "$guid": ")") + kFloorGuid + R"("})");
        // The Grid collider is what makes a wall cell count as blocking for the light collider.
        content.Write("Resources/Tiles/Wall.json", std::string(R"({"$type": "SimpleTile", "$guid": ")") +
                                                       kWallGuid + R"(", "ColliderType": "Grid"})");
        floor = Resources::Load<SimpleTile>("Tiles/Floor");
        wall = Resources::Load<SimpleTile>("Tiles/Wall");
        // The default level: one floor cell at (9, 9).
        TilemapData fallback;
        fallback.Tiles[TileExportLayer::GroundAndPits] = {floor};
        fallback.Positions[TileExportLayer::GroundAndPits] = {{9, 9, 0}};
        WriteData("DefaultTilemapData", fallback.GetBytes());
    }
    // The tile-map cache and the loaded assets are shared by the whole process, so both are
    // dropped here to keep the next test from seeing this one's maps and tiles.
    void TearDown() override {
        TilemapUtility::ClearCache();
        Resources::UnloadAll();
        EngineTest::TearDown();
    }
    // Building the string from iterators keeps zero bytes in the data. Load paths leave out the
    // Resources/ folder and the .bytes ending, so this file is loaded as Data/TilemapData/ plus
    // the name.
    void WriteData(const std::string& name, const std::vector<uint8_t>& bytes) {
        content.Write("Resources/Data/TilemapData/" + name + ".bytes",
                      std::string(bytes.begin(), bytes.end()));
    }
    // Entry i of a layer's tiles belongs to entry i of its positions: floors at (0, 0), (1, 0) and
    // (2, 0), and a wall at (0, 1).
    TilemapData LevelData() {
        TilemapData data;
        data.Tiles[TileExportLayer::GroundAndPits] = {floor, floor, floor};
        data.Positions[TileExportLayer::GroundAndPits] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
        data.Tiles[TileExportLayer::WallsAndProps] = {wall};
        data.Positions[TileExportLayer::WallsAndProps] = {{0, 1, 0}};
        return data;
    }
    // The lookup result is dereferenced unchecked, so a scene with that layer's map has to be
    // loaded first.
    Tilemap& Map(TileExportLayer layer) { return *TilemapUtility::GetTilemapsByExportLayer(layer); }
    // The previous level (if any) goes first, as a scene change would take it.
    void LoadLevel() {
        if (Scene* old = SceneManager::GetSceneByName("Level1.1Scene"))
            for (SceneObject* r : old->GetRootObjects()) Object::DestroyImmediate(r);
        // The cache may still hold maps of the objects just destroyed, so it is cleared before the
        // new scene is looked up.
        TilemapUtility::ClearCache();
        SceneManager::SetActiveScene(LoadSceneJson(kLevelScene, "Level1.1Scene"));
        // The loader does its work when this step starts it, so the level data has to be written
        // before LoadLevel is called.
        Step();
    }

    ContentFolder content;
    SimpleTile* floor = nullptr;
    SimpleTile* wall = nullptr;
};

TEST(LoadLevelTilemapDataPaths, FollowTheSceneFolderAndLevelName) {
    struct Case {
        const char* path;
        const char* name;
        const char* data;
    };
    const std::vector<Case> cases = {
        {"Scenes/Level1.1Scene", "Level1.1Scene", "Data/TilemapData/Level1.1TilemapData"},
        {"Scenes/Chapter3/Extra/Level3.2Scene_Mines_Old", "Level3.2Scene_Mines_Old",
         "Data/TilemapData/Chapter3/Extra/Level3.2TilemapData"},
        {"Scenes/Chapter2/Level2.3Scene_Crossing", "Level2.3Scene_Crossing",
         "Data/TilemapData/Chapter2/Level2.3TilemapData"},
    };
    // The leading Scenes/ is dropped, folders below it are kept, and the name from "Scene" onward
    // gives way to "TilemapData": Level3.2Scene_Mines_Old in Chapter3/Extra becomes
    // Chapter3/Extra/Level3.2TilemapData.
    for (const Case& c : cases) EXPECT_EQ(LoadLevelTilemapData::GetTilemapDataPath(c.path, c.name), c.data);
    LogCapture log;
    // A path outside Scenes/ cannot be mapped, so it yields the default level's data and a warning
    // that quotes the path.
    EXPECT_EQ(LoadLevelTilemapData::GetTilemapDataPath("Elsewhere/Level1.1Scene", "Level1.1Scene"),
              "Data/TilemapData/DefaultTilemapData");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Scene path: \"Elsewhere/Level1.1Scene\""));
}

TEST_F(LoadLevelTilemapDataTest, ALevelStartsWithItsOwnTiles) {
    WriteData("Level1.1TilemapData", LevelData().GetBytes());
    LogCapture log;
    LoadLevel();
    EXPECT_EQ(Map(TileExportLayer::GroundAndPits).cellCount(), 3);
    EXPECT_EQ(Map(TileExportLayer::WallsAndProps).GetTile({0, 1, 0}), wall);
    // Adding both counts checks in one line that neither an error nor a warning was logged.
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0u);
    EXPECT_FALSE(LoadLevelTilemapData::IsLoading());
    // The light collider waited for the tiles and read them once enabled.
    auto* light = Map(TileExportLayer::WallsAndProps).GetComponent<TilemapLightCollider2D>();
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(light->blockingCellCount(), 1);
}

TEST_F(LoadLevelTilemapDataTest, ADisabledLoaderNeverLoadsAndKeepsTheLightColliderOff) {
    WriteData("Level1.1TilemapData", LevelData().GetBytes());
    std::string scene = kLevelScene;
    // 32 is the length of the component text being replaced, braces included; it has to change if
    // that text does.
    scene.replace(scene.find(R"({"type": "LoadLevelTilemapData"})"), 32,
                  R"({"type": "LoadLevelTilemapData", "enabled": false})");
    // Repeats the end of LoadLevel by hand, because that method loads the unmodified kLevelScene.
    TilemapUtility::ClearCache();
    SceneManager::SetActiveScene(LoadSceneJson(scene, "Level1.1Scene"));
    Step();
    // Zero cells rather than one: a disabled loader does not bring in the default level either.
    EXPECT_EQ(Map(TileExportLayer::GroundAndPits).cellCount(), 0);
    EXPECT_FALSE(Map(TileExportLayer::WallsAndProps).GetComponent<TilemapLightCollider2D>()->enabled());
}

TEST_F(LoadLevelTilemapDataTest, MissingOrUnreadableDataFallsBackToTheDefaultLevel) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // empty: no asset at all
        LogType type;
        const char* line;
    };
    // Built before the loop, whose UnloadAll drops the loaded tiles that LevelData points to.
    const std::vector<uint8_t> whole = LevelData().GetBytes();
    // The missing case has to come first, as it writes nothing and relies on no level file being
    // there yet; the later cases leave theirs in the folder.
    const std::vector<Case> cases = {
        {"missing",
         {},
         LogType::Warning,
         "Creating default tilemap since tilemap data not found: Data/TilemapData/Level1.1TilemapData"},
        {"cut in the palette", std::vector<uint8_t>(whole.begin(), whole.begin() + 9), LogType::Error,
         "level tile data Data/TilemapData/Level1.1TilemapData: the data breaks off at byte 9 of"},
        {"random bytes", std::vector<uint8_t>(64, 0xC1), LogType::Error,
         "level tile data Data/TilemapData/Level1.1TilemapData: cannot be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes.empty()) WriteData("Level1.1TilemapData", c.bytes);
        // Without this the loader could be handed the asset cached from the previous case instead
        // of the bytes just written.
        Resources::UnloadAll();
        LogCapture log;
        LoadLevel();
        EXPECT_TRUE(log.Contains(c.type, c.line));
        // Exactly one cell, at (9, 9), means the default level was loaded and nothing of the
        // broken data was mixed in.
        EXPECT_EQ(Map(TileExportLayer::GroundAndPits).cellCount(), 1);
        EXPECT_TRUE(Map(TileExportLayer::GroundAndPits).HasTile({9, 9, 0}));
    }
}

// Names tile assets by their identifiers, as the level data's writer does.
class GuidNames : public IStringReferenceResolver {
public:
    // Accepts only assets that have an identifier; for other objects it returns false and leaves
    // id unset.
    bool CanReference(const Object* value, std::string& id) override {
        const auto* asset = dynamic_cast<const Asset*>(value);
        if (!asset || !asset->AssetGuid()) return false;
        id = *asset->AssetGuid();
        return true;
    }
    // This resolver serves writing only, so looking up an identifier fails and yields null.
    bool TryResolveReference(const std::string&, Object*& value) override {
        value = nullptr;
        return false;
    }
};

// A level file cut short loads the layers written whole before the cut and says where it broke
// off; a cut that leaves no whole layer falls back to the default level.
TEST_F(LoadLevelTilemapDataTest, ACutLevelFileLoadsTheLayersBeforeTheCut) {
    TilemapData level = LevelData();
    const std::vector<uint8_t> whole = level.GetBytes();
    // Where the stored parts end: the same record written without the later parts is exactly as
    // long as the bytes up to there.
    auto endWithIndicesUpTo = [&](int lastLayer) {
        // LevelData fills only Tiles and Positions; the serialized record copied here comes from
        // the GetBytes call above. Indices of layers up to lastLayer stay: -1 removes them all, 0
        // keeps the ground's alone.
        TilemapSerializeData part = level.serializeData;
        std::erase_if(part.TileIndices, [&](const auto& entry) { return entry.first > lastLayer; });
        GuidNames names;
        // Only the length matters. It equals an offset into the whole file because the fields are
        // written in order with the indices last, and because the tiles are named just as the
        // level's writer names them.
        return Serializer::SerializeInFieldOrder(part, DataFormat::Binary, &names).size();
    };
    // Without any indices the record still ends in the key "TileIndices" and an empty list (13
    // bytes): the cells end before them.
    const size_t cellsEnd = endWithIndicesUpTo(-1) - 13;
    const size_t groundEnd = endWithIndicesUpTo(0);
    // Makes sure something follows the ground indices; otherwise a cut at groundEnd would remove
    // nothing.
    ASSERT_LT(groundEnd, whole.size());

    struct Case {
        const char* where;
        size_t length;
        int groundCells, wallCells;  // -1: the default level instead
        const char* field;           // the part named as broken off
    };
    // The offsets probe both sides of a boundary. One byte short of groundEnd the ground layer is
    // incomplete and the default level loads, while a cut exactly at groundEnd keeps all three
    // ground cells and names the wall indices as the place of the break.
    const std::vector<Case> cases = {
        {"in the cells", cellsEnd - 3, -1, -1, "in Positions[1]"},
        {"in the ground indices", groundEnd - 1, -1, -1, "in TileIndices[0]"},
        {"right after the ground indices", groundEnd, 3, 0, "in TileIndices[1]"},
        {"in the wall indices", whole.size() - 1, 3, 0, "in TileIndices[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        WriteData("Level1.1TilemapData", std::vector<uint8_t>(whole.begin(), whole.begin() + c.length));
        Resources::UnloadAll();
        LogCapture log;
        LoadLevel();
        // The reported byte equals the length of the shortened file, since reading runs out right
        // at its end.
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "level tile data Data/TilemapData/Level1.1TilemapData: "
                                 "the data breaks off at byte " +
                                     std::to_string(c.length)));
        EXPECT_TRUE(log.Contains(LogType::Error, c.field));
        // The -1 rows expect the default level, so the checks on kept layers below do not apply to
        // them.
        if (c.groundCells < 0) {
            EXPECT_TRUE(Map(TileExportLayer::GroundAndPits).HasTile({9, 9, 0}));
            EXPECT_EQ(Map(TileExportLayer::GroundAndPits).cellCount(), 1);
            continue;
        }
        EXPECT_TRUE(log.Contains(LogType::Error, "TileIndices[2]: lost to the cut"));
        EXPECT_EQ(Map(TileExportLayer::GroundAndPits).cellCount(), c.groundCells);
        // The layer that was cut stays empty rather than being painted in part.
        EXPECT_EQ(Map(TileExportLayer::WallsAndProps).cellCount(), c.wallCells);
        // The default level is not laid over the layers that were saved.
        EXPECT_FALSE(Map(TileExportLayer::GroundAndPits).HasTile({9, 9, 0}));
    }
}

TEST_F(LoadLevelTilemapDataTest, CountMismatchSetsOnlyWholePairs) {
    TilemapData data = LevelData();
    data.Positions[TileExportLayer::GroundAndPits] = {{3, 3, 0}, {4, 3, 0}};             // 2 cells, 3 tiles
    data.Positions[TileExportLayer::WallsAndProps] = {{5, 5, 0}, {6, 5, 0}, {7, 5, 0}};  // 3 cells, 1 tile
    WriteData("Level1.1TilemapData", data.GetBytes());
    LogCapture log;
    LoadLevel();
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "data.Positions[GroundAndPits].Count (2) != data.Tiles[GroundAndPits].Count (3) for "
                     "level Level1.1Scene! This should not happen!"));
    EXPECT_TRUE(log.Contains(
        LogType::Error, "data.Positions[WallsAndProps].Count (3) != data.Tiles[WallsAndProps].Count (1)"));
    // Each layer gets as many cells as its shorter list has entries, paired from the front: min(2,
    // 3) = 2 for the ground and min(3, 1) = 1 for the walls, where the only tile lands on (5, 5).
    EXPECT_EQ(Map(TileExportLayer::GroundAndPits).cellCount(), 2);
    EXPECT_FALSE(Map(TileExportLayer::GroundAndPits).HasTile({0, 0, 0}));  // no stray tile at the origin
    EXPECT_EQ(Map(TileExportLayer::WallsAndProps).cellCount(), 1);
    EXPECT_TRUE(Map(TileExportLayer::WallsAndProps).HasTile({5, 5, 0}));
}

TEST_F(LoadLevelTilemapDataTest, ALayerWithoutTilesInTheDataIsLeftCleared) {
    TilemapData data = LevelData();
    // The wall position stays in the data, so this shows that positions without tiles paint
    // nothing.
    data.Tiles.erase(TileExportLayer::WallsAndProps);
    WriteData("Level1.1TilemapData", data.GetBytes());
    LoadLevel();
    EXPECT_EQ(Map(TileExportLayer::WallsAndProps).cellCount(), 0);
    EXPECT_EQ(Map(TileExportLayer::GroundAndPits).cellCount(), 3);
}

// Notes whether the loader reported loading while it drew a cell.
class LoadingProbeTile : public SimpleTile {
public:
    void GetTileData(const Vector3Int& p, const TilemapView& view, TileData& data) override {
        // Once true the flag stays true, so a redraw after loading has ended cannot hide that a
        // cell was drawn during it.
        sawLoading = sawLoading || LoadLevelTilemapData::IsLoading();
        SimpleTile::GetTileData(p, view, data);
    }
    bool sawLoading = false;
};

TEST_F(LoadLevelTilemapDataTest, LoadingIsRaisedOnlyWhileTilesAreSet) {
    // No data was written for the level, so this brings up the default one; what the test needs
    // from it are the maps and a running loader.
    LoadLevel();
    auto* probe = new LoadingProbeTile();
    TilemapData data;
    data.Tiles[TileExportLayer::GroundAndPits] = {probe};
    data.Positions[TileExportLayer::GroundAndPits] = {{0, 0, 0}};
    EXPECT_FALSE(LoadLevelTilemapData::IsLoading());
    LoadLevelTilemapData::LoadTilemapFromData(data);
    // The probe is the only tile in the data, so a true flag means it was drawn between the
    // raising and the lowering of IsLoading.
    EXPECT_TRUE(probe->sawLoading);
    EXPECT_FALSE(LoadLevelTilemapData::IsLoading());
    // The map still refers to the probe, so it is cleared before the probe is destroyed.
    LoadLevelTilemapData::ClearTilemap();
    Object::DestroyImmediate(probe);
}

TEST_F(LoadLevelTilemapDataTest, CustomDataWithoutAnAssetAndADisabledLoaderLoadNothing) {
    WriteData("Level1.1TilemapData", LevelData().GetBytes());
    LoadLevel();
    LoadLevelTilemapData* loader = LoadLevelTilemapData::Instance();
    ASSERT_NE(loader, nullptr);
    // Custom data is switched on without assigning an asset, so the loader has a null reference to
    // load from.
    loader->UseCustomTilemapData = true;
    LogCapture log;
    LoadLevelTilemapData::LoadTilemap();
    EXPECT_TRUE(log.Contains(LogType::Warning, "Cannot load tilemap data from null reference."));
    // All three cells are still there, so the missing asset was noticed before the maps were
    // cleared.
    EXPECT_EQ(Map(TileExportLayer::GroundAndPits).cellCount(), 3);  // untouched

    loader->SetEnabled(false);
    TilemapData other;
    // The layer is present but empty. An enabled loader would leave the ground map with no cells,
    // so the three that remain show that the disabled one returned before clearing.
    other.Positions[TileExportLayer::GroundAndPits] = {};
    other.Tiles[TileExportLayer::GroundAndPits] = {};
    LoadLevelTilemapData::LoadTilemapFromData(other);
    EXPECT_EQ(Map(TileExportLayer::GroundAndPits).cellCount(), 3);
}

}  // namespace
