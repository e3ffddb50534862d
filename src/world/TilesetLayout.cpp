/*
 * Picks the sprite an auto-tiled cell shows in two steps: GetMask packs the state of the
 * neighbouring cells into an int, and GetSpriteIndex turns that int into a position in the
 * layout's sprite sheet. The bits differ per layout (left is 64 in Terrain but 8 in Path), so both
 * steps must be given the same layout. HasThisTile decides for all of them which neighbours count
 * as joined. Cliff sides also search the scene's tile maps for the cliff top above them, and their
 * mask is already the sprite index.
 */
#include "world/TilesetLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/reflect/Reflect.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapView.h"
#include "world/AdvancedTile.h"
#include "world/BaseTile.h"
#include "world/TilemapUtility.h"

using engine::TilemapView;
using engine::Vector3Int;
using namespace Gravik;

namespace Gravik {

// The position in this array is the sprite index, so moving an entry changes the picture drawn:
// 255, with all neighbours joined, sits at 16, and 1, with only the upper one, at 35. An entry
// that ReduceBlobMask never returns would never be matched.
const std::array<int32_t, 49> TilesetLayoutUtility::BlobLayout = {
    0,  4,   68,  92,  116, 64,  -1,   //
    16, 28,  124, 127, 245, 84,  80,   //
    17, 31,  255, 247, 221, 125, 113,  //
    29, 119, 215, 193, 7,   223, 241,  //
    23, 213, 93,  112, 20,  87,  209,  //
    1,  21,  95,  253, 117, 85,  81,   //
    -1, 5,   71,  199, 197, 69,  65,
};

namespace {

// A neighbour relative to the cell, with y pointing up, and the bit it sets when joined.
struct Offset {
    int dx, dy, bit;
};

int MaskOf(const Offset* offsets, size_t count, const Vector3Int& p, const TilemapView& map, BaseTile* tile) {
    int mask = 0;
    for (size_t i = 0; i < count; ++i)
        if (TilesetLayoutUtility::HasThisTile(tile, p + Vector3Int(offsets[i].dx, offsets[i].dy, 0), map))
            mask |= offsets[i].bit;
    return mask;
}

// Takes the count from the array's type, so a table and its length cannot drift apart.
template <size_t N>
int MaskOf(const Offset (&offsets)[N], const Vector3Int& p, const TilemapView& map, BaseTile* tile) {
    return MaskOf(offsets, N, p, map, tile);
}

// Clockwise from the cell above: the sides hold bits 1, 4, 16 and 64 with the corners between
// them, which the constants in ReduceBlobMask depend on.
constexpr Offset kTerrain[] = {{0, 1, 1},   {1, 1, 2},    {1, 0, 4},   {1, -1, 8},
                               {0, -1, 16}, {-1, -1, 32}, {-1, 0, 64}, {-1, 1, 128}};
constexpr Offset kFourSides[] = {{0, 1, 1}, {1, 0, 2}, {0, -1, 4}, {-1, 0, 8}};
// The sides fill the low four bits and the corners the next four, the split
// GetSpriteIndexForCliffTopTile tests. Bit 256 stays free for the random choice that GetMask adds.
constexpr Offset kCliffTop[] = {{-1, 0, 1},  {0, -1, 2},   {1, 0, 4},  {0, 1, 8},
                                {1, -1, 16}, {-1, -1, 32}, {1, 1, 64}, {-1, 1, 128}};
// Corners low and sides high, the reverse of kCliffTop, so that mask >> 4 leaves the sides alone.
constexpr Offset kTerrainOld[] = {{-1, 1, 1}, {1, 1, 2},  {1, -1, 4},  {-1, -1, 8},
                                  {0, 1, 16}, {1, 0, 32}, {0, -1, 64}, {-1, 0, 128}};
constexpr Offset kVertical[] = {{0, 1, 1}, {0, -1, 2}};
constexpr Offset kHorizontal[] = {{-1, 0, 1}, {1, 0, 2}};

// The cliff top over a wall column: the topmost auto-tiled cliff-top tile at `top`, and the
// position in its plain sheet of the sprite it shows there.
bool FindCliffTopOver(const Vector3Int& top, TilesetLayout& layout, int& sprite) {
    engine::Tilemap* map = nullptr;
    AdvancedTile* cliffTop = TilemapUtility::FindTileByType<AdvancedTile>(
        top, &map, [](const AdvancedTile& t) { return TilesetLayoutUtility::IsCliffTop(t.Layout); });
    if (!cliffTop || !map) return false;
    engine::TileData data;
    // Asks the tile what it shows at this cell, since the index itself is not stored; the search
    // below recovers it from the sprite.
    cliffTop->GetTileData(top, map->view(), data);
    layout = cliffTop->Layout;
    // Stays -1 when the sprite shown is not in the plain sheet. The top still counts as found, and
    // GetCliffSideIndex then falls through to the middle piece of the wall.
    sprite = -1;
    const auto& sheet = cliffTop->Sprites();
    for (size_t i = 0; i < sheet.size(); ++i)
        if (data.sprite && sheet[i] == data.sprite) {
            sprite = static_cast<int>(i);
            break;
        }
    return true;
}

int CliffSideMask(const Vector3Int& p, const TilemapView& map, BaseTile* tile) {
    const bool below = TilesetLayoutUtility::HasThisTile(tile, p + Vector3Int(0, -1, 0), map);
    // Climbs to the first cell that is no longer this wall, where the cliff top has to stand. From
    // the bottom of a wall three cells high, top ends at p.y + 3.
    Vector3Int top = p + Vector3Int(0, 1, 0);
    while (TilesetLayoutUtility::HasThisTile(tile, top, map)) top.y += 1;
    TilesetLayout layout = TilesetLayout::CliffTop_Square;
    int sprite = -1;
    const bool found = FindCliffTopOver(top, layout, sprite);
    // True only at the foot of a column whose two lower diagonals are wall while the cell straight
    // below is not.
    const bool sides = TilesetLayoutUtility::HasThisTile(tile, p + Vector3Int(-1, -1, 0), map) &&
                       TilesetLayoutUtility::HasThisTile(tile, p + Vector3Int(1, -1, 0), map) && !below;
    return TilesetLayoutUtility::GetCliffSideIndex(below, sides, found, layout, sprite);
}

}  // namespace

// Two cells join when they hold the same tile asset or when either tile accepts the other's tag. A
// tile tagged None joins only itself, and an empty cell joins nothing, not even a null tile.
bool TilesetLayoutUtility::HasThisTile(BaseTile* tile, const Vector3Int& position,
                                       const TilemapView& tilemap) {
    BaseTile* other = tilemap.GetTile<BaseTile>(position);
    if (other != nullptr && other == tile) return true;
    if (tile == nullptr || tile->TileTag == TileTag::None || other == nullptr) return false;
    return other->TileTag == tile->TileTag || tile->HasTag(other->TileTag) || other->HasTag(tile->TileTag);
}

// Drops each corner that lacks one of its two adjoining sides, because such a corner does not
// change the picture. Up, up-right and down-right make 11; without right and down both corners go
// and 1 remains. Without this step most raw masks would have no entry in BlobLayout.
int TilesetLayoutUtility::ReduceBlobMask(int m) {
    int r = m;
    if (!(m & 1)) r &= 0x7D;
    if (!(m & 4)) r &= 0xF5;
    if (!(m & 16)) r &= 0xD7;
    if (!(m & 64)) r &= 0x5F;
    return r;
}

// Depends on x + y alone, so a cell keeps its value on every redraw and cells on a falling
// diagonal share it. Sums 1, 2, 3 and 4 give 3, 6, 9 and 13, so SimulateRandomChance answers true,
// false, true, true.
int TilesetLayoutUtility::GetPseudoRandomNumber(int x, int y) {
    const float product = static_cast<float>(x + y) * 3.1415927f;
    return static_cast<int>(std::nearbyint(product));  // the default rounding sends halves to even
}

int TilesetLayoutUtility::GetMask(TilesetLayout layout, const Vector3Int& p, const TilemapView& map,
                                  BaseTile* tile) {
    auto has = [&](int dx, int dy) { return HasThisTile(tile, p + Vector3Int(dx, dy, 0), map); };
    switch (layout) {
        case TilesetLayout::Terrain:
            return ReduceBlobMask(MaskOf(kTerrain, p, map, tile));
        case TilesetLayout::Path:
        case TilesetLayout::NineSlice:
            return MaskOf(kFourSides, p, map, tile);
        case TilesetLayout::CliffTop_Square:
        case TilesetLayout::CliffTop_Organic:
            // Bit 256 lies above the eight neighbour bits. The organic layout reads it to choose
            // between two corner shapes; the square layout masks it off.
            return MaskOf(kCliffTop, p, map, tile) | (SimulateRandomChance(p.x, p.y) ? 256 : 0);
        case TilesetLayout::CliffSide_Organic:
        case TilesetLayout::CliffSide_Square:
            return CliffSideMask(p, map, tile);
        case TilesetLayout::Terrain_Old:
            return MaskOf(kTerrainOld, p, map, tile);
        case TilesetLayout::ThreeSliceVertical:
            return MaskOf(kVertical, p, map, tile);
        case TilesetLayout::ThreeSliceHorizontal:
            return MaskOf(kHorizontal, p, map, tile);
        case TilesetLayout::SideWall: {
            // The left neighbour adds 1 and the right one 2. The later + 1 keeps the result from
            // being 0, which could not carry the sign that tells whether the same tile stands two
            // cells up.
            const int f = (has(-1, 0) ? 1 : 0) + (has(1, 0) ? 2 : 0);
            return has(0, 2) ? -(f + 1) : f + 1;
        }
    }
    return 0;
}

// GetDefaultSpriteIndex passes mask -1 through here, so every function called below has to cope
// with a negative mask.
int TilesetLayoutUtility::GetSpriteIndex(int mask, TilesetLayout layout) {
    switch (layout) {
        case TilesetLayout::Terrain:
            return GetSpriteIndexForTerrainTile(mask);
        case TilesetLayout::Path:
            return GetSpriteIndexForPathTile(mask);
        case TilesetLayout::NineSlice:
            return GetSpriteIndexForNineSliceTile(mask);
        case TilesetLayout::CliffTop_Square:
            return GetSpriteIndexForCliffTopTile_Square(mask);
        case TilesetLayout::CliffSide_Organic:
            return GetSpriteIndexForCliffSideTile_Organic(mask);
        case TilesetLayout::CliffTop_Organic:
            return GetSpriteIndexForCliffTopTile_Organic(mask);
        case TilesetLayout::CliffSide_Square:
            return GetSpriteIndexForCliffSideTile_Square(mask);
        case TilesetLayout::Terrain_Old:
            return GetSpriteIndexForTerrainOldTile(mask);
        case TilesetLayout::ThreeSliceVertical:
        case TilesetLayout::ThreeSliceHorizontal:
            return GetSpriteIndexForThreeSlice(mask);
        case TilesetLayout::SideWall:
            return GetSpriteIndexForSideWall(mask);
    }
    return -1;
}

int TilesetLayoutUtility::GetNumSpritesRequiredForLayout(TilesetLayout layout) {
    switch (layout) {
        case TilesetLayout::Terrain:
        case TilesetLayout::Terrain_Old:
            return 47;
        case TilesetLayout::Path:
            return 16;
        case TilesetLayout::NineSlice:
            return 9;
        // Tops and sides are numbered as one sheet: square tops use 0 to 12, and the sides under a
        // square top 13 to 18.
        case TilesetLayout::CliffTop_Square:
        case TilesetLayout::CliffSide_Square:
            return 19;
        case TilesetLayout::CliffSide_Organic:
        case TilesetLayout::CliffTop_Organic:
            return 27;
        case TilesetLayout::ThreeSliceVertical:
        case TilesetLayout::ThreeSliceHorizontal:
            return 3;
        case TilesetLayout::SideWall:
            return 5;
    }
    return -1;
}

// The match is exact, so the mask must be reduced first: a raw 11 is not in the sheet, while its
// reduced form 1 gives 35.
int TilesetLayoutUtility::GetSpriteIndexForTerrainTile(int mask) {
    // -1 finds the first empty cell of the sheet, which is the default sprite.
    auto it = std::find(BlobLayout.begin(), BlobLayout.end(), mask);
    return it == BlobLayout.end() ? -1 : static_cast<int>(it - BlobLayout.begin());
}

// Indexed by the kFourSides bits, so right and down (2 + 4) give sprite 1. A mask out of range
// gets 12, the same as a cell with no neighbours.
int TilesetLayoutUtility::GetSpriteIndexForPathTile(int mask) {
    static constexpr int kIndex[16] = {12, 8, 13, 9, 0, 4, 1, 5, 15, 11, 14, 10, 3, 7, 2, 6};
    return mask >= 0 && mask < 16 ? kIndex[mask] : 12;
}

// Right and down joined (6) is the upper left corner, sprite 0. A single neighbour or two opposite
// ones have no piece of their own and use the centre, 4.
int TilesetLayoutUtility::GetSpriteIndexForNineSliceTile(int mask) {
    static constexpr int kIndex[16] = {9, 4, 4, 6, 4, 4, 0, 3, 4, 8, 4, 7, 2, 5, 1, 4};
    return mask >= 0 && mask < 16 ? kIndex[mask] : 4;
}

// Here the random bit becomes the corner choice: left and up joined (9) give 18, and 9 + 256 gives
// 12.
int TilesetLayoutUtility::GetSpriteIndexForCliffTopTile_Organic(int mask) {
    return GetSpriteIndexForCliffTopTile(mask & ~256, (mask & 256) != 0);
}

int TilesetLayoutUtility::GetSpriteIndexForCliffTopTile(int mask, bool square) {
    mask &= ~256;
    switch (mask & 0xF) {
        case 3:
            return square ? 2 : 13;
        case 6:
            return square ? 0 : 14;
        case 7:
            return 1;
        case 9:
            return square ? 12 : 18;
        case 11:
            return 7;
        case 12:
            return square ? 10 : 19;
        case 13:
            return 11;
        case 14:
            return 5;
        default:
            // Reached with all four sides joined, or with a set of sides that has no piece of its
            // own. The first missing corner in this order wins, so a cell with no neighbours shows
            // 3, and 6 needs all four corners.
            if (!(mask & 16)) return 3;
            if (!(mask & 32)) return 4;
            if (!(mask & 64)) return 8;
            return (mask & 128) ? 6 : 9;
    }
}

// The values of g are the bottom corner sprites from GetSpriteIndexForCliffTopTile: 10 and 12 are
// the square ones, 18 and 19 the organic ones. Renumbering them there means changing them here, or
// the wall's edges stop lining up with its top. An organic top showing 12 gives 17 with wall below
// and 22 at the foot.
int TilesetLayoutUtility::GetCliffSideIndex(bool below, bool downSides, bool found, TilesetLayout layout,
                                            int g) {
    if (!found) return below ? 16 : 21;
    // Comes before the corner cases, so such a foot is drawn as the middle piece of a wall that
    // continues downwards, even under a corner of the top.
    if (downSides) return layout == TilesetLayout::CliffTop_Square ? 14 : 16;
    if (layout == TilesetLayout::CliffTop_Square) {
        if (g == 10) return below ? 13 : 16;
        if (g == 12) return below ? 15 : 18;
        return below ? 14 : 17;
    }
    switch (g) {
        case 10:
            return below ? 15 : 20;
        case 12:
            return below ? 17 : 22;
        case 18:
            return below ? 23 : 25;
        case 19:
            return below ? 24 : 26;
        default:
            return below ? 16 : 21;
    }
}

namespace {
// The mask is a finished index from GetCliffSideIndex and passes straight through. A negative one,
// as in the default sprite request, takes the layout's middle piece.
int CliffSideIndex(int mask, int fallback) {
    if (mask < 0) return fallback;
    return mask == 0 ? -1 : mask;
}
}  // namespace

int TilesetLayoutUtility::GetSpriteIndexForCliffSideTile_Square(int mask) {
    return CliffSideIndex(mask, 14);
}

int TilesetLayoutUtility::GetSpriteIndexForCliffSideTile_Organic(int mask) {
    return CliffSideIndex(mask, 16);
}

// The high four bits select the case by sides, and a corner is consulted only when both sides next
// to it are joined. Up and right joined (48) give 35, or 14 with the up-right corner as well (50).
// A negative mask gives -1.
int TilesetLayoutUtility::GetSpriteIndexForTerrainOldTile(int mask) {
    const int h = mask >> 4;
    if (h < 0 || h > 15) return -1;
    const int d = mask & 0xF;
    const int ul = d & 1, ur = (d >> 1) & 1, dr = (d >> 2) & 1, dl = (d >> 3) & 1;
    switch (h) {
        case 0:
            return 11;
        case 1:
            return 20;
        case 2:
            return 42;
        case 3:
            return ur ? 14 : 35;
        case 4:
            return 6;
        case 5:
            return 13;
        case 6:
            return dr ? 0 : 21;
        case 7:
            return std::array{28, 24, 31, 7}[ur + 2 * dr];
        case 8:
            return 44;
        case 9:
            return ul ? 16 : 37;
        case 10:
            return 43;
        case 11:
            return std::array{36, 45, 46, 15}[ul + 2 * ur];
        case 12:
            return dl ? 2 : 23;
        case 13:
            return std::array{30, 25, 32, 9}[ul + 2 * dl];
        case 14:
            return std::array{22, 39, 38, 1}[dr + 2 * dl];
        default:
            return std::array{29, 19, 17, 18, 3, 40, 10, 33, 5, 12, 41, 34, 4, 27, 26, 8}[d];
    }
}

// Serves both directions, since bit 1 is the neighbour above or to the left and bit 2 the one
// below or to the right. With only the first joined the cell is the far end, sprite 2; with both
// or neither it is the middle.
int TilesetLayoutUtility::GetSpriteIndexForThreeSlice(int mask) {
    switch (mask) {
        case 1:
            return 2;
        case 2:
            return 0;
        default:
            return 1;
    }
}

// The size of the mask picks the piece and its sign is carried over to the index. With only the
// right neighbour joined and the same tile two cells up, the mask is -3 and the result -2.
int TilesetLayoutUtility::GetSpriteIndexForSideWall(int mask) {
    int index;
    switch (std::abs(mask)) {
        case 2:
            index = 5;
            break;
        case 3:
            index = 2;
            break;
        case 4:
            index = 4;
            break;
        default:
            index = 1;
    }
    return mask < 0 ? -index : index;
}

}  // namespace Gravik

GRAVIK_REFLECT(TilesetLayout, "TilesetLayout") {
    type.Values();
}
