#pragma once
#include <array>
#include <cstdint>

#include "engine/base/Enum.h"
#include "engine/base/VectorInt.h"

namespace engine {
class TilemapView;
}

namespace Gravik {

class BaseTile;

// How an auto-tiled tile's sprite sheet is arranged.
GRAVIK_ENUM(TilesetLayout, int32_t, (Terrain, 0), (Path, 1), (NineSlice, 2), (CliffTop_Square, 3),
            (CliffSide_Organic, 4), (CliffTop_Organic, 5), (CliffSide_Square, 6), (Terrain_Old, 7),
            (ThreeSliceVertical, 8), (ThreeSliceHorizontal, 9), (SideWall, 10));

struct TilesetLayoutX {
    // SideWall indices are signed; the variant provider resolves them.
    static bool IgnoreIndexCheck(TilesetLayout layout) { return layout == TilesetLayout::SideWall; }
};

// Neighbour masks and sprite indices per layout: pure computation over one tile map.
struct TilesetLayoutUtility {
    // The Terrain sheet, 7 x 7, row by row: the reduced mask each sprite stands for.
    static const std::array<int32_t, 49> BlobLayout;

    static int GetMask(TilesetLayout layout, const engine::Vector3Int& position,
                       const engine::TilemapView& tilemap, BaseTile* tile);
    static bool HasThisTile(BaseTile* tile, const engine::Vector3Int& position,
                            const engine::TilemapView& tilemap);
    static int GetSpriteIndex(int mask, TilesetLayout layout);
    static int GetDefaultSpriteIndex(TilesetLayout layout) { return GetSpriteIndex(-1, layout); }
    static int GetNumSpritesRequiredForLayout(TilesetLayout layout);
    static int ReduceBlobMask(int mask);
    static int GetPseudoRandomNumber(int x, int y);
    static bool SimulateRandomChance(int x, int y) { return (GetPseudoRandomNumber(x, y) & 1) != 0; }
    static bool IsCliffTop(TilesetLayout layout) {
        return layout == TilesetLayout::CliffTop_Square || layout == TilesetLayout::CliffTop_Organic;
    }
    static std::array<TilesetLayout, 2> GetCliffTopLayouts() {
        return {TilesetLayout::CliffTop_Square, TilesetLayout::CliffTop_Organic};
    }

    // The cliff-side index once the column is known: `cliffTopLayout` and `cliffTopSprite` (the
    // cliff top's sprite position in its sheet) describe the top over the column, when found.
    static int GetCliffSideIndex(bool below, bool downSidesHeldWithoutBelow, bool cliffTopFound,
                                 TilesetLayout cliffTopLayout, int cliffTopSprite);

    static int GetSpriteIndexForTerrainTile(int mask);
    static int GetSpriteIndexForTerrainOldTile(int mask);
    static int GetSpriteIndexForPathTile(int mask);
    static int GetSpriteIndexForNineSliceTile(int mask);
    static int GetSpriteIndexForCliffTopTile_Square(int mask) {
        return GetSpriteIndexForCliffTopTile(mask, true);
    }
    static int GetSpriteIndexForCliffTopTile_Organic(int mask);
    static int GetSpriteIndexForCliffTopTile(int mask, bool square);
    static int GetSpriteIndexForCliffSideTile_Square(int mask);
    static int GetSpriteIndexForCliffSideTile_Organic(int mask);
    static int GetSpriteIndexForThreeSlice(int mask);
    static int GetSpriteIndexForSideWall(int mask);
};

}  // namespace Gravik
