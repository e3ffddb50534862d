#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Handle.h"
#include "world/BaseTile.h"
#include "world/TilesetLayout.h"

namespace engine {
class Sprite;
}

namespace Gravik {

// One complete sprite sheet.
struct SpriteCollection {
    std::vector<engine::Handle<engine::Sprite>> Sprites;
};

GRAVIK_ENUM(VariantProvider, int32_t, (Default, 0), (WallSide, 1));

struct VariantProviderX {
    static engine::Handle<engine::Sprite> GetVariantSprite(VariantProvider provider, int index,
                                                           const std::vector<SpriteCollection>& sheets);
    // Negative indices take the second sheet (the wall goes on upwards); |index| 5 is the sheet's
    // last sprite, 4 the one before it, any other a the sprite at a - 1.
    static engine::Handle<engine::Sprite> GetVariantSpriteForWallSprite(
        int index, const std::vector<SpriteCollection>& sheets);
};

// The auto-tiled tile: each cell shows the sprite of its layout's neighbour mask, from one plain
// sheet, from animation frame sheets, or from one of several variant sheets.
class AdvancedTile : public BaseTile {
public:
    bool IsAnimated = false;
    float MinFps = 1.0f;
    float MaxFps = 1.0f;
    bool HasVariants = false;
    std::vector<float> Chances;
    Gravik::VariantProvider VariantProvider = Gravik::VariantProvider::Default;
    TilesetLayout Layout = TilesetLayout::Terrain;
    bool CliffHasWall = false;

    int numSpritesRequired() const { return TilesetLayoutUtility::GetNumSpritesRequiredForLayout(Layout); }
    bool isInvalid() const { return IsAnimated && HasVariants; }
    bool hasMultipleTextures() const { return IsAnimated || HasVariants; }
    const std::vector<engine::Handle<engine::Sprite>>& Sprites() const { return sprites; }
    std::vector<engine::Handle<engine::Sprite>>& Sprites() { return sprites; }
    const std::vector<SpriteCollection>& getAllSprites() const { return allSprites; }
    std::vector<SpriteCollection>& getAllSprites() { return allSprites; }
    bool IsCliffTop() const { return TilesetLayoutUtility::IsCliffTop(Layout); }

    // Drops the cut sheets, for the authoring step to cut them again.
    void Refresh();
    engine::Handle<engine::Sprite> GetVariantSprite(int index) const;
    // The sprite for a sheet index, or none; the sprite-pick rule of the tile data.
    engine::Handle<engine::Sprite> PickSprite(int index) const;

    void RefreshTile(const engine::Vector3Int& position, const engine::TilemapView& tilemap) override;
    void GetTileData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                     engine::TileData& data) override;
    bool GetTileAnimationData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                              engine::TileAnimationData& data) override;

private:
    GRAVIK_REFLECT_FRIEND;
    std::vector<engine::Handle<engine::Sprite>> sprites;
    std::vector<SpriteCollection> allSprites;
};

GRAVIK_ENUM(DEPRECATED_TileBitmaskType, int32_t, (DEPRECATED_Blob47, 0), (DEPRECATED_Path16, 1));

struct DEPRECATED_TileBitmask {
    static int GetSpritesRequiredForLayout(DEPRECATED_TileBitmaskType layout);
    // Sides up 1, right 2, down 4, left 8 in `mask`; corners up-left 1, up-right 2, down-right 4,
    // down-left 8 in `submask`. -1 when the layout has no sprite for them.
    static int GetSpriteIndex(int mask, int submask, DEPRECATED_TileBitmaskType layout);
    static int DEPRECATED_GetSpriteIndexForPath16(int mask);
    static int DEPRECATED_GetSpriteIndexForBlob47(int mask, int submask);
};

// The older auto-tiled tile with its two fixed layouts; it still draws the tiles made with it.
class DEPRECATED_AdvancedTile : public BaseTile {
public:
    DEPRECATED_TileBitmaskType Layout = DEPRECATED_TileBitmaskType::DEPRECATED_Blob47;

    int numSpritesRequired() const { return DEPRECATED_TileBitmask::GetSpritesRequiredForLayout(Layout); }
    std::vector<engine::Handle<engine::Sprite>>& tileSprites() { return sprites; }
    void Refresh() { sprites.clear(); }

    void RefreshTile(const engine::Vector3Int& position, const engine::TilemapView& tilemap) override;
    void GetTileData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                     engine::TileData& data) override;

private:
    GRAVIK_REFLECT_FRIEND;
    std::vector<engine::Handle<engine::Sprite>> sprites;
};

}  // namespace Gravik
