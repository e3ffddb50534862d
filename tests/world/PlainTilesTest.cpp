/*
 * Checks how a random tile chooses among its entries, both when asked directly with a seeded
 * generator and when a tilemap draws it into cells. The fixture builds a grid with one tilemap and
 * three plain tiles whose number doubles as their index in the list, so a pick can be read from
 * the returned tile or from the colour of a drawn cell.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "EngineTest.h"
#include "engine/base/Random.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapView.h"
#include "world/PlainTiles.h"

using namespace engine;
using namespace Gravik;

namespace {

// Marks the cells it draws with its own number in the red channel.
class NumberedTile : public BaseTile {
public:
    explicit NumberedTile(int n) : number(n) {}
    void GetTileData(const Vector3Int&, const TilemapView&, TileData& data) override {
        data.color = Color(static_cast<float>(number) / 10.0f, 0, 0, 1);
    }
    int number;
};

class RandomTileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject* gridObject = Make("Tilemap");
        gridObject->AddComponent<Grid>();
        map = Make("GroundAndPits", &gridObject->transform())->AddComponent<Tilemap>();
        for (int n = 0; n < 3; ++n) numbered.push_back(new NumberedTile(n));
        random_ = new RandomTile();
        random_->UsesTiles = true;
        random_->Tiles.assign(numbered.begin(), numbered.end());
    }
    void TearDown() override {
        for (BaseTile* tile : numbered) Object::DestroyImmediate(tile);
        Object::DestroyImmediate(random_);
        EngineTest::TearDown();
    }
    // Starts a fresh generator for each seed from 0 to draws - 1, so the set is the same on every
    // run. The list must hold only NumberedTile entries for the cast, and at least one of them,
    // since a null pick would be dereferenced.
    std::set<int> PicksOver(int draws) {
        std::set<int> picks;
        for (uint32_t seed = 0; seed < static_cast<uint32_t>(draws); ++seed) {
            TileRng rng(seed);
            picks.insert(static_cast<NumberedTile*>(random_->GetRandomTile(rng))->number);
        }
        return picks;
    }
    // Undoes the division by ten in NumberedTile. The added half rounds before the cast truncates:
    // 1.9999 becomes 2.4999 and still reads as 2.
    int Shown(const Vector3Int& cell) {
        return static_cast<int>(map->GetCellData(cell)->color.r * 10.0f + 0.5f);
    }

    Tilemap* map = nullptr;
    std::vector<BaseTile*> numbered;
    RandomTile* random_ = nullptr;
};

TEST_F(RandomTileTest, ChancesDecideWhichEntriesCanBeTaken) {
    struct Case {
        std::vector<float> chances;
        std::set<int> picks;
    };
    const std::vector<Case> cases = {
        {{}, {0, 1, 2}},      // 1/n each, walking round until one is taken
        {{0.5f}, {0, 1}},     // past the last chance the entry is taken without a roll
        {{0.0f, 0.3f}, {0}},  // a chance of 0 or less is certain
        {{0.2f, 0.2f, 1.0f}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chances.size());
        random_->Chances = c.chances;
        // Equal sets demand that each expected entry turns up within 200 seeds and that no other
        // entry ever does.
        EXPECT_EQ(PicksOver(200), c.picks);
    }
}

TEST_F(RandomTileTest, AnEmptyListPicksNothingInsteadOfWalkingForever) {
    random_->Tiles.clear();
    TileRng rng(1);
    EXPECT_EQ(random_->GetRandomTile(rng), nullptr);
    EXPECT_FALSE(static_cast<bool>(random_->GetRandomSprite(rng)));
    map->SetTile({0, 0, 0}, random_);  // draws an empty cell
    EXPECT_TRUE(map->HasTile({0, 0, 0}));
}

TEST_F(RandomTileTest, ACellKeepsItsPickAcrossRedrawsAndLeavesTheSharedGeneratorAlone) {
    std::vector<Vector3Int> cells;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) cells.push_back({x, y, 0});
    // One shared asset fills all 64 cells, so any difference between them comes from the cell and
    // not from the tile.
    std::vector<TileAsset*> list(cells.size(), random_);
    map->SetTiles(cells, list);

    std::set<int> shown;
    for (const Vector3Int& c : cells) shown.insert(Shown(c));
    EXPECT_GT(shown.size(), 1u) << "every cell shows the same entry";

    // Same x + y, other z: the same pick.
    map->SetTile({4, 3, 2}, random_);
    // Both cells sum to 7.
    EXPECT_EQ(Shown({2, 5, 0}), Shown({4, 3, 0}));
    EXPECT_EQ(Shown({4, 3, 2}), Shown({4, 3, 0}));

    // Notes the first value after seeding, then seeds again, so the same value comes next only if
    // the redraws below neither reseed the shared generator nor draw from it.
    Random::InitState(77);
    const float expected = Random::value();
    Random::InitState(77);
    std::vector<int> before;
    for (const Vector3Int& c : cells) before.push_back(Shown(c));
    for (const Vector3Int& c : cells) map->RefreshTile(c);
    EXPECT_EQ(Random::value(), expected) << "a redraw reseeded the shared generator";
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(Shown(cells[i]), before[i]);
}

}  // namespace
