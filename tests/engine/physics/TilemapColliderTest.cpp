#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/scene/Transform.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"

using namespace engine;

namespace {

class SolidTile : public TileAsset {
public:
    TileColliderType collider = TileColliderType::Grid;
    void GetTileData(const Vector3Int&, const TilemapView&, TileData& data) override {
        data.colliderType = collider;
    }
};

// Redraws its 3 x 3 neighbourhood when a cell changes, as auto-tiling walls do.
class JoiningWall : public SolidTile {
public:
    void RefreshTile(const Vector3Int& p, const TilemapView& map) override {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (map.GetTile(p + Vector3Int(dx, dy, 0)) == this)
                    map.RefreshTile(p + Vector3Int(dx, dy, 0));
    }
};

class TilemapColliderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameDelta(0.02f);
        root = Make("Tilemap");
        root->AddComponent<Grid>();
        walls = Make("WallsAndProps", &root->transform());
        map = walls->AddComponent<Tilemap>();
        floor.collider = TileColliderType::None;
    }
    void TearDown() override { EngineTest::TearDown(); }

    // A square room of `size` cells: walls around, floor inside.
    void Room(int size, TileAsset* wall) {
        std::vector<Vector3Int> cells;
        std::vector<TileAsset*> tiles;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                cells.push_back({x, y, 0});
                bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                tiles.push_back(edge ? wall : &floor);
            }
        map->SetTiles(cells, tiles);
    }

    SceneObject* root = nullptr;
    SceneObject* walls = nullptr;
    Tilemap* map = nullptr;
    SolidTile floor;
    SolidTile wall;
    JoiningWall joining;
};

TEST_F(TilemapColliderTest, CellsWithColliderTilesAreSolidAndFollowChanges) {
    Room(6, &wall);
    auto* collider = walls->AddComponent<TilemapCollider2D>();
    struct Probe {
        Vector2 point;
        bool solid;
    };
    for (const Probe& p : {Probe{{0.5f, 0.5f}, true}, Probe{{5.9f, 3.2f}, true}, Probe{{2.5f, 2.5f}, false},
                           Probe{{6.1f, 3.0f}, false}}) {
        SCOPED_TRACE(::testing::Message() << p.point);
        EXPECT_EQ(Physics2D::OverlapPoint(p.point) == collider, p.solid);
    }
    // The hit collider leads to its tile map, which names the tile there.
    Collider2D* hit = Physics2D::OverlapPoint({0.5f, 3.5f});
    ASSERT_NE(hit, nullptr);
    Tilemap* under = hit->sceneObject().GetComponent<Tilemap>();
    ASSERT_EQ(under, map);
    EXPECT_EQ(under->GetTile(under->WorldToCell({0.5f, 3.5f, 0})), &wall);

    // A ray from the middle of the room stops at the inner face of the wall.
    RaycastHit2D ray = Physics2D::Raycast({3, 3}, {1, 0});
    EXPECT_EQ(ray.collider, collider);
    EXPECT_NEAR(ray.point.x, 5.0f, 1e-4f);

    map->SetTile({5, 3, 0}, nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 3.5f}), nullptr);
    map->SetTile({2, 2, 0}, &wall);
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 2.5f}), collider);

    // The map's object moved by game code takes its collider along.
    walls->transform().SetPosition({100, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({102.5f, 2.5f}), collider);
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 2.5f}), nullptr);
}

TEST_F(TilemapColliderTest, DestroyingOneCellRebuildsOnlyItsNeighbourhood) {
    struct Case {
        const char* what;
        TileAsset* tile;
        uint64_t mostShapes;
    };
    for (const Case& c : {Case{"plain wall", &wall, 1}, Case{"joining wall", &joining, 9}}) {
        SCOPED_TRACE(c.what);
        map->ClearAllTiles();
        Room(60, c.tile);
        auto* collider = walls->AddComponent<TilemapCollider2D>();
        PhysicsScene2D* scene = PhysicsScene2D::Current();
        ASSERT_NE(Physics2D::OverlapPoint({0.5f, 30.5f}), nullptr);  // built
        uint64_t before = scene->shapesBuilt();
        map->SetTile({0, 30, 0}, nullptr);
        EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 30.5f}), nullptr);
        EXPECT_NE(Physics2D::OverlapPoint({0.5f, 29.5f}), nullptr);
        // Removing the cell builds nothing new; the redrawn neighbours build one box each.
        EXPECT_LE(scene->shapesBuilt() - before, c.mostShapes - 1);
        Object::DestroyImmediate(collider);
    }
}

