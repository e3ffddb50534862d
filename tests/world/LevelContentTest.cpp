/*
 * Loads the game's own tile data and first level scene and checks that they are complete. The
 * parameterised test runs once per data name listed at the end, decodes the bytes with
 * TilemapData::FromBytes and compares each layer's tiles with its positions, layer name and
 * sprites. The other test loads the scene and hides its roof to see the lights switch. Both
 * capture the log, so an error logged while loading fails them too.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "core/collections/EnumUtility.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/SceneManager.h"
#include "world/AdvancedTile.h"
#include "world/BaseTile.h"
#include "world/PlainTiles.h"
#include "world/Roof.h"
#include "world/TilemapData.h"

using namespace engine;
using namespace Gravik;

namespace {

class LevelContentTest : public EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallSpriteLoaders();
    }
};

// The sprites a tile can show; every one must have loaded.
std::vector<Handle<Sprite>> SpritesOf(BaseTile& tile) {
    // A tile of another kind yields an empty list, which the caller counts as a failure, so a new
    // kind of tile needs its own branch here.
    if (auto* simple = dynamic_cast<SimpleTile*>(&tile)) return {simple->Sprite};
    if (auto* random = dynamic_cast<RandomTile*>(&tile)) return random->Sprites;
    if (auto* advanced = dynamic_cast<AdvancedTile*>(&tile)) return advanced->Sprites();
    return {};
}

// Every level's tile data reads whole, and each tile stands on a map of its own layer.
TEST_P(LevelContentTest, TileDataReadsWholeWithEveryTileOnItsLayer) {
    const std::string path = std::string("Data/TilemapData/") + GetParam();
    LogCapture log;
    auto* asset = Resources::Load<TextAsset>(path);
    ASSERT_NE(asset, nullptr) << path;
    std::vector<std::string> problems;
    TilemapData data = TilemapData::FromBytes(asset->bytes(), &problems);
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_FALSE(data.Tiles.empty());
    for (const auto& [layer, tiles] : data.Tiles) {
        const std::string name = EnumUtility::GetName(layer).value_or("?");
        // Tiles and positions pair up by index; a layer with tiles but no positions compares
        // against an empty list and stops the test.
        ASSERT_EQ(tiles.size(), data.Positions[layer].size()) << name;
        for (const auto& tile : tiles) {
            auto* base = dynamic_cast<BaseTile*>(tile.get());
            ASSERT_NE(base, nullptr) << name;
            // Only the part before the first underscore counts, so several export layers can share
            // one tile layer. Without an underscore find returns npos and the whole name is
            // compared. The differing defaults, "?" and "", keep two unnamed layers from matching.
            EXPECT_EQ(EnumUtility::GetName(base->TileLayer).value_or(""), name.substr(0, name.find('_')))
                << base->name() << " in " << name;
            const auto sprites = SpritesOf(*base);
            EXPECT_FALSE(sprites.empty()) << base->name();
            for (const auto& sprite : sprites) EXPECT_TRUE(sprite) << base->name();
        }
    }
    EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Messages(LogType::Error).front();
}

// The first level's building has a hall light under its roof and lanterns on its front wall.
TEST_F(LevelContentTest, TheFirstLevelsRoofSwitchesItsBuildingsLights) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("Level1.1Scene"));
    Step(2);
    SceneObject* roofObject = SceneObject::Find("Roof");
    ASSERT_NE(roofObject, nullptr);
    Roof* roof = roofObject->GetComponent<Roof>();
    ASSERT_EQ(roof->InteriorLights().size(), 1u);
    ASSERT_EQ(roof->ExteriorLights().size(), 2u);
    EXPECT_FALSE(roof->InteriorLights()[0]->activeSelf());
    EXPECT_TRUE(roof->ExteriorLights()[0]->activeSelf());
    // The lights swap within this call: no step runs before the checks that follow.
    roof->HideRoofNow();
    EXPECT_TRUE(roof->InteriorLights()[0]->activeSelf());
    EXPECT_FALSE(roof->ExteriorLights()[1]->activeSelf());
    EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Messages(LogType::Error).front();
}

// The names are relative to Data/TilemapData/. Another level's data is checked only once its name
// is added here.
INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest,
                         ::testing::Values("DefaultTilemapData", "Level1.1TilemapData",
                                           "Level1.2TilemapData"));

}  // namespace
