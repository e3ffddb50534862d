/*
 * Checks a tilemap under a grid: conversion between cells and world positions, which tiles are
 * asked again after a change, and the colour, animation and bounds that the map keeps. The test
 * tiles record the calls made on them, and one of them answers by its neighbours, so a missed or
 * needless redraw shows in the call lists or in a colour. The fixture also gathers the cells
 * reported by cellsChanged. These lists only grow, so a test clears them before the step it wants
 * to measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineTest.h"
#include "ExpectNear.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"

using namespace engine;

namespace {

// Records every per-cell call; its colour's red channel shows how many of the 8 neighbours hold
// the same tile, and it redraws the neighbours that do when one of its cells changes (as
// auto-tiling tiles do).
class JoiningTile : public TileAsset {
public:
    std::vector<Vector3Int> dataCalls, refreshCalls, startUps;
    // When set, the tile answers with the LockColor flag, and SetColor then has no effect on its
    // cells.
    bool lockColor = false;

    void RefreshTile(const Vector3Int& p, const TilemapView& map) override {
        refreshCalls.push_back(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                Vector3Int q = p + Vector3Int(dx, dy, 0);
                // The loop includes the cell itself, so a newly set tile is redrawn along with its
                // neighbours. This call does not lead back into the tile's own RefreshTile: the
                // SetTile test sees just one refresh call.
                if (map.GetTile(q) == this) map.RefreshTile(q);
            }
    }
    // The cell itself is skipped by the dx || dy test. Eight neighbours give red 1.0 and three
    // give 0.375; eighths are exact in a float, so the tests can compare them with EXPECT_EQ.
    void GetTileData(const Vector3Int& p, const TilemapView& map, TileData& data) override {
        dataCalls.push_back(p);
        int same = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && map.GetTile(p + Vector3Int(dx, dy, 0)) == this) ++same;
        data.color = Color(same / 8.0f, 0.0f, 0.0f, 1.0f);
        data.colliderType = TileColliderType::Grid;
        if (lockColor) data.flags = TileFlags::LockColor;
    }
    bool StartUp(const Vector3Int& p, const TilemapView&) override {
        startUps.push_back(p);
        return true;
    }
};

class AnimatedTestTile : public TileAsset {
public:
    // Uses the cell's x as the speed, so that an answer kept for the wrong cell would show.
    bool GetTileAnimationData(const Vector3Int& p, const TilemapView&, TileAnimationData& data) override {
        data.animationSpeed = static_cast<float>(p.x);
        return true;
    }
};

class TilemapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gridObject = Make("Tilemap");
        grid = gridObject->AddComponent<Grid>();
        map = Make("WallsAndProps", &gridObject->transform())->AddComponent<Tilemap>();
        // Cells are appended to one list, so nine calls with one cell each look the same here as
        // one call with nine.
        map->cellsChanged.Add([this](Tilemap&, const std::vector<Vector3Int>& cells) {
            changed.insert(changed.end(), cells.begin(), cells.end());
        });
    }
    // Tiles are made with plain new and released here. A test that destroys one itself must first
    // take it out of the list, or it would be destroyed twice.
    void TearDown() override {
        for (TileAsset* tile : tiles) Object::DestroyImmediate(tile);
        EngineTest::TearDown();
    }
    template <typename T = JoiningTile>
    T* NewTile() {
        T* tile = new T();
        tiles.push_back(tile);
        return tile;
    }
    // Both corners are included, so 0, 0 to 4, 4 covers 25 cells. They go in by a single SetTiles
    // call, which the bulk test depends on.
    void Fill(TileAsset* tile, int x0, int y0, int x1, int y1) {
        std::vector<Vector3Int> cells;
        std::vector<TileAsset*> list;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                cells.push_back({x, y, 0});
                list.push_back(tile);
            }
        map->SetTiles(cells, list);
    }
    // Turns the red share back into a count. The cell must hold a tile, because GetCellData gives
    // null for an empty one.
    float Neighbours(const Vector3Int& p) { return map->GetCellData(p)->color.r * 8.0f; }

    SceneObject* gridObject = nullptr;
    Grid* grid = nullptr;
    Tilemap* map = nullptr;
    std::vector<TileAsset*> tiles;
    std::vector<Vector3Int> changed;
};

// Compares without regard to order by sorting its own copies. Repeats still matter: a cell listed
// twice on one side and once on the other makes the lists differ.
bool SameCells(std::vector<Vector3Int> a, std::vector<Vector3Int> b) {
    auto less = [](const Vector3Int& l, const Vector3Int& r) {
        return std::tie(l.x, l.y, l.z) < std::tie(r.x, r.y, r.z);
    };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    return a == b;
}

TEST_F(TilemapTest, GridConvertsBetweenCellsAndWorld) {
    struct Case {
        Vector3 cellSize;
        Vector3 gridAt;
        Vector3Int cell;
        Vector3 corner, centre;
    };
    // In the last case x is 10 + 3 * 0.5 = 11.5 and y is -4 - 1 * 2 = -6, and the centre lies half
    // a cell further, at 11.75, -5. The negative case catches rounding towards zero: -0.5, -1.5
    // must give cell -1, -2 and not 0, -1. The cells have no depth, and z must still come out as
    // 0.
    const Case cases[] = {
        {{1, 1, 0}, {0, 0, 0}, {2, 3, 0}, {2, 3, 0}, {2.5f, 3.5f, 0}},
        {{1, 1, 0}, {0, 0, 0}, {-1, -2, 0}, {-1, -2, 0}, {-0.5f, -1.5f, 0}},
        {{0.5f, 2, 0}, {10, -4, 0}, {3, -1, 0}, {11.5f, -6, 0}, {11.75f, -5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << c.cell << " size " << c.cellSize);
        grid->cellSize = c.cellSize;
        gridObject->transform().SetPosition(c.gridAt);
        ExpectNear(grid->CellToWorld(c.cell), c.corner);
        ExpectNear(grid->GetCellCenterWorld(c.cell), c.centre);
        ExpectNear(map->GetCellCenterWorld(c.cell), c.centre);
        EXPECT_EQ(grid->WorldToCell(c.centre), c.cell);
        // A cell's minimum faces belong to it, its maximum faces to the next cell.
        EXPECT_EQ(grid->WorldToCell(c.corner), c.cell);
        EXPECT_EQ(map->WorldToCell(c.corner + Vector3(c.cellSize.x, 0, 0)), c.cell + Vector3Int(1, 0, 0));
    }
}

TEST_F(TilemapTest, SetTileAsksTheTileForThatCellAndKeepsItsAnswer) {
    JoiningTile* tile = NewTile();
    map->SetTile({4, -2, 0}, tile);

    EXPECT_EQ(map->GetTile({4, -2, 0}), tile);
    EXPECT_TRUE(map->HasTile({4, -2, 0}));
    EXPECT_FALSE(map->HasTile({4, -2, 1}));
    // The typed lookup gives null when the cell holds a tile of another type.
    EXPECT_EQ(map->GetTile<AnimatedTestTile>({4, -2, 0}), nullptr);
    // No neighbour holds this tile, so the refresh leads back to this cell alone and each list has
    // one entry.
    EXPECT_EQ(tile->dataCalls, (std::vector<Vector3Int>{{4, -2, 0}}));
    EXPECT_EQ(tile->refreshCalls, (std::vector<Vector3Int>{{4, -2, 0}}));
    EXPECT_EQ(tile->startUps, (std::vector<Vector3Int>{{4, -2, 0}}));
    ASSERT_NE(map->GetCellData({4, -2, 0}), nullptr);
    EXPECT_EQ(map->GetCellData({4, -2, 0})->colliderType, TileColliderType::Grid);
    EXPECT_EQ(map->GetCellData({0, 0, 0}), nullptr);
    EXPECT_EQ(changed, (std::vector<Vector3Int>{{4, -2, 0}}));

    // The same tile again changes nothing and asks nothing.
    map->SetTile({4, -2, 0}, tile);
    EXPECT_EQ(tile->dataCalls.size(), 1u);
}

TEST_F(TilemapTest, ClearingACellRedrawsOnlyTheNeighboursItsTileNames) {
    JoiningTile* tile = NewTile();
    JoiningTile* other = NewTile();
    Fill(tile, 0, 0, 4, 4);
    // Column 5 stays empty between this tile and the block, so it neighbours no block cell. The
    // data call made for placing it must remain its only one.
    map->SetTile({6, 2, 0}, other);
    EXPECT_EQ(Neighbours({2, 2, 0}), 8.0f);
    EXPECT_EQ(Neighbours({0, 0, 0}), 3.0f);

    // The fill has already put entries in both lists; emptied here, they show what the clearing
    // alone causes.
    tile->dataCalls.clear();
    changed.clear();
    map->SetTile({2, 2, 0}, nullptr);

    std::vector<Vector3Int> ring = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {1, 2, 0},
                                    {3, 2, 0}, {1, 3, 0}, {2, 3, 0}, {3, 3, 0}};
    EXPECT_TRUE(SameCells(tile->dataCalls, ring));
    // The cleared cell is reported as changed but is not asked for data, since it no longer holds
    // a tile.
    std::vector<Vector3Int> withCentre = ring;
    withCentre.push_back({2, 2, 0});
    EXPECT_TRUE(SameCells(changed, withCentre));
    EXPECT_FALSE(map->HasTile({2, 2, 0}));
    EXPECT_EQ(map->GetCellData({2, 2, 0}), nullptr);
    // This cell lies inside the block and had all eight neighbours, so it loses one. The corner at
    // 0, 0 does not touch the cleared cell and keeps its three.
    EXPECT_EQ(Neighbours({1, 1, 0}), 7.0f);
    EXPECT_EQ(Neighbours({0, 0, 0}), 3.0f);  // not redrawn, still right
    EXPECT_TRUE(other->dataCalls.size() == 1);
}

TEST_F(TilemapTest, BulkSetRedrawsEachCellOnceWithAllTilesInPlace) {
    JoiningTile* tile = NewTile();
    Fill(tile, 0, 0, 2, 2);
    // The refreshes name the middle cell nine times, once for itself and once for each neighbour,
    // so repeated requests have to be merged into one data call.
    EXPECT_EQ(tile->dataCalls.size(), 9u);
    EXPECT_EQ(changed.size(), 9u);
    EXPECT_EQ(Neighbours({1, 1, 0}), 8.0f);
    EXPECT_EQ(tile->startUps.size(), 9u);

    tile->dataCalls.clear();
    map->RefreshAllTiles();
    EXPECT_EQ(tile->dataCalls.size(), 9u);
    // Adds a single data call, the tenth: refreshing one cell through the map does not spread to
    // the three neighbours that hold the same tile.
    map->RefreshTile({0, 0, 0});
    EXPECT_EQ(tile->dataCalls.back(), Vector3Int(0, 0, 0));
    EXPECT_EQ(tile->dataCalls.size(), 10u);

    LogCapture log;
    std::vector<Vector3Int> cells = {{7, 7, 0}, {8, 7, 0}};
    std::vector<TileAsset*> one = {tile};
    // With two cells and one tile, the first pair is still set, the second cell stays empty and
    // the mismatch is logged.
    map->SetTiles(cells, one);
    EXPECT_TRUE(log.Contains(LogType::Error, "SetTiles"));
    EXPECT_TRUE(map->HasTile({7, 7, 0}));
    EXPECT_FALSE(map->HasTile({8, 7, 0}));
}

TEST_F(TilemapTest, BoundsGrowWithTilesAndShrinkOnlyWhenCompressed) {
    JoiningTile* tile = NewTile();
    EXPECT_EQ(map->cellBounds().size, Vector3Int(0, 0, 0));
    map->SetTile({2, 3, 0}, tile);
    EXPECT_EQ(map->cellBounds(), BoundsInt(2, 3, 0, 1, 1, 1));
    // The bounds now run from x 2 to 5, which is 4 cells, and from y -1 to 3, which is 5.
    map->SetTile({5, -1, 0}, tile);
    EXPECT_EQ(map->cellBounds(), BoundsInt(2, -1, 0, 4, 5, 1));

    // The local bounds follow the new cell size with no tile touched: the minimum is 2 * 0.5 and
    // -1 * 0.5, the maximum 6 * 0.5 and 4 * 0.5.
    grid->cellSize = {0.5f, 0.5f, 0.0f};
    ExpectNear(map->localBounds().min(), {1.0f, -0.5f, 0.0f});
    ExpectNear(map->localBounds().max(), {3.0f, 2.0f, 0.0f});

    map->SetTile({5, -1, 0}, nullptr);
    EXPECT_EQ(map->cellBounds(), BoundsInt(2, -1, 0, 4, 5, 1));
    map->CompressBounds();
    EXPECT_EQ(map->cellBounds(), BoundsInt(2, 3, 0, 1, 1, 1));

    // Clearing everything empties the bounds at once, with no call to CompressBounds.
    map->ClearAllTiles();
    EXPECT_EQ(map->cellBounds().size, Vector3Int(0, 0, 0));
    EXPECT_EQ(map->cellCount(), 0);
    EXPECT_FALSE(map->HasTile({2, 3, 0}));
}

TEST_F(TilemapTest, UsedTilesCountDistinctLiveAssets) {
    JoiningTile* a = NewTile();
    auto* b = NewTile<AnimatedTestTile>();
    map->SetTile({0, 0, 0}, a);
    map->SetTile({1, 0, 0}, a);
    map->SetTile({2, 0, 0}, b);
    EXPECT_EQ(map->GetUsedTilesCount(), 2);
    EXPECT_EQ(map->cellCount(), 3);

    // TearDown destroys what is left in this list, so the tile has to leave it before being
    // destroyed here.
    tiles.erase(std::find(tiles.begin(), tiles.end(), b));
    Object::DestroyImmediate(b);
    // A cell whose tile was destroyed counts as empty from then on, although nobody cleared it: it
    // has no tile and no data.
    EXPECT_EQ(map->GetUsedTilesCount(), 1);
    EXPECT_FALSE(map->HasTile({2, 0, 0}));
    EXPECT_EQ(map->GetCellData({2, 0, 0}), nullptr);
}

TEST_F(TilemapTest, CellColourFollowsTheTileUnlessSetAndNotLocked) {
    JoiningTile* free = NewTile();
    JoiningTile* locked = NewTile();
    locked->lockColor = true;
    map->SetTile({0, 0, 0}, free);
    map->SetTile({5, 0, 0}, locked);

    map->SetColor({0, 0, 0}, Color::blue());
    map->SetColor({5, 0, 0}, Color::blue());
    map->SetColor({9, 9, 0}, Color::blue());
    // The free tile takes the blue. The locked one keeps its own colour, black, because no
    // neighbour shares its tile and red is 0 / 8. An empty cell takes no colour and reads as
    // white.
    ExpectNear(map->GetColor({0, 0, 0}), Color::blue());
    ExpectNear(map->GetColor({5, 0, 0}), Color(0, 0, 0, 1));
    ExpectNear(map->GetColor({9, 9, 0}), Color::white());

    // A redraw keeps the set colour; a new tile drops it.
    map->RefreshTile({0, 0, 0});
    ExpectNear(map->GetColor({0, 0, 0}), Color::blue());
    // Goes by way of another tile, because setting the tile that a cell already holds changes
    // nothing and the blue would stay.
    map->SetTile({0, 0, 0}, locked);
    map->SetTile({0, 0, 0}, free);
    ExpectNear(map->GetColor({0, 0, 0}), Color(0, 0, 0, 1));
}

TEST_F(TilemapTest, AnimationDataIsKeptPerCell) {
    auto* animated = NewTile<AnimatedTestTile>();
    JoiningTile* still = NewTile();
    map->SetTile({3, 0, 0}, animated);
    map->SetTile({4, 0, 0}, still);
    // The speed is the cell's x, hence 3. The plain tile supplies no animation data, so its cell
    // has none to return.
    ASSERT_NE(map->GetCellAnimation({3, 0, 0}), nullptr);
    EXPECT_EQ(map->GetCellAnimation({3, 0, 0})->animationSpeed, 3.0f);
    EXPECT_EQ(map->GetCellAnimation({4, 0, 0}), nullptr);
}

}  // namespace

// Cells are stored in blocks; coordinates on either side of a block's edge, negative ones and
// other z planes included, must stay distinct cells that still see each other as neighbours.
TEST_F(TilemapTest, CellsAcrossStorageEdgesStayDistinctAndJoined) {
    // The values lie on both sides of multiples of 16, such as 15 and 16 or -17 and -16. The step
    // from -1 to 0 matters most: C++ division rounds towards zero, so -1 / 16 and 0 / 16 are both
    // 0 and would land in the same block.
    const int edges[] = {-33, -17, -16, -1, 0, 15, 16, 31, 32};
    JoiningTile* tile = NewTile();
    JoiningTile* other = NewTile();
    std::vector<Vector3Int> cells;
    for (int z : {-1, 0, 1})
        for (int y : edges)
            for (int x : edges) {
                // Alternate the two tiles, so a cell mixed up with another shows the wrong tile.
                map->SetTile({x, y, z}, ((x + y + z) & 1) ? tile : other);
                cells.push_back({x, y, z});
            }
    for (const Vector3Int& c : cells) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        // The & 1 gives 0 or 1 for negative sums too, where % 2 could give -1.
        EXPECT_EQ(map->GetTile(c), ((c.x + c.y + c.z) & 1) ? tile : other);
    }
    // Nine values for x, nine for y and three planes make 243 cells; a cell stored over another
    // would lower the count.
    EXPECT_EQ(map->cellCount(), static_cast<int>(cells.size()));
    std::vector<Vector3Int> visited;
    map->ForEachCell([&](const Vector3Int& c, const TileData&) { visited.push_back(c); });
    EXPECT_TRUE(SameCells(visited, cells));
    // Neither cell was set, though both lie right beside filled ones, at x = -1 and in plane 1.
    EXPECT_FALSE(map->HasTile({-2, 0, 0}));
    EXPECT_FALSE(map->HasTile({0, 0, 2}));

    // A 3 x 3 block centred on a corner shared by four storage blocks joins as one.
    map->ClearAllTiles();
    EXPECT_EQ(map->cellCount(), 0);
    Fill(tile, -1, -1, 1, 1);
    EXPECT_EQ(Neighbours({0, 0, 0}), 8.0f);
    EXPECT_EQ(Neighbours({-1, -1, 0}), 3.0f);
    changed.clear();
    map->SetTile({-1, 0, 0}, nullptr);
    EXPECT_EQ(Neighbours({0, 0, 0}), 7.0f);
    // This corner had three neighbours, and the cleared cell was one of them.
    EXPECT_EQ(Neighbours({-1, 1, 0}), 2.0f);
    EXPECT_EQ(changed.size(), 6u);  // the cleared cell and its five same-tile neighbours
    // These cells were filled in the first half and wiped by ClearAllTiles. Filling new cells
    // close to them must not bring the old tiles back.
    for (const Vector3Int& c : std::vector<Vector3Int>{{15, 15, 0}, {16, 16, 0}, {-17, 15, 0}})
        EXPECT_FALSE(map->HasTile(c));
}
