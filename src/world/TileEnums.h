#pragma once
#include <cstdint>

namespace Gravik {

// Tile enumerations. The values are stored in tile assets and level tile data, so they never move.

enum class TileLayer : int32_t {
    GroundAndPits = 0,
    GroundProps = 1,
    WallsAndProps = 2,
    TopProps = 3,
    Foreground = 4,
    TopForeground = 5,
    BlackFog = 6,
    BuildingRoof = 7,
    BuildingRoofProps = 8,
    BuildingWall = 9,
    BuildingWallProps = 10,
};

enum class TileExportLayer : int32_t {
    GroundAndPits = 0,
    GroundProps = 1,
    WallsAndProps = 2,
    TopProps = 3,
    Foreground = 4,
    TopForeground = 5,
    BlackFog = 6,
    GroundAndPits_0 = 7,
    GroundAndPits_1 = 8,
    GroundAndPits_2 = 9,
    GroundAndPits_3 = 10,
    GroundAndPits_4 = 11,
    GroundAndPits_5 = 12,
    BuildingRoof = 13,
    BuildingRoofProps = 14,
    BuildingWall = 15,
    BuildingWallProps = 16,
};

enum class TileTag : int32_t {
    None = 0,
    StoneFloor1a,
    StoneFloor1b,
    StoneFloor1c,
    StoneFloor1d,
    StoneFloor1e,
    StoneFloor2a,
    StoneFloor2b,
    StoneFloor2c,
    StoneFloor2d,
    StoneFloor2e,
    StoneFloor3a,
    StoneFloor3b,
    StoneFloor3c,
    StoneFloor3d,
    StoneFloor3e,
    StoneFloor4a,
    StoneFloor4b,
    StoneFloor4c,
    StoneFloor4d,
    StoneFloor4e,
    StoneFloor5a,
    StoneFloor5b,
    StoneFloor5c,
    StoneFloor5d,
    StoneFloor5e,
    StoneFloor6a,
    StoneFloor6b,
    StoneFloor6c,
    StoneFloor6d,
    StoneFloor6e,
    StoneWall = 31,
    Water = 32,
    Grass = 33,
    CliffTop = 34,
    Dirt = 35,
    Pit = 36,
    CliffSide = 37,
    CaveWall = 38,
};

enum class DestructionType : int32_t { None = 0, Wood = 1, Stone = 2, Grass = 3 };

enum class Biome : int32_t {
    None = 0,
    Forest = 1,
    FungiForest = 2,
    AncientRuins = 3,
    CrystalCaves = 4,
    MangmaMines = 5,
    Barrens = 6,
};

enum class LightSourceType : int32_t {
    None = 0,
    TorchOrange = 1,
    TorchRed = 2,
    TorchPurple = 3,
    TorchBlue = 4,
    TorchYellow = 5,
    MagmaCouldron = 6,
};

enum class LightOffsetType : int32_t {
    FloorPillar = 0,
    Wall = 1,
    LeftWall = 2,
    RightWall = 3,
    Pillar = 4,
    FloorLantern = 5,
    Crystal = 6,
    Crystal_L = 7,
    Crystal_XL = 8,
    MagmaCouldron = 9,
    IndoorProp_Furnace = 10,
};

enum class PitType : int32_t { None = 0, Pit = 1, Water = 2 };

}  // namespace Gravik
