/*
 * Breaks tiles through DestructionManager's static call and through the delayed
 * DestroyTilesAtLocations component, then checks what remains in the tile maps, path graph, light
 * collider, scene and log. SetUp builds the same small level for each test: three tiles on the
 * wall map and one bush on the ground props map. Tests pick cells by placing location objects,
 * whose transforms are passed to the manager or hang under the component's object. Effects are
 * counted among the active scene's root objects, and walkability is read after pending graph
 * updates are flushed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/light/LightCollider2D.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "world/Destruction.h"
#include "world/PlainTiles.h"

using namespace engine;
using namespace Gravik;

namespace {

// A level ten cells wide and six high with a path graph laid over its cells, walls marked in it
// as unwalkable structures, and a destruction manager.
class DestructionTest : public LevelFixture {
protected:
    // The base SetUp comes first because AddMap parents each map to the root object it makes.
    void SetUp() override {
        LevelFixture::SetUp();
        // Map names have to match the layer a location aims at: a layer without a map of its name
        // is logged as an error, as the BuildingRoof case in the last test shows.
        props = AddMap("GroundProps");
        walls = AddMap("WallsAndProps");
        light = walls->sceneObject().AddComponent<TilemapLightCollider2D>();
        stone = Tile("StoneWall", DestructionType::Stone);
        crate = Tile("Crate", DestructionType::Wood);
        plain = Tile("PlainWall", DestructionType::None);
        bush = Tile("Bush", DestructionType::Grass);
        walls->SetTile({4, 2, 0}, stone);
        walls->SetTile({2, 2, 0}, plain);
        walls->SetTile({7, 4, 0}, crate);
        props->SetTile({6, 2, 0}, bush);
        paths = Make("Pathfinding")->AddComponent<PathSystem>();
        graph = &paths->AddGridGraph();
        // Ten by six unit nodes centred on (5, 3) span x 0 to 10 and y 0 to 6, so node (x, y)
        // covers tile cell (x, y); node (4, 2), for example, has its centre at (4.5, 2.5).
        graph->center = Vector3(5, 3, 0);
        graph->SetDimensions(10, 6, 1.0f);
        // Nodes are closed by hand for all four tiles, the bush at (6, 2) included, so that a test
        // can show its cell staying closed after the bush is gone.
        for (Vector3Int wall :
             {Vector3Int(4, 2, 0), Vector3Int(2, 2, 0), Vector3Int(7, 4, 0), Vector3Int(6, 2, 0)}) {
            GridNode* node = graph->GetNode(wall.x, wall.y);
            node->walkable = false;
            // Walkable() wants tag 0 as well as the flag, so opening a cell has to undo both.
            node->tag = 2;
        }
        // Links between nodes depend on the flags set above, so they are recalculated after the
        // loop.
        graph->RecalculateConnections();
        Make("Managers")->AddComponent<DestructionManager>();
        Step();
    }
    // The tile comes from NewTile, which records it for the fixture's TearDown to free. The Grid
    // collider makes it count as a blocking cell for the light collider.
    SimpleTile* Tile(const std::string& name, DestructionType type) {
        auto* tile = NewTile<SimpleTile>(name);
        tile->DestructionType = type;
        tile->ColliderType = TileColliderType::Grid;
        return tile;
    }
    // A location object at the point, aimed at the layer.
    Transform* Location(Vector3 at, TileLayer layer = TileLayer::WallsAndProps, Transform* parent = nullptr) {
        SceneObject* o = Make("Location", parent);
        o->transform().SetPosition(at);
        o->AddComponent<DestructionLocation>()->TargetLayer = layer;
        return &o->transform();
    }
    // Matches the start of the name only, so an instance whose name carries a suffix still counts;
    // effects parented under another object would not be found.
    int Effects(const std::string& name) {
        int n = 0;
        for (SceneObject* o : SceneManager::GetActiveScene().GetRootObjects())
            if (o->name().rfind(name, 0) == 0) ++n;
        return n;
    }
    // Graph changes are queued, so they are flushed first; without that the node could still show
    // its state from before the tiles broke.
    bool Walkable(int x, int y) {
        paths->FlushGraphUpdates();
        const GridNode* node = graph->GetNode(x, y);
        return node->walkable && node->tag == 0;
    }

    TilemapLightCollider2D* light = nullptr;
    Tilemap* props = nullptr;
    Tilemap* walls = nullptr;
    SimpleTile *stone = nullptr, *crate = nullptr, *plain = nullptr, *bush = nullptr;
    PathSystem* paths = nullptr;
    GridGraph* graph = nullptr;
};

TEST_F(DestructionTest, ClearsTheCellsWithEffectAndSoundAndOpensDestroyedWalls) {
    // The count covers the wall map alone: stone, plain and crate make 3, while the bush lies on
    // the other map.
    light->Rebuild();
    EXPECT_EQ(light->blockingCellCount(), 3);
    // (4.6, 3.2) snaps to (5, 3), half a cell back lies in cell (4, 2); the second location in
    // the same cell finds nothing left.
    DestructionManager::DestroyTilesAtTransforms({Location({4.6f, 3.2f, 0}), Location({4.5f, 2.5f, 0}),
                                                  Location({2.5f, 2.5f, 0}), Location({7.5f, 4.5f, 0}),
                                                  Location({6.5f, 2.5f, 0}, TileLayer::GroundProps)});
    EXPECT_FALSE(walls->HasTile({4, 2, 0}));
    EXPECT_FALSE(walls->HasTile({2, 2, 0}));
    EXPECT_FALSE(walls->HasTile({7, 4, 0}));
    EXPECT_FALSE(props->HasTile({6, 2, 0}));
    // Two locations hit cell (4, 2) but only one stone effect may appear, since the second finds
    // the cell already empty.
    EXPECT_EQ(Effects("StoneDestructionParticlePrefab"), 1);
    EXPECT_EQ(Effects("WoodDestructionParticlePrefab"), 1);
    EXPECT_EQ(Effects("GrassDestructionParticlePrefab"), 1);
    EXPECT_EQ(SoundLibrary::PlayingInstances("ObjectTileStoneDie").size(), 1u);
    EXPECT_EQ(SoundLibrary::PlayingInstances("ObjectCrateDie").size(), 1u);
    EXPECT_EQ(SoundLibrary::PlayingInstances("ObjectShrubDie").size(), 1u);

    // Wall cells open whatever their destruction type; a ground prop's cell is left alone.
    EXPECT_TRUE(Walkable(4, 2));
    EXPECT_TRUE(Walkable(2, 2));
    EXPECT_TRUE(Walkable(7, 4));
    EXPECT_FALSE(Walkable(6, 2));
    EXPECT_TRUE(graph->GetNode(3, 2)->HasConnection(1));  // (3, 2) links east into the opened cell
    EXPECT_EQ(light->blockingCellCount(), 0);             // the wall layer's light collider was rebuilt
}

// Each break effect plays its particles (0.5 s of emission, 0.5 s of particle life in the
// content) and then leaves the scene; breaking more tiles later adds only their own effects.
TEST_F(DestructionTest, BreakEffectsLeaveTheSceneOnceTheyHavePlayed) {
    const char* effects[] = {"StoneDestructionParticlePrefab", "WoodDestructionParticlePrefab",
                             "GrassDestructionParticlePrefab"};
    DestructionManager::DestroyTilesAtTransforms({Location({4.5f, 2.5f, 0}), Location({7.5f, 4.5f, 0}),
                                                  Location({6.5f, 2.5f, 0}, TileLayer::GroundProps)});
    // At 0.9 s the effects are still inside their 1.0 s of emission plus particle life.
    StepSeconds(0.9f);
    for (const char* name : effects) EXPECT_EQ(Effects(name), 1) << name << " gone while it plays";
    // The first call emptied this cell, so it needs a new tile to break. The first stone effect is
    // still playing, which makes two.
    walls->SetTile({4, 2, 0}, stone);
    DestructionManager::DestroyTilesAtTransforms({Location({4.5f, 2.5f, 0})});
    EXPECT_EQ(Effects("StoneDestructionParticlePrefab"), 2);
    // Now 1.1 s after the first break and 0.2 s after the second: the three old effects are gone
    // and only the newer stone effect is left.
    StepSeconds(0.2f);
    // Comparing pointers is enough here because name is copied from the same array.
    for (const char* name : effects) EXPECT_EQ(Effects(name), name == effects[0] ? 1 : 0) << name;
    StepSeconds(1.0f);
    EXPECT_EQ(Effects("StoneDestructionParticlePrefab"), 0);
}

TEST_F(DestructionTest, DelayedDestructionWaitsForGameTime) {
    SceneObject* group = Make("Breakable");
    auto* destroy = group->AddComponent<DestroyTilesAtLocations>();
    destroy->Delay = 2.0f;
    // The component is given no list of locations; it finds this one as a child of its own object.
    Location({4.5f, 2.5f, 0}, TileLayer::WallsAndProps, &group->transform());
    Step();
    destroy->DestroyTiles();
    // The two waits bracket the 2 s delay, at 1.9 s and 2.1 s. IsDestroyed turns true with the
    // tiles' removal, not with the call to DestroyTiles.
    StepSeconds(1.9f);
    EXPECT_TRUE(walls->HasTile({4, 2, 0}));
    EXPECT_FALSE(destroy->IsDestroyed());
    StepSeconds(0.2f);
    EXPECT_FALSE(walls->HasTile({4, 2, 0}));
    EXPECT_TRUE(destroy->IsDestroyed());
}

TEST_F(DestructionTest, ARestoredDestructionHappensAgainAtStartWithoutTheDelay) {
    SceneObject* group = Make("Breakable");
    auto* destroy = group->AddComponent<DestroyTilesAtLocations>();
    destroy->Delay = 5.0f;
    destroy->SetIsDestroyed(true);  // as the checkpoint restore sets it before start
    Location({4.5f, 2.5f, 0}, TileLayer::WallsAndProps, &group->transform());
    // A single step is far shorter than the 5 s delay, so an empty cell afterwards means the delay
    // was skipped.
    Step();
    EXPECT_FALSE(walls->HasTile({4, 2, 0}));
}

TEST_F(DestructionTest, WithoutAManagerOrATileMapNothingBreaksAndTheReasonIsLogged) {
    LogCapture log;
    DestructionManager::DestroyTilesAtTransforms({Location({4.5f, 2.5f, 0}, TileLayer::BuildingRoof)});
    EXPECT_TRUE(log.Contains(LogType::Error, "no tile map named BuildingRoof"));
    // Removed only after the missing map has been tested, since that error needs a manager. The
    // log is then cleared so that the next check sees new lines only.
    Object::DestroyImmediate(DestructionManager::Instance());
    log.Clear();
    DestructionManager::DestroyTilesAtTransforms({Location({4.5f, 2.5f, 0})});
    EXPECT_TRUE(log.Contains(LogType::Error, "no DestructionManager"));
    EXPECT_TRUE(walls->HasTile({4, 2, 0}));
}

}  // namespace