// A big map's collider is torn down in bulk: every shape leaves the physics world, whether it
// had its own body or shared a rigidbody's, before or after a step paired the new shapes, and a
// body resting against a wall hears the contact end.
TEST_F(TilemapColliderTest, RemovingABigMapColliderRemovesAllItsShapes) {
    class ExitCounter : public Behaviour {
    public:
        int exits = 0;
        void OnCollisionExit2D(Collision2D&) override { ++exits; }
    };
    struct Case {
        const char* what;
        bool sharedBody;
        bool stepped;
    };
    for (const Case& c : {Case{"own body", false, false}, Case{"own body, stepped", false, true},
                          Case{"on a rigidbody", true, false}, Case{"on a rigidbody, stepped", true, true}}) {
        SCOPED_TRACE(c.what);
        SceneObject* level = Make("Level", &root->transform());
        auto* levelMap = level->AddComponent<Tilemap>();
        map = levelMap;
        Room(40, &wall);
        Collider2D* other = nullptr;
        if (c.sharedBody) {
            level->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
            SceneObject* post = Make("Post", &level->transform());
            post->transform().SetLocalPosition({20.5f, 20.5f, 0});
            other = post->AddComponent<BoxCollider2D>();
        }
        auto* collider = level->AddComponent<TilemapCollider2D>();
        SceneObject* hero = Make("Hero");
        hero->transform().SetPosition({1.45f, 20.5f, 0});
        hero->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        hero->AddComponent<Rigidbody2D>();
        auto* exits = hero->AddComponent<ExitCounter>();
        ASSERT_NE(Physics2D::OverlapPoint({0.5f, 20.5f}), nullptr);  // built
        PhysicsScene2D* scene = PhysicsScene2D::Current();
        const int kept = c.sharedBody ? 2 : 1;  // the hero's circle and the post
        ASSERT_GT(scene->shapeCount() - kept, 100);
        if (c.stepped) Step();

        Object::DestroyImmediate(collider);
        EXPECT_EQ(scene->shapeCount(), kept);
        EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 20.5f}), nullptr);
        EXPECT_EQ(Physics2D::OverlapPoint({39.5f, 39.5f}), nullptr);
        if (other) {
            EXPECT_EQ(Physics2D::OverlapPoint({20.5f, 20.5f}), other);
        }
        EXPECT_EQ(exits->exits, c.stepped ? 1 : 0);
        Step();  // the world steps on without the destroyed shapes
        EXPECT_EQ(exits->exits, c.stepped ? 1 : 0);
        Object::DestroyImmediate(hero);
        Object::DestroyImmediate(level);
    }
}

TEST_F(TilemapColliderTest, AsATriggerOnACompositeItReportsTheWholeMap) {
    class Counter : public Behaviour {
    public:
        std::vector<Collider2D*> entered;
        void OnTriggerEnter2D(Collider2D& other) override { entered.push_back(&other); }
    };
    Room(6, &wall);
    walls->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    auto* composite = walls->AddComponent<CompositeCollider2D>();
    composite->SetIsTrigger(true);
    walls->AddComponent<TilemapCollider2D>()->SetUsedByComposite(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), composite);

    SceneObject* hero = Make("hero");
    hero->transform().SetPosition({3, 3, 0});
    hero->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    auto* body = hero->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    auto* counter = hero->AddComponent<Counter>();
    Step();
    EXPECT_TRUE(counter->entered.empty());
    // Touching two wall cells at once is one overlap with the map.
    body->MovePosition({0.9f, 0.9f});
    Step();
    EXPECT_EQ(counter->entered, (std::vector<Collider2D*>{composite}));
}

}  // namespace
