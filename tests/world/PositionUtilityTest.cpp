#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "world/PlainTiles.h"
#include "world/PositionUtility.h"

using namespace engine;
using namespace Gravik;

namespace {

// A room ten cells wide and six high: walls round it, a 2 x 2 pit and a strip of water inside.
//   ##########  y 5
//   #........#
//   #..oo.ww.#
//   #..oo....#
//   #........#
//   ##########  y 0
class PositionUtilityTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        SetFrameDelta(0.02f);
        walls = AddMap("WallsAndProps");
        walls->sceneObject().SetLayer(14);
        walls->sceneObject().AddComponent<TilemapCollider2D>();
        pits = AddMap("GroundAndPits_1");
        pits->sceneObject().SetLayer(15);
        pits->sceneObject().AddComponent<TilemapCollider2D>();
        auto* wall = NewTile<SimpleTile>("Wall");
        wall->ColliderType = TileColliderType::Grid;
        auto* pit = NewTile<SimpleTile>("Pit");
        pit->ColliderType = TileColliderType::Grid;
        pit->TileTag = TileTag::Pit;
        auto* water = NewTile<SimpleTile>("Water");
        water->ColliderType = TileColliderType::Grid;
        water->TileTag = TileTag::Water;
        const std::vector<std::string> rows = {"##########", "#........#", "#..oo.ww.#",
                                               "#..oo....#", "#........#", "##########"};
        Paint(*walls, rows, '#', wall, 5);
        Paint(*pits, rows, 'o', pit, 5);
        Paint(*pits, rows, 'w', water, 5);
        Step();
    }
    Tilemap* walls = nullptr;
    Tilemap* pits = nullptr;
};

TEST_F(PositionUtilityTest, FreeSpotsAvoidWallsAndPitsUnlessPitsAreAllowed) {
    struct Case {
        Vector3 position;
        float radius;
        bool pitValid;
        bool valid;
    };
    const std::vector<Case> cases = {
        {{1.5f, 1.5f, 0}, 0.0f, false, true},   // floor
        {{0.5f, 2.5f, 0}, 0.0f, false, false},  // wall
        {{3.5f, 2.5f, 0}, 0.0f, false, false},  // pit
        {{3.5f, 2.5f, 0}, 0.0f, true, true},    // pit, allowed
        {{1.5f, 1.5f, 0}, 0.6f, false, false},  // the circle reaches the wall below
        {{5.5f, 1.5f, 0}, 0.4f, false, true},
        {{5.5f, 2.5f, 0}, 0.6f, true, true},  // touches only pit and water, allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.ToString() + " r " + std::to_string(c.radius));
        SceneObject* hit = nullptr;
        EXPECT_EQ(PositionUtility::IsPositionValid(c.position, hit, c.radius, c.pitValid), c.valid);
        EXPECT_EQ(hit != nullptr, !c.valid);
    }
    SceneObject* hit = nullptr;
    PositionUtility::IsPositionValid({0.5f, 2.5f, 0}, hit);
    EXPECT_EQ(hit, &walls->sceneObject());
}

TEST_F(PositionUtilityTest, RandomSpotNearAPointTakesAnyFreeCandidateTheLastOneToo) {
    Random::InitState(7);
    Vector3 spot;
    // One try in a ring that lies wholly on the floor: that one candidate is taken.
    EXPECT_TRUE(PositionUtility::TryGetRandomValidPositionNear({7.5f, 1.5f, 0}, 0.0f, 0.2f, 0.4f, spot, 1));
    EXPECT_TRUE(PositionUtility::IsPositionValid(spot));
    EXPECT_NEAR((Vector2(spot.x, spot.y) - Vector2(7.5f, 1.5f)).magnitude(), 0.3f, 0.11f);
    // A ring inside the pit never has a free spot; the last candidate is kept.
    spot = Vector3(99, 99, 99);
    EXPECT_FALSE(PositionUtility::TryGetRandomValidPositionNear({4.0f, 3.0f, 0}, 0.0f, 0.1f, 0.5f, spot, -5));
    EXPECT_LT((Vector2(spot.x, spot.y) - Vector2(4.0f, 3.0f)).magnitude(), 0.51f);
    EXPECT_FALSE(PositionUtility::TryGetRandomValidPositionNear({7.5f, 1.5f, 0}, 0.0f, 0.2f, 0.4f, spot, 0));
}

