#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "services/settings/GravikApplicationSettings.h"
#include "world/AdvancedTile.h"

using namespace engine;
using namespace Gravik;

namespace {

class AdvancedTileTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        map = AddMap("WallsAndProps");
    }
    // A sheet of `count` distinct sprites, named prefix + index.
    std::vector<Handle<Sprite>> Sheet(const std::string& prefix, int count) {
        std::vector<Handle<Sprite>> sheet;
        for (int i = 0; i < count; ++i) {
            auto* s = new Sprite();
            s->SetName(prefix + std::to_string(i));
            tiles.push_back(s);
            sheet.emplace_back(s);
        }
        return sheet;
    }
    std::string Shown(const Vector3Int& cell) {
        const TileData* data = map->GetCellData(cell);
        return data && data->sprite ? data->sprite->name() : "-";
    }
    Tilemap* map = nullptr;
};

TEST_F(AdvancedTileTest, TerrainCellsShowTheSpriteOfTheirReducedMask) {
    auto* wall = NewTile<AdvancedTile>("Wall");
    wall->Layout = TilesetLayout::Terrain;
    wall->Sprites() = Sheet("W", 49);
    Paint(*map,
          {"###",  //
           "###", "###"},
          '#', wall);
    map->SetTile({5, 5, 0}, wall);
    // The middle has all eight (255, index 16); the top-left corner right, down-right and down (28, index 8).
    EXPECT_EQ(Shown({1, -1, 0}), "W16");
    EXPECT_EQ(Shown({0, 0, 0}), "W8");
    EXPECT_EQ(Shown({5, 5, 0}), "W0");
    // Clearing a cell redraws its neighbours: the middle loses its top-left corner's neighbour.
    map->SetTile({0, 0, 0}, nullptr);
    EXPECT_EQ(Shown({1, -1, 0}), "W10");  // 255 without up-left: 127
}

TEST_F(AdvancedTileTest, WallSideSheetsFollowTheSignedIndex) {
    auto* wall = NewTile<AdvancedTile>("SideWall");
    wall->Layout = TilesetLayout::SideWall;
    wall->HasVariants = true;
    wall->VariantProvider = VariantProvider::WallSide;
    wall->getAllSprites() = {SpriteCollection{Sheet("A", 5)}, SpriteCollection{Sheet("B", 5)}};
    struct Case {
        std::vector<std::string> rows;  // 'o' is the cell under test at (1, 0)
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{"...", "...", ".o."}, "A0"}, {{"...", "...", "#o."}, "A4"}, {{"...", "...", ".o#"}, "A1"},
        {{"...", "...", "#o#"}, "A3"}, {{".#.", "...", ".o."}, "B0"}, {{".#.", "...", "#o#"}, "B3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0] + "/" + c.rows[2]);
        map->ClearAllTiles();
        Paint(*map, c.rows, '#', wall, 2);
        Paint(*map, c.rows, 'o', wall, 2);
        EXPECT_EQ(Shown({1, 0, 0}), c.shown);
    }
    // With only the normal sheet, a wall going on upwards has nothing to show.
    wall->getAllSprites().resize(1);
    map->ClearAllTiles();
    Paint(*map, {".#.", "...", ".o."}, '#', wall, 2);
    Paint(*map, {".#.", "...", ".o."}, 'o', wall, 2);
    EXPECT_EQ(Shown({1, 0, 0}), "-");
}

TEST_F(AdvancedTileTest, VariantChancesAndTheClassicEditionsPlainTerrain) {
    auto* floor = NewTile<AdvancedTile>("Floor");
    floor->Layout = TilesetLayout::Terrain;
    floor->HasVariants = true;
    floor->Sprites() = Sheet("P", 49);
    floor->getAllSprites() = {SpriteCollection{Sheet("V0_", 49)}, SpriteCollection{Sheet("V1_", 49)},
                              SpriteCollection{Sheet("V2_", 49)}};
    floor->Chances = {0.2f};
    std::set<std::string> seen;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        Random::InitState(seed);
        seen.insert(floor->GetVariantSprite(0)->name());
    }
    // Past the last chance a sheet is taken without a roll: the third sheet is never reached.
    EXPECT_EQ(seen, (std::set<std::string>{"V0_0", "V1_0"}));

    auto& settings = GravikApplicationSettings::Instance();
    const auto edition = settings.GameMode;
    settings.GameMode = GravikApplicationSettings::Game::GravikClassicTD;
    map->SetTile({0, 0, 0}, floor);
    EXPECT_EQ(Shown({0, 0, 0}), "P0");
    settings.GameMode = edition;
}

