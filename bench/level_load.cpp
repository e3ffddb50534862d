// Loading a 256 x 256 level: its tile data read from the stored bytes, its tile maps filled
// (auto-tiled walls and pits drawn cell by cell), the wall and pit colliders built, and its path
// graph scanned against them; and destroying one wall cell of a loaded level, which must cost the
// same on a small and a large map (the collider follows only the redrawn cells).
//
// Run from the repository root (or set GRAVIK_CONTENT_DIR): the tiles are the game's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BaseTile.h"
#include "world/Destruction.h"
#include "world/LoadLevelTilemapData.h"
#include "world/TilemapData.h"
#include "world/TilemapUtility.h"

using namespace engine;
using namespace Gravik;

namespace {

// A square level of `size` cells: floor everywhere, a wall round it, and rooms of wall blocks
// and pits laid out by a fixed sequence, about a fifth of the cells walls and a twentieth pits.
std::vector<uint8_t> MakeLevel(int size) {
    auto* floor = Resources::Load<TileAsset>("Tiles/StoneFloor");
    auto* wall = Resources::Load<TileAsset>("Tiles/StoneWall");
    auto* pit = Resources::Load<TileAsset>("Tiles/Pit");
    TilemapData data;
    auto& floorCells = data.Positions[TileExportLayer::GroundAndPits_0];
    auto& wallCells = data.Positions[TileExportLayer::WallsAndProps];
    auto& pitCells = data.Positions[TileExportLayer::GroundAndPits_1];
    uint32_t state = 2463534242u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            floorCells.push_back({x, y, 0});
            const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            // Blocks of 4 x 4 cells decide together, so walls and pits come in joined shapes.
            const uint32_t block =
                (static_cast<uint32_t>(x / 4) * 73856093u) ^ (static_cast<uint32_t>(y / 4) * 19349663u);
            const uint32_t pick = (block ^ (block >> 7)) % 20;
            if (border || pick < 4)
                wallCells.push_back({x, y, 0});
            else if (pick == 4 && next() % 4 != 0)
                pitCells.push_back({x, y, 0});
        }
    data.Tiles[TileExportLayer::GroundAndPits_0].assign(floorCells.size(), floor);
    data.Tiles[TileExportLayer::WallsAndProps].assign(wallCells.size(), wall);
    data.Tiles[TileExportLayer::GroundAndPits_1].assign(pitCells.size(), pit);
    return data.GetBytes();
}

struct Level {
    World world;
    Tilemap* walls = nullptr;
    PathSystem* paths = nullptr;
    GridGraph* graph = nullptr;
    int size;

    explicit Level(int size) : size(size) {
        SceneObject* root = SceneObject::Create("Tilemap");
        root->AddComponent<Grid>();
        auto map = [root](const char* name, int layer, bool collider) {
            SceneObject* o = SceneObject::Create(name, &root->transform());
            o->SetLayer(layer);
            auto* m = o->AddComponent<Tilemap>();
            if (collider) o->AddComponent<TilemapCollider2D>();
            return m;
        };
        map("GroundAndPits_0", 0, false);
        map("GroundAndPits_1", 15, true);
        walls = map("WallsAndProps", 14, true);
        SceneObject::Create("Level")->AddComponent<LoadLevelTilemapData>();
        SceneObject::Create("Destruction")->AddComponent<DestructionManager>();
        paths = SceneObject::Create("Pathfinding")->AddComponent<PathSystem>();
        graph = &paths->AddGridGraph();
        graph->center = Vector3(size * 0.5f, size * 0.5f, 0.0f);
        graph->obstacleLayers = (1 << 14) | (1 << 15);
        graph->collisionDiameter = 0.8f;
        world.Step(0.02f);  // Awake and Start; the loader finds no level data for this scene
    }

    void Load(const std::vector<uint8_t>& bytes) {
        TilemapData data = TilemapData::FromBytes(bytes);
        LoadLevelTilemapData::LoadTilemapFromData(data);
        Physics2D::OverlapPoint(Vector2(0.5f, 0.5f));  // the colliders are built before a query
        graph->SetDimensions(size, size, 1.0f);
        graph->Scan();
    }
};

