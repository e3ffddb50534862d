/*
 * Checks the static tilemap queries against small scenes painted by hand: which maps are
 * registered and in what order, which tile lies topmost on a cell, what box the maps cover
 * together, how a flood fill spreads, and how two ground maps combine into an elevation. The
 * fixture tests add maps with AddMap, paint cells and then ask TilemapUtility or TilemapX without
 * any refresh call in between. Expected lists stand in the order in which the maps were added. The
 * border test at the end needs no scene.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/base/Log.h"
#include "world/AdvancedTile.h"
#include "world/PlainTiles.h"

using namespace engine;
using namespace Gravik;

namespace {

class TilemapUtilityTest : public LevelFixture {};

TEST_F(TilemapUtilityTest, RegistersMapsTwoLevelsDownInDrawingOrderByLayer) {
    Tilemap* ground0 = AddMap("GroundAndPits_0");
    SceneObject* group = Make("Buildings", &root->transform());
    Tilemap* roof = AddMap("BuildingRoof", group);
    Make("Deeper", &roof->transform())->AddComponent<Tilemap>();  // three levels down: not a level map
    Tilemap* ground1 = AddMap("GroundAndPits_1");
    Tilemap* walls = AddMap("WallsAndProps");

    EXPECT_EQ(TilemapUtility::GetAllTilemapsBySortOrderAsc(),
              (std::vector<Tilemap*>{ground0, roof, ground1, walls}));
    // The layer query gathers both numbered ground maps, whereas an export layer stands for one
    // map: GroundAndPits_1 finds ground1, and the plain GroundAndPits finds none, since no map
    // here has that name without a number.
    EXPECT_EQ(*TilemapUtility::GetTilemapsByLayer(TileLayer::GroundAndPits),
              (std::vector<Tilemap*>{ground0, ground1}));
    EXPECT_EQ(TilemapUtility::GetTilemapByLayer(TileLayer::BuildingRoof), roof);
    EXPECT_EQ(TilemapUtility::GetTilemapsByExportLayer(TileExportLayer::GroundAndPits_1), ground1);
    EXPECT_EQ(TilemapUtility::GetTilemapsByExportLayer(TileExportLayer::GroundAndPits), nullptr);

    LogCapture log;
    // A layer without maps gives null and not an empty list, and logs an error besides, so a
    // caller has to test the pointer before dereferencing it.
    EXPECT_EQ(TilemapUtility::GetTilemapsByLayer(TileLayer::BlackFog), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Layer not found: BlackFog"));
}

TEST_F(TilemapUtilityTest, TopmostQueriesPreferTheLastMap) {
    Tilemap* ground0 = AddMap("GroundAndPits_0");
    Tilemap* ground1 = AddMap("GroundAndPits_1");
    Tilemap* walls = AddMap("WallsAndProps");
    auto* floor = NewTile<SimpleTile>("Floor");
    auto* rug = NewTile<SimpleTile>("Rug");
    auto* wall = NewTile<AdvancedTile>("Wall");
    ground0->SetTile({0, 0, 0}, floor);
    ground0->SetTile({1, 0, 0}, floor);
    ground1->SetTile({1, 0, 0}, rug);
    walls->SetTile({2, 0, 0}, wall);
    // Painted after the wall on the same cell, so the wall can win there only through its map's
    // place in the order, not by being painted last.
    ground0->SetTile({2, 0, 0}, floor);

    EXPECT_EQ(TilemapUtility::GetTopmostTileAtLocation({0, 0, 0}), floor);
    EXPECT_EQ(TilemapUtility::GetTopmostTileAtLocation({1, 0, 0}), rug);
    EXPECT_EQ(TilemapUtility::GetTopmostTileAtLocation({2, 0, 0}), wall);
    EXPECT_EQ(TilemapUtility::GetTopmostTileAtLocation({5, 0, 0}), nullptr);
    auto groundOnly = [](const Tilemap& m) {
        return TilemapUtility::GetTileLayer(m) == TileLayer::GroundAndPits;
    };
    // The filter shuts out the walls map, so at x 2 the search passes over the wall; ground1 is
    // empty there, which leaves ground0.
    EXPECT_EQ(TilemapUtility::GetTilemapOfTopmostTileAtLocation(Vector3Int(2, 0, 0), groundOnly), ground0);
    // The box has size 2 in x and so covers x 0 and 1 but not the wall at x 2. ground0 has floor
    // on both cells, yet ground1 comes later and holds the rug at x 1.
    EXPECT_EQ(TilemapUtility::GetTilemapOfTopmostTileAtLocation(BoundsInt(0, 0, 0, 2, 1, 1)), ground1);

    Tilemap* found = nullptr;
    EXPECT_EQ(TilemapUtility::FindTileByType<SimpleTile>({2, 0, 0}, &found), floor);
    EXPECT_EQ(found, ground0);
}

TEST_F(TilemapUtilityTest, CachesFollowTheSceneByThemselves) {
    AddMap("GroundAndPits");
    EXPECT_EQ(TilemapUtility::GetAllTilemapsBySortOrderAsc().size(), 1u);
    Object::DestroyImmediate(root);
    EXPECT_TRUE(TilemapUtility::GetAllTilemapsBySortOrderAsc().empty());
    EXPECT_TRUE(TilemapUtility::IsTilemapEmpty());

    // root still points to the destroyed object and has to be replaced before another map is
    // added. The list must then hold the new map alone, so no pointer of the first scene may
    // linger in a cache.
    root = Make("Tilemap");
    root->AddComponent<Grid>();
    Tilemap* second = AddMap("WallsAndProps");
    EXPECT_EQ(TilemapUtility::GetAllTilemapsBySortOrderAsc(), std::vector<Tilemap*>{second});
}

TEST_F(TilemapUtilityTest, CombinedBoundsAlwaysHoldTheOrigin) {
    Tilemap* ground = AddMap("GroundAndPits");
    AddMap("WallsAndProps");  // empty maps add nothing
    auto* floor = NewTile<SimpleTile>();
    for (int x = 5; x <= 9; ++x)
        for (int y = 5; y <= 9; ++y) ground->SetTile({x, y, 0}, floor);
    // The tiles fill 5 to 9 on both axes. The maximum is exclusive and becomes 10, while the
    // minimum is drawn back to 0 though no tile lies there: 10 x 10 x 1 gives the 100 positions,
    // with x running fastest.
    const BoundsInt box = TilemapUtility::GetCombinedTilemapBoundsInt();
    EXPECT_EQ(box.min(), Vector3Int(0, 0, 0));
    EXPECT_EQ(box.max(), Vector3Int(10, 10, 1));
    EXPECT_EQ(TilemapUtility::GetAllPositionsWithin().size(), 100u);
    EXPECT_EQ(TilemapUtility::GetAllPositionsWithin()[1], Vector3Int(1, 0, 0));
}

TEST_F(TilemapUtilityTest, FloodFillTakesConnectedAcceptedCellsDepthFirst) {
    Tilemap* map = AddMap("GroundAndPits");
    auto* floor = NewTile<SimpleTile>("Floor");
    auto* pit = NewTile<SimpleTile>("Pit");
    Paint(*map,
          {"##.#",  //
           "#p##", "####"},
          '#', floor);
    // Fills the place the first picture left open, cell (1, -1), with the pit. The floor cells
    // number 3 + 3 + 4 = 10, and the one at the top right is reached only from the row below it.
    Paint(*map, {"....", ".p..", "...."}, 'p', pit);
    const auto cells = TilemapUtility::FloodFillGetTiles(*map, {0, 0, 0},
                                                         [floor](const BaseTile& t) { return &t == floor; });
    EXPECT_EQ(cells.size(), 10u);  // round the pit and up again past the gap
    EXPECT_EQ(cells.front(), Vector3Int(0, 0, 0));
    EXPECT_EQ(cells[1], Vector3Int(0, -1, 0));  // down before right
    // Starting on a cell the predicate rejects gives nothing, even with floor right beside it.
    EXPECT_TRUE(TilemapUtility::FloodFillGetTiles(*map, {1, -1, 0}, [floor](const BaseTile& t) {
                    return &t == floor;
                }).empty());
}

// Empty neighbours are left out of the list and not given as null. The world point below traces as
// (0.6, 1.7), rounded to (1, 2), less half a cell (0.5, 1.5), which lies in cell (0, 1).
TEST_F(TilemapUtilityTest, AdjacentTilesComeInCompassOrder) {
    Tilemap* map = AddMap("GroundAndPits");
    auto* up = NewTile<SimpleTile>("Up");
    auto* left = NewTile<SimpleTile>("Left");
    map->SetTile({0, 1, 0}, up);
    map->SetTile({-1, 0, 0}, left);
    EXPECT_EQ(TilemapX::GetAdjacentBaseTiles(*map, {0, 0, 0}), (std::vector<BaseTile*>{up, left}));
    // A world point snaps to whole units, then lies half a cell down and left of them.
    EXPECT_EQ(TilemapX::GetBaseTileNearPosition(*map, Vector3(0.6f, 1.7f, 0.0f)), up);
}

TEST_F(TilemapUtilityTest, ElevationStacksCliffsAndStairsWithMasks) {
    Tilemap* g0 = AddMap("GroundAndPits_0");
    Tilemap* g1 = AddMap("GroundAndPits_1");
    auto* ground = NewTile<SimpleTile>("Ground");
    auto* cliff = NewTile<SimpleTile>("Cliff");
    cliff->AStarElevation = AStarElevation::Cliff;
    auto* stairs = NewTile<SimpleTile>("Stairs");
    stairs->AStarElevation = AStarElevation::Stairs;
    struct Case {
        BaseTile* lower;
        BaseTile* upper;
        int elevation;
        AStarElevation kind;
    };
    // Each row becomes one column of cells, lower on g0 and upper on g1. The upper tile gives the
    // kind; two cliffs stack to 2, a cliff over stairs comes to 0, and stairs over a cliff to -1.
    const std::vector<Case> cases = {
        {cliff, cliff, 2, AStarElevation::Cliff},
        {cliff, stairs, -1, AStarElevation::Stairs},
        {stairs, cliff, 0, AStarElevation::Cliff},
        {ground, ground, 0, AStarElevation::Ground},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        g0->SetTile({static_cast<int>(i), 0, 0}, cases[i].lower);
        g1->SetTile({static_cast<int>(i), 0, 0}, cases[i].upper);
    }
    // A cell with a tile on the lower map only, to show that the upper one may be empty.
    g0->SetTile({0, 3, 0}, ground);
    Make("Ramp")->AddComponent<CliffMask>();
    TilemapUtility::BuildElevations_EditorOnly();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const TilemapElevationInfo info =
            TilemapUtility::GetElevationAtPosition_EditorOnly({static_cast<int>(i), 0, 0});
        EXPECT_EQ(info.Elevation, i == 0 ? -1 : cases[i].elevation);  // cell (0,0) lies in the ramp's mask
        EXPECT_EQ(info.AStarElevation, i == 0 ? AStarElevation::Stairs : cases[i].kind);
        // The mask changes elevation and kind but not the tile, so the upper cliff is expected at
        // index 0 too.
        EXPECT_EQ(info.BaseTile.get(), cases[i].upper);
    }
    EXPECT_EQ(TilemapUtility::GetElevationAtPosition_EditorOnly({0, 3, 0}).AStarElevation,
              AStarElevation::Ground);
}

TEST(BordersUtilityTest, OnlyAxisStepsNameABorder) {
    EXPECT_EQ(BordersUtility::FromDirection({0, -1}), Borders::Bottom);
    EXPECT_EQ(BordersUtility::FromDirection({-1, 0}), Borders::Left);
    EXPECT_EQ(BordersUtility::FromDirection({1, 1}), Borders::None);
}

}  // namespace
