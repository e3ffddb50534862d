/*
 * Gives the tile enumerations fixed numbers. TileExportLayer has the names of TileLayer and more,
 * but the numbers agree only from 0 to 6: BuildingRoof is 7 in TileLayer and 13 in
 * TileExportLayer, so a cast from the first to the second would turn it into GroundAndPits_0. Go
 * from one to the other by name.
 */
#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// Tile enumerations. The values are stored in tile assets and level tile data, so they never move.

GRAVIK_ENUM(TileLayer, int32_t, (GroundAndPits, 0), (GroundProps, 1), (WallsAndProps, 2), (TopProps, 3),
            (Foreground, 4), (TopForeground, 5), (BlackFog, 6), (BuildingRoof, 7), (BuildingRoofProps, 8),
            (BuildingWall, 9), (BuildingWallProps, 10));

// Stored as an 8-bit key in the level data. The reader takes BuildingWallProps as the highest
// valid key, so a larger value added here needs that bound moved too.
GRAVIK_ENUM(TileExportLayer, int32_t, (GroundAndPits, 0), (GroundProps, 1), (WallsAndProps, 2), (TopProps, 3),
            (Foreground, 4), (TopForeground, 5), (BlackFog, 6), (GroundAndPits_0, 7), (GroundAndPits_1, 8),
            (GroundAndPits_2, 9), (GroundAndPits_3, 10), (GroundAndPits_4, 11), (GroundAndPits_5, 12),
            (BuildingRoof, 13), (BuildingRoofProps, 14), (BuildingWall, 15), (BuildingWallProps, 16));

// The StoneFloor values run in fives: number n with the k-th letter is (n - 1) * 5 + k, so
// StoneFloor3c is 2 * 5 + 3 = 13.
GRAVIK_ENUM(TileTag, int32_t, (None, 0), (StoneFloor1a, 1), (StoneFloor1b, 2), (StoneFloor1c, 3),
            (StoneFloor1d, 4), (StoneFloor1e, 5), (StoneFloor2a, 6), (StoneFloor2b, 7), (StoneFloor2c, 8),
            (StoneFloor2d, 9), (StoneFloor2e, 10), (StoneFloor3a, 11), (StoneFloor3b, 12), (StoneFloor3c, 13),
            (StoneFloor3d, 14), (StoneFloor3e, 15), (StoneFloor4a, 16), (StoneFloor4b, 17),
            (StoneFloor4c, 18), (StoneFloor4d, 19), (StoneFloor4e, 20), (StoneFloor5a, 21),
            (StoneFloor5b, 22), (StoneFloor5c, 23), (StoneFloor5d, 24), (StoneFloor5e, 25),
            (StoneFloor6a, 26), (StoneFloor6b, 27), (StoneFloor6c, 28), (StoneFloor6d, 29),
            (StoneFloor6e, 30), (StoneWall, 31), (Water, 32), (Grass, 33), (CliffTop, 34), (Dirt, 35),
            (Pit, 36), (CliffSide, 37), (CaveWall, 38));

GRAVIK_ENUM(DestructionType, int32_t, (None, 0), (Wood, 1), (Stone, 2), (Grass, 3));

GRAVIK_ENUM(Biome, int32_t, (None, 0), (Forest, 1), (FungiForest, 2), (AncientRuins, 3), (CrystalCaves, 4),
            (MangmaMines, 5), (Barrens, 6));

GRAVIK_ENUM(LightSourceType, int32_t, (None, 0), (TorchOrange, 1), (TorchRed, 2), (TorchPurple, 3),
            (TorchBlue, 4), (TorchYellow, 5), (MagmaCouldron, 6));

// There is no None here: a zeroed value means FloorPillar, a real choice, unlike LightSourceType,
// where zero is None.
GRAVIK_ENUM(LightOffsetType, int32_t, (FloorPillar, 0), (Wall, 1), (LeftWall, 2), (RightWall, 3), (Pillar, 4),
            (FloorLantern, 5), (Crystal, 6), (Crystal_L, 7), (Crystal_XL, 8), (MagmaCouldron, 9),
            (IndoorProp_Furnace, 10));

GRAVIK_ENUM(PitType, int32_t, (None, 0), (Pit, 1), (Water, 2));

}  // namespace Gravik
