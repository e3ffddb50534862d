#pragma once
#include <cstdint>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Handle.h"

namespace engine {

class Sprite;  // engine/render; tile maps only carry references to sprites
class Tilemap;
class TilemapView;

// Which collider shape a cell adds to its tile map's collider.
GRAVIK_ENUM(TileColliderType, int32_t, (None, 0),
            (Sprite, 1),  // the sprite's shape; sprites carry no outline here, so this is the sprite's box
            (Grid, 2));   // the whole cell

// Switches a tile sets on its cells.
GRAVIK_ENUM(TileFlags, int32_t, (None, 0), (LockColor, 1));  // the tile's colour wins over Tilemap::SetColor
inline TileFlags operator|(TileFlags a, TileFlags b) {
    return static_cast<TileFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline bool HasFlag(TileFlags set, TileFlags flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

// Placement of a cell's sprite relative to the cell's anchor.
struct TileTransform {
    Vector3 position = Vector3::zero();
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();

    static TileTransform identity() { return {}; }
    bool operator==(const TileTransform&) const = default;
};

// What a tile answers for one cell: how it looks and what collider it adds. A tile's GetTileData
// receives it filled with these defaults.
struct TileData {
    Handle<Sprite> sprite;
    Color color = Color::white();
    TileTransform transform;
    TileFlags flags = TileFlags::None;
    TileColliderType colliderType = TileColliderType::None;
};

// The frames of an animated cell; `animationSpeed` is frames per second.
struct TileAnimationData {
    std::vector<Handle<Sprite>> animatedSprites;
    float animationSpeed = 1.0f;
    float animationStartTime = 0.0f;
};

// A tile asset: shared by every cell that shows it, holding no per-cell state. The tile map asks
// it, cell by cell, for the cell's look and collider, its animation, and which cells to redraw
// when the cell changes. Game tile kinds derive from it and override these calls; the base draws
// nothing and redraws only the changed cell.
class TileAsset : public DataAsset {
public:
    TileAsset() = default;

    // A cell holding this tile was set, cleared or refreshed: schedule the cells to redraw
    // through tilemap.RefreshTile.
    virtual void RefreshTile(const Vector3Int& position, const TilemapView& tilemap);
    // Fill `data` for the cell (it arrives with TileData's defaults).
    virtual void GetTileData(const Vector3Int& position, const TilemapView& tilemap, TileData& data);
    // Fill `data` and answer true when the cell is animated.
    virtual bool GetTileAnimationData(const Vector3Int& position, const TilemapView& tilemap,
                                      TileAnimationData& data);
    // Runs once when the tile is placed in a cell; the answer is kept for the caller's use.
    virtual bool StartUp(const Vector3Int& position, const TilemapView& tilemap);
};

}  // namespace engine