TEST_F(PositionUtilityTest, ReachAlongADirectionStopsAtTheFirstWall) {
    struct Case {
        Vector3 from, direction;
        float magnitude, radius;
        bool pitInvalid;
        Vector3 reached;
        bool hitWall;
    };
    const std::vector<Case> cases = {
        {{1.5f, 4.5f, 0}, {2, 0, 0}, 10.0f, 0.0f, false, {9.0f, 4.5f, 0}, true},  // ray to the east wall
        {{5.0f, 4.5f, 0}, {-1, 0, 0}, 2.0f, 0.0f, false, {3.0f, 4.5f, 0}, false},
        {{1.5f, 2.5f, 0}, {1, 0, 0}, 4.0f, 0.0f, true, {3.0f, 2.5f, 0}, true},    // the pit counts
        {{1.5f, 2.5f, 0}, {1, 0, 0}, 4.0f, 0.0f, false, {5.5f, 2.5f, 0}, false},  // it does not
        {{2.0f, 4.5f, 0}, {1, 0, 0}, 10.0f, 0.25f, false, {8.75f, 4.5f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " along " + c.direction.ToString());
        bool hitWall = false;
        const Vector3 got = PositionUtility::GetValidPositionInDirection(c.from, c.direction, c.magnitude,
                                                                         c.pitInvalid, hitWall, c.radius);
        EXPECT_NEAR(got.x, c.reached.x, 1e-3f);
        EXPECT_NEAR(got.y, c.reached.y, 1e-3f);
        EXPECT_EQ(got.z, 0.0f);
        EXPECT_EQ(hitWall, c.hitWall);
    }
}

TEST_F(PositionUtilityTest, PitsTellTheirKindFromTheTileBeneath) {
    PitType type = PitType::None;
    Biome biome = Biome::FungiForest;
    EXPECT_TRUE(PositionUtility::IsOverPit({3.5f, 2.5f, 0}, type, biome));
    EXPECT_EQ(type, PitType::Pit);
    EXPECT_EQ(biome, Biome::None);
    EXPECT_FALSE(PositionUtility::IsOverPit({1.5f, 2.5f, 0}, type, biome));
    EXPECT_EQ(type, PitType::None);

    LogCapture log;
    EXPECT_TRUE(PositionUtility::IsOverPit({6.5f, 3.5f, 0}, type, biome));
    EXPECT_EQ(type, PitType::Water);
    EXPECT_EQ(biome, Biome::Forest);
    EXPECT_TRUE(log.Contains(LogType::Error, "Pit type 'Water' must have a biome type (cannot be 'None')"));

    // A pit collider with no tile under the point counts as a pit only for the plain question.
    auto* extra = pits->sceneObject().AddComponent<BoxCollider2D>();
    extra->SetOffset({8.5f, 1.5f});
    Step();
    log.Clear();
    EXPECT_TRUE(PositionUtility::IsOverPit({8.5f, 1.5f, 0}));
    EXPECT_FALSE(PositionUtility::IsOverPit({8.5f, 1.5f, 0}, type, biome));
    EXPECT_TRUE(log.Contains(LogType::Error, "is null at position"));
}

TEST_F(PositionUtilityTest, PitAlongTheWayIsFoundPastItsEdge) {
    Vector3 pit;
    EXPECT_TRUE(PositionUtility::IsPitInDirection({1.5f, 2.5f, 0}, {1, 0, 0}, 4.0f, pit));
    EXPECT_NEAR(pit.x, 3.5f, 1e-3f);  // the edge at 3, then half a unit on
    EXPECT_FALSE(PositionUtility::IsPitInDirection({1.5f, 4.5f, 0}, {1, 0, 0}, 4.0f, pit));
    EXPECT_NEAR(pit.x, 2.5f, 1e-3f);  // no pit: the position plus the direction once
    // Shorter than the padding: only the end point is tested.
    EXPECT_FALSE(PositionUtility::IsPitInDirection({2.7f, 2.5f, 0}, {1, 0, 0}, 0.2f, pit));
    EXPECT_TRUE(PositionUtility::IsPitInDirection({2.9f, 2.5f, 0}, {1, 0, 0}, 0.3f, pit));
}

}  // namespace
