/*
 * Pins down how a tile picks its sprite from its neighbours: the layout turns the cells around it
 * into a mask, and the mask into an index on that layout's sheet. The fixture tests paint small
 * pictures on a real Tilemap and read them through a TilemapView, so painting, mask and index are
 * checked together. The plain tests call the functions directly with masks, flags or coordinates
 * and need no scene. Sheet sizes, default sprites, tag matching, the number derived from
 * coordinates and the pit type are covered as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapView.h"
#include "world/BaseTile.h"
#include "world/TilesetLayout.h"

using namespace engine;
using namespace Gravik;

namespace {

using L = TilesetLayout;

class TilesetLayoutTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject* gridObject = Make("Tilemap");
        gridObject->AddComponent<Grid>();
        map = Make("WallsAndProps", &gridObject->transform())->AddComponent<Tilemap>();
    }
    void TearDown() override {
        // The tiles are made with plain new and belong to no scene object, so the fixture destroys
        // them itself, before the base class takes down what it set up.
        for (BaseTile* tile : tiles) Object::DestroyImmediate(tile);
        EngineTest::TearDown();
    }
    BaseTile* NewTile(TileTag tag = TileTag::None, std::vector<TileTag> tags = {}) {
        auto* tile = new BaseTile();
        tile->TileTag = tag;
        tile->TileTags = std::move(tags);
        tiles.push_back(tile);
        return tile;
    }
    // Paints a picture, top row first: '#' and 'o' hold `tile`, 'x' holds `other`; 'o' marks the
    // cell under test, which lands on `origin`.
    Vector3Int Paint(const std::vector<std::string>& rows, BaseTile* tile, Vector3Int origin = {},
                     BaseTile* other = nullptr) {
        // A first pass looks for the 'o' so that the second can shift the whole picture onto
        // origin. Rows run downwards in the picture but y runs upwards on the map, hence the minus
        // signs. With 'o' at column 1, row 1, centre is (1, -1), and the character at column 2,
        // row 0 lands at (2, 0) - (1, -1) = (1, 1) from origin. Without an 'o' the top left
        // character lands there.
        Vector3Int centre{};
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] == 'o') centre = {static_cast<int>(c), -static_cast<int>(r), 0};
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                Vector3Int cell = origin + Vector3Int(static_cast<int>(c), -static_cast<int>(r), 0) - centre;
                char ch = rows[r][c];
                // A dot writes nothing, so a picture leaves the cells under its dots as they were.
                if (ch == '#' || ch == 'o') map->SetTile(cell, tile);
                if (ch == 'x') map->SetTile(cell, other);
            }
        return origin;
    }

    Tilemap* map = nullptr;
    std::vector<BaseTile*> tiles;
};

TEST_F(TilesetLayoutTest, NeighbourMasksGiveTheSpriteIndexOfEveryLayout) {
    struct Case {
        const char* name;
        L layout;
        std::vector<std::string> cells;
        int mask, index;
        // Matters for the organic cliff top, whose mask holds an extra bit of 256 that depends on
        // the cell's coordinates. At (0, 0) the bit is clear and mask 3 gives sprite 13; at (1, 0)
        // it is set and 3 + 256 gives sprite 2.
        Vector3Int origin = {};
    };
    // The bits differ per layout. Terrain goes clockwise from up 1, up-right 2, right 4 to up-left
    // 128, so the left column sums to 1 + 16 + 32 + 64 + 128 = 241. Path and nine-slice use the
    // sides alone: up 1, right 2, down 4, left 8, so up and left make 9. The old terrain keeps its
    // sides in the upper four bits, 240 together. A side wall's mask is a plain number that turns
    // negative where the same tile lies two cells above.
    const std::vector<Case> cases = {
        {"terrain lone", L::Terrain, {"...", ".o.", "..."}, 0, 0},
        {"terrain surrounded", L::Terrain, {"###", "#o#", "###"}, 255, 16},
        {"terrain corners only reduce away", L::Terrain, {"#.#", ".o.", "#.#"}, 0, 0},
        {"terrain up right and corner", L::Terrain, {".##", ".o#", "..."}, 7, 25},
        {"terrain up right without corner", L::Terrain, {".#.", ".o#", "..."}, 5, 43},
        {"terrain left column", L::Terrain, {"##.", "#o.", "##."}, 1 + 16 + 32 + 64 + 128, 27},
        {"path lone", L::Path, {"...", ".o.", "..."}, 0, 12},
        {"path cross", L::Path, {".#.", "#o#", ".#."}, 15, 6},
        {"path up and left", L::Path, {".#.", "#o.", "..."}, 9, 11},
        {"nine-slice centre", L::NineSlice, {"###", "#o#", "###"}, 15, 4},
        {"nine-slice lone", L::NineSlice, {"...", ".o.", "..."}, 0, 9},
        {"nine-slice top-left corner", L::NineSlice, {"...", ".o#", ".#."}, 6, 0},
        {"terrain-old sides no corners", L::Terrain_Old, {".#.", "#o#", ".#."}, 240, 29},
        {"terrain-old lone", L::Terrain_Old, {"...", ".o.", "..."}, 0, 11},
        {"terrain-old up right with corner", L::Terrain_Old, {".##", ".o#", "..."}, 16 + 32 + 2, 14},
        {"terrain-old full", L::Terrain_Old, {"###", "#o#", "###"}, 255, 8},
        {"cliff top lone", L::CliffTop_Square, {"...", ".o.", "..."}, 0, 3},
        {"cliff top square left-down corner", L::CliffTop_Square, {"...", "#o.", ".#."}, 3, 2},
        {"organic left-down, random bit clear", L::CliffTop_Organic, {"...", "#o.", ".#."}, 3, 13},
        {"organic left-down, random bit set",
         L::CliffTop_Organic,
         {"...", "#o.", ".#."},
         3 + 256,
         2,
         {1, 0, 0}},
        {"cliff top inside, up-left missing",
         L::CliffTop_Square,
         {".##", "#o#", "###"},
         1 + 2 + 4 + 8 + 16 + 32 + 64,
         9},
        {"three-slice vertical top", L::ThreeSliceVertical, {"...", ".o.", ".#."}, 2, 0},
        {"three-slice vertical bottom", L::ThreeSliceVertical, {".#.", ".o.", "..."}, 1, 2},
        {"three-slice horizontal middle", L::ThreeSliceHorizontal, {"...", "#o#", "..."}, 3, 1},
        {"side wall alone", L::SideWall, {"...", "...", ".o."}, 1, 1},
        {"side wall left only", L::SideWall, {"...", "...", "#o."}, 2, 5},
        {"side wall both sides, wall two above", L::SideWall, {".#.", "...", "#o#"}, -4, -4},
        {"side wall right, wall two above", L::SideWall, {".#.", "...", ".o#"}, -3, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty map with a tile of its own, so the neighbours counted are
        // those of this picture.
        map->ClearAllTiles();
        BaseTile* tile = NewTile();
        Vector3Int cell = Paint(c.cells, tile, c.origin);
        TilemapView view(*map);
        const int mask = TilesetLayoutUtility::GetMask(c.layout, cell, view, tile);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(TilesetLayoutUtility::GetSpriteIndex(mask, c.layout), c.index);
    }
}

TEST_F(TilesetLayoutTest, CliffSideColumnWithoutCliffTopTakesTheBareIndices) {
    BaseTile* side = NewTile();
    // The view is made before anything is painted and asked again after a change, so it has to
    // read the map live and not keep a copy.
    TilemapView view(*map);
    // A column three high with nothing below, then the same with one more side cell below.
    Paint({"o", "#", "#"}, side, {0, 2, 0});
    EXPECT_EQ(TilesetLayoutUtility::GetMask(L::CliffSide_Organic, {0, 0, 0}, view, side), 21);
    // One more cell below turns the cell under test from the foot of the column into its middle,
    // and 21 becomes 16. The two rows without a cliff top in the next test give the same numbers.
    map->SetTile({0, -1, 0}, side);
    EXPECT_EQ(TilesetLayoutUtility::GetMask(L::CliffSide_Square, {0, 0, 0}, view, side), 16);
    // 21 is beyond a square sheet's 19 sprites; the tile then shows the default instead.
    EXPECT_EQ(TilesetLayoutUtility::GetDefaultSpriteIndex(L::CliffSide_Square), 14);
}

TEST(CliffSideIndex, FollowsTheCliffTopSpriteOverTheColumn) {
    struct Case {
        bool below, downSides, found;
        L top;
        int sprite, index;
    };
    // Rows without a cliff top pass sprite -1 and depend on `below` alone: 16 with it, 21 without.
    // Under a square top with sprite 12 the three flag settings give three results: 15 with
    // `below`, 18 without, and 14 with `downSides`. An organic top with the same sprite 12 gives
    // 16 for that last setting, so the layout counts too.
    const Case cases[] = {
        {false, false, false, L::CliffTop_Square, -1, 21}, {true, false, false, L::CliffTop_Organic, -1, 16},
        {true, false, true, L::CliffTop_Square, 12, 15},   {false, false, true, L::CliffTop_Square, 12, 18},
        {true, false, true, L::CliffTop_Square, 10, 13},   {false, false, true, L::CliffTop_Square, 3, 17},
        {false, true, true, L::CliffTop_Square, 12, 14},   {false, true, true, L::CliffTop_Organic, 12, 16},
        {true, false, true, L::CliffTop_Organic, 19, 24},  {false, false, true, L::CliffTop_Organic, 18, 25},
        {false, false, true, L::CliffTop_Organic, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.below << c.downSides << c.found << " g=" << c.sprite);
        EXPECT_EQ(TilesetLayoutUtility::GetCliffSideIndex(c.below, c.downSides, c.found, c.top, c.sprite),
                  c.index);
    }
}

TEST_F(TilesetLayoutTest, TilesJoinWhenTheyAreTheSameAssetOrShareATagEitherWay) {
    struct Case {
        const char* name;
        TileTag askingTag;
        std::vector<TileTag> askingTags;
        TileTag otherTag;
        std::vector<TileTag> otherTags;
        bool joins;
    };
    // The main tags lead: they may be equal, or one tile's main tag may stand in the other's list.
    // Two lists that merely overlap do not join. The second row fails although the asking list
    // holds Grass, because the asking tile has no main tag.
    const std::vector<Case> cases = {
        {"two untagged assets", TileTag::None, {}, TileTag::None, {}, false},
        {"untagged asks a tagged one", TileTag::None, {TileTag::Grass}, TileTag::Grass, {}, false},
        {"same main tag", TileTag::StoneWall, {}, TileTag::StoneWall, {}, true},
        {"other lists asking tag", TileTag::Grass, {}, TileTag::Dirt, {TileTag::Grass}, true},
        {"asking lists other tag", TileTag::Grass, {TileTag::Dirt}, TileTag::Dirt, {}, true},
        {"tags lists only overlap", TileTag::Grass, {TileTag::Water}, TileTag::Dirt, {TileTag::Water}, false},
        {"different tags", TileTag::Grass, {}, TileTag::Dirt, {}, false},
    };
    // One view serves all rows and the map is not cleared in between: each row overwrites x 0 and
    // x 1, and x 2 stays empty to show that an empty cell does not join.
    TilemapView view(*map);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseTile* asking = NewTile(c.askingTag, c.askingTags);
        BaseTile* other = NewTile(c.otherTag, c.otherTags);
        map->SetTile({0, 0, 0}, asking);
        map->SetTile({1, 0, 0}, other);
        EXPECT_TRUE(TilesetLayoutUtility::HasThisTile(asking, {0, 0, 0}, view));
        EXPECT_EQ(TilesetLayoutUtility::HasThisTile(asking, {1, 0, 0}, view), c.joins);
        EXPECT_FALSE(TilesetLayoutUtility::HasThisTile(asking, {2, 0, 0}, view));
    }
}

// A corner counts only when both sides next to it are set, which folds the 256 raw masks into 47.
// By sides present: none 1, one 4, two opposite 2, two adjacent 4 x 2 = 8, three 4 x 4 = 16, all
// four 16. A raw mask of corners alone, 2 + 8 + 32 + 128 = 170, reduces to 0.
TEST(TilesetLayout, EveryReducedTerrainMaskHasItsOwnSprite) {
    std::set<int> reduced, indices;
    for (int raw = 0; raw < 256; ++raw) {
        const int mask = TilesetLayoutUtility::ReduceBlobMask(raw);
        const int index = TilesetLayoutUtility::GetSpriteIndexForTerrainTile(mask);
        // An ASSERT, because the next line uses the index on BlobLayout and must not run with a
        // negative one.
        ASSERT_GE(index, 0) << "raw " << raw << " reduced " << mask;
        EXPECT_EQ(TilesetLayoutUtility::BlobLayout[index], mask);
        reduced.insert(mask);
        indices.insert(index);
    }
    EXPECT_EQ(reduced.size(), 47u);
    EXPECT_EQ(indices.size(), 47u);
}

TEST(TilesetLayout, SheetSizesAndDefaultsPerLayout) {
    struct Case {
        int layout, sprites, fallback;
    };
    // Layouts are given as numbers so that the table can hold 11, which gets -1 for both values.
    // Layouts 7 and 10 have a sheet size but no default sprite.
    const Case cases[] = {{0, 47, 6},  {1, 16, 12}, {2, 9, 4}, {3, 19, 6}, {4, 27, 16}, {5, 27, 6},
                          {6, 19, 14}, {7, 47, -1}, {8, 3, 1}, {9, 3, 1},  {10, 5, -1}, {11, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const auto layout = static_cast<L>(c.layout);
        EXPECT_EQ(TilesetLayoutUtility::GetNumSpritesRequiredForLayout(layout), c.sprites);
        EXPECT_EQ(TilesetLayoutUtility::GetDefaultSpriteIndex(layout), c.fallback);
    }
    EXPECT_EQ(TilesetLayoutUtility::GetSpriteIndexForTerrainOldTile(256), -1);
    EXPECT_EQ(TilesetLayoutUtility::GetSpriteIndexForCliffSideTile_Organic(0), -1);
    // Side walls yield indices such as -4 and -2 in the first table, which a range check would
    // reject.
    EXPECT_TRUE(TilesetLayoutX::IgnoreIndexCheck(L::SideWall));
    EXPECT_FALSE(TilesetLayoutX::IgnoreIndexCheck(L::Terrain));
}

TEST(TilesetLayout, PseudoRandomNumberIsRoundedPiTimesTheCoordinateSum) {
    struct Case {
        int x, y, number;
        bool odd;
    };
    // Only the sum of the coordinates counts: (2, 5) and (4, 3) both give 7 x 3.1416 = 21.99,
    // rounded to 22. The chance is true for odd numbers, and -3 has to count as odd although -3 %
    // 2 is -1 in C++.
    const Case cases[] = {{0, 0, 0, false},  {1, 0, 3, true}, {2, 5, 22, false},   {4, 3, 22, false},
                          {-1, 0, -3, true}, {3, 0, 9, true}, {0, 100, 314, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(TilesetLayoutUtility::GetPseudoRandomNumber(c.x, c.y), c.number);
        EXPECT_EQ(TilesetLayoutUtility::SimulateRandomChance(c.x, c.y), c.odd);
    }
}

TEST(BaseTile, PitTypePrefersPitThenWaterAndNeverNone) {
    struct Case {
        TileTag tag;
        std::vector<TileTag> tags;
        PitType type;
    };
    // The main tag and the list are weighed together: Pit wins wherever it stands, so a main tag
    // of Water with Pit in the list is a pit. With neither of the two, as for Grass, the answer
    // falls back to Pit.
    const std::vector<Case> cases = {
        {TileTag::None, {TileTag::Water}, PitType::Water},
        {TileTag::None, {TileTag::Water, TileTag::Pit}, PitType::Pit},
        {TileTag::Water, {TileTag::Pit}, PitType::Pit},
        {TileTag::Water, {}, PitType::Water},
        {TileTag::None, {}, PitType::Pit},
        {TileTag::Grass, {}, PitType::Pit},
    };
    for (const Case& c : cases) {
        BaseTile tile;
        tile.TileTag = c.tag;
        tile.TileTags = c.tags;
        EXPECT_EQ(tile.GetPitType(), c.type) << static_cast<int>(c.tag);
    }
}

}  // namespace