std::filesystem::path ContentRoot() {
    // The tiles' sprite references resolve and their sprites load as in the game: without both,
    // auto-tiled cells find no sprite, log it, and get no collider.
    Content::Install();
    InstallSpriteLoaders();
    const char* dir = std::getenv("GRAVIK_CONTENT_DIR");
    return dir ? dir : "content";
}

void BM_LoadLevel(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Content::SetRoot(ContentRoot());
    std::optional<Level> level;
    level.emplace(size);
    const std::vector<uint8_t> bytes = MakeLevel(size);
    int wallCells = 0;
    for (auto _ : state) {
        // Each load goes into a level as it starts: maps that hold no tiles or colliders yet. The
        // tile assets stay loaded, as they do from one level to the next.
        state.PauseTiming();
        level.reset();
        level.emplace(size);
        state.ResumeTiming();
        level->Load(bytes);
        wallCells = level->walls->cellCount();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["wall_cells"] = wallCells;
    level.reset();
    TilemapUtility::ClearCache();
    Resources::UnloadAll();
}
BENCHMARK(BM_LoadLevel)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// Leaving a loaded level: the world torn down with its tile maps' colliders, right after the load
// (no physics step between) and after one step, as when a player leaves a level they played.
void BM_LeaveLevel(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const bool stepped = state.range(1) != 0;
    Content::SetRoot(ContentRoot());
    const std::vector<uint8_t> bytes = MakeLevel(size);
    std::optional<Level> level;
    for (auto _ : state) {
        state.PauseTiming();
        level.emplace(size);
        level->Load(bytes);
        if (stepped) level->world.Step(0.02f);
        state.ResumeTiming();
        level.reset();
    }
    TilemapUtility::ClearCache();
    Resources::UnloadAll();
}
BENCHMARK(BM_LeaveLevel)
    ->ArgsProduct({{64, 256}, {0, 1}})
    ->ArgNames({"size", "stepped"})
    ->Unit(benchmark::kMillisecond);

// The reading of the bytes alone, to tell it from the filling.
void BM_ReadTileData(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Content::SetRoot(ContentRoot());
    World world;
    const std::vector<uint8_t> bytes = MakeLevel(size);
    for (auto _ : state) benchmark::DoNotOptimize(TilemapData::FromBytes(bytes));
    Resources::UnloadAll();
}
BENCHMARK(BM_ReadTileData)->Arg(256)->Unit(benchmark::kMillisecond);

// One wall cell destroyed and put back; `redrawn_cells` counts the cells whose look and collider
// part were rebuilt per destruction.
void BM_DestroyOneWallCell(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Content::SetRoot(ContentRoot());
    Level level(size);
    level.Load(MakeLevel(size));
    const Vector3Int cell(size / 2, 0, 0);  // on the border wall: a wall whatever the layout
    TileAsset* wall = level.walls->GetTile(cell);
    SceneObject* location = SceneObject::Create("Location");
    location->transform().SetPosition(Vector3(cell.x + 0.5f, cell.y + 0.5f, 0.0f));
    int64_t redrawn = 0, destroyed = 0;
    auto token = level.walls->cellsChanged.Add([&](Tilemap&, const std::vector<Vector3Int>& cells) {
        redrawn += static_cast<int64_t>(cells.size());
    });
    for (auto _ : state) {
        DestructionManager::DestroyTilesAtTransforms({&location->transform()});
        level.paths->FlushGraphUpdates();
        Physics2D::OverlapPoint(Vector2(cell.x + 0.5f, cell.y + 0.5f));
        ++destroyed;
        state.PauseTiming();
        const int64_t before = redrawn;
        level.walls->SetTile(cell, wall);
        redrawn = before;  // putting it back is not the measured destruction
        state.ResumeTiming();
    }
    level.walls->cellsChanged.Remove(token);
    state.counters["redrawn_cells"] = static_cast<double>(redrawn) / static_cast<double>(destroyed);
    TilemapUtility::ClearCache();
    Resources::UnloadAll();
}
BENCHMARK(BM_DestroyOneWallCell)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