TEST_F(AdvancedTileTest, MissingSpritesFallBackToTheDefaultIndexOrWarn) {
    auto* side = NewTile<AdvancedTile>("CliffSide");
    side->Layout = TilesetLayout::CliffSide_Square;
    side->Sprites() = Sheet("S", 19);
    map->SetTile({0, 0, 0}, side);  // no cliff top, nothing below: index 21, past the sheet
    EXPECT_EQ(Shown({0, 0, 0}), "S14");

    auto* bare = NewTile<AdvancedTile>("Bare");
    bare->Layout = TilesetLayout::Path;
    LogCapture log;
    map->SetTile({3, 0, 0}, bare);
    EXPECT_EQ(Shown({3, 0, 0}), "-");
    EXPECT_TRUE(log.Contains(LogType::Warning, "No default sprite found for tile 'Bare'"));
}

TEST_F(AdvancedTileTest, CliffSidesReadTheCliffTopAboveTheirColumn) {
    Tilemap* tops = AddMap("TopProps");
    auto* top = NewTile<AdvancedTile>("Top");
    top->Layout = TilesetLayout::CliffTop_Square;
    top->Sprites() = Sheet("T", 19);
    auto* side = NewTile<AdvancedTile>("Side");
    side->Layout = TilesetLayout::CliffSide_Square;
    side->Sprites() = Sheet("S", 19);
    // A lone cliff-top cell shows sprite 3 (not 10 or 12): the column's lowest cell takes 17.
    tops->SetTile({0, 3, 0}, top);
    // Top down: a cell only redraws its 3 x 3 block, not the whole column below it.
    for (int y = 2; y >= 0; --y) map->SetTile({0, y, 0}, side);
    EXPECT_EQ(Shown({0, 0, 0}), "S17");
    EXPECT_EQ(Shown({0, 1, 0}), "S14");  // the same tile below
}

TEST_F(AdvancedTileTest, AnimatedSheetsGiveOneFramePerSheet) {
    auto* water = NewTile<AdvancedTile>("Water");
    water->Layout = TilesetLayout::Path;
    water->IsAnimated = true;
    water->MinFps = 2.0f;
    water->MaxFps = 4.0f;
    water->getAllSprites() = {SpriteCollection{Sheet("F0_", 16)}, SpriteCollection{Sheet("F1_", 16)},
                              SpriteCollection{Sheet("F2_", 16)}};
    map->SetTile({0, 0, 0}, water);
    const TileAnimationData* anim = map->GetCellAnimation({0, 0, 0});
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->animatedSprites.size(), 3u);
    EXPECT_EQ(anim->animatedSprites[2]->name(), "F2_12");  // a lone path cell
    EXPECT_GE(anim->animationSpeed, 2.0f);
    EXPECT_LE(anim->animationSpeed, 4.0f);
}

TEST_F(AdvancedTileTest, TheDeprecatedTileDrawsItsTwoFixedLayouts) {
    auto* path = NewTile<DEPRECATED_AdvancedTile>("OldPath");
    path->Layout = DEPRECATED_TileBitmaskType::DEPRECATED_Path16;
    auto* blob = NewTile<DEPRECATED_AdvancedTile>("OldBlob");
    blob->Layout = DEPRECATED_TileBitmaskType::DEPRECATED_Blob47;
    std::vector<Handle<Sprite>> sheet = Sheet("D", 47);
    path->tileSprites() = sheet;
    blob->tileSprites() = sheet;
    struct Case {
        DEPRECATED_AdvancedTile* tile;
        std::vector<std::string> rows;  // 'o' is the cell under test, at (1, 1)
        std::string shown;
    };
    const std::vector<Case> cases = {
        {path, {"...", ".o.", "..."}, "D0"},
        {path, {".#.", "#o#", ".#."}, "D7"},
        {path, {".#.", ".o.", "..."}, "D12"},
        {blob, {"...", ".o.", "..."}, "D11"},
        {blob,
         {"###", "#o#", "###"},
         "D" + std::to_string(TilesetLayoutUtility::GetSpriteIndexForTerrainOldTile(255))},
        {blob, {".#.", "#o#", ".#."}, "D29"},  // all sides, no corners: mask 240 of the older terrain
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile->name() + " " + c.rows[0] + "/" + c.rows[1] + "/" + c.rows[2]);
        map->ClearAllTiles();
        Paint(*map, c.rows, '#', c.tile, 2);
        Paint(*map, c.rows, 'o', c.tile, 2);
        EXPECT_EQ(Shown({1, 1, 0}), c.shown);
    }
}

}  // namespace
