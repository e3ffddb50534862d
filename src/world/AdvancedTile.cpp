/*
 * Picks sprites, colliders and animation frames for tiles whose look depends on the cells around
 * them. The neighbours become a bit mask, the layout turns the mask into a sprite index, and the
 * index is looked up in a plain sheet, a rolled variant sheet or one sheet per animation frame.
 * Lookups through At give an empty handle for an index out of range, which GetTileData answers
 * with the layout's default sprite. The DEPRECATED types follow the same path with separate masks
 * for sides and corners, but have no default to fall back on.
 */
#include "world/AdvancedTile.h"

#include <cstdlib>

#include "core/values/NumberX.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/tilemap/TilemapView.h"
#include "services/settings/GravikApplicationSettings.h"

using engine::Handle;
using engine::Sprite;
using engine::TileAnimationData;
using engine::TileData;
using engine::TilemapView;
using engine::Vector3Int;
using namespace Gravik;

namespace Gravik {

namespace {

Handle<Sprite> At(const std::vector<Handle<Sprite>>& sheet, int i) {
    return i >= 0 && i < static_cast<int>(sheet.size()) ? sheet[static_cast<size_t>(i)] : Handle<Sprite>();
}

// The 3 x 3 block round a changed cell, where it holds the tile.
void RefreshBlock(BaseTile* tile, const Vector3Int& p, const TilemapView& tilemap) {
    // A cell's picture can depend on its diagonal neighbours too, so one change may alter up to
    // nine cells. The middle one is skipped when the tile has just been removed from it.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Vector3Int cell = p + Vector3Int(dx, dy, 0);
            if (TilesetLayoutUtility::HasThisTile(tile, cell, tilemap)) tilemap.RefreshTile(cell);
        }
}

}  // namespace

Handle<Sprite> VariantProviderX::GetVariantSprite(VariantProvider provider, int index,
                                                  const std::vector<SpriteCollection>& sheets) {
    // Only WallSide uses the index; other providers get the first sprite of the first sheet.
    if (provider == VariantProvider::WallSide) return GetVariantSpriteForWallSprite(index, sheets);
    return sheets.empty() ? Handle<Sprite>() : At(sheets.front().Sprites, 0);
}

Handle<Sprite> VariantProviderX::GetVariantSpriteForWallSprite(int index,
                                                               const std::vector<SpriteCollection>& sheets) {
    // The sign of the index picks the sheet and its size picks the sprite: 2 is the second sprite
    // of sheet 0, -2 the second of sheet 1.
    const size_t sheet = index < 0 ? 1 : 0;
    // A tile with one sheet has nothing for a wall going on upwards: draw nothing there.
    if (sheet >= sheets.size()) return {};
    const auto& sprites = sheets[sheet].Sprites;
    const int count = static_cast<int>(sprites.size());
    const int a = std::abs(index);
    // 5 and 4 count from the end of the sheet, so they keep meaning the last two sprites whatever
    // its length: with 8 sprites they are 7 and 6. An index of 0 reaches At as -1 and draws
    // nothing.
    if (a == 5) return At(sprites, count - 1);
    if (a == 4) return At(sprites, count - 2);
    return At(sprites, a - 1);
}

void AdvancedTile::Refresh() {
    if (hasMultipleTextures())
        allSprites.clear();
    else
        sprites.clear();
}

Handle<Sprite> AdvancedTile::GetVariantSprite(int i) const {
    if (VariantProvider != Gravik::VariantProvider::Default)
        return VariantProviderX::GetVariantSprite(VariantProvider, i, allSprites);
    if (allSprites.empty()) return {};
    const size_t n = allSprites.size();
    // Sheets are rolled in order and the first success wins; when all of them lose, another pass
    // starts. The limit of 100 ends the loop if no roll ever succeeds, and the empty result sends
    // GetTileData to the default sprite.
    for (int pass = 0; pass < 100; ++pass)
        for (size_t j = 0; j < n; ++j) {
            const auto& sheet = allSprites[j].Sprites;
            // Tested before the roll, so a sheet too short for the index ends the search as soon
            // as it is reached. A negative index from an exempt layout ends here too.
            if (i < 0 || static_cast<int>(sheet.size()) <= i) {
                engine::Log::Error(
                    engine::Format("Failed to get variant: sprite index ({0}) >= sprites ({1})", i,
                                   sheet.size()),
                    this);
                return {};
            }
            float p;
            if (!Chances.empty()) {
                // A sheet beyond the list of chances is taken without a roll: with one chance and
                // two sheets, the second gets whatever the first loses. The subtraction cannot
                // wrap, as Chances is not empty here.
                if (j > Chances.size() - 1) return sheet[static_cast<size_t>(i)];
                // Zero or less counts as 1, so chances of 0.25 and 0 give the first sheet a
                // quarter and the second the rest.
                p = Chances[j] <= 0.0f ? 1.0f : Chances[j];
            } else {
                // This is the chance of one roll, not a final share: with two sheets the first
                // wins half of the rolls in a pass, the second a quarter, and the last quarter
                // goes round again.
                p = 1.0f / static_cast<float>(n);
            }
            if (NumberX::Roll(p)) return sheet[static_cast<size_t>(i)];
        }
    return {};
}

Handle<Sprite> AdvancedTile::PickSprite(int i) const {
    // For an animated tile this is its still picture, taken from the first frame's sheet.
    if (IsAnimated) return allSprites.empty() ? Handle<Sprite>() : At(allSprites.front().Sprites, i);
    // Terrain in ClassicTD reads the plain sheet even when the tile has variants.
    const bool variantsAllowed =
        !(Layout == TilesetLayout::Terrain && GravikApplicationSettings::Instance().IsGravikClassicTD());
    if (HasVariants && variantsAllowed) return GetVariantSprite(i);
    return At(sprites, i);
}

void AdvancedTile::RefreshTile(const Vector3Int& p, const TilemapView& tilemap) {
    RefreshBlock(this, p, tilemap);
}

// The data is written only at the end, so an early return leaves it as the caller passed it.
// Variants are rolled without regard to the position, so refreshing a cell rolls for it again.
void AdvancedTile::GetTileData(const Vector3Int& p, const TilemapView& tilemap, TileData& data) {
    const int mask = TilesetLayoutUtility::GetMask(Layout, p, tilemap, this);
    const int index = TilesetLayoutUtility::GetSpriteIndex(mask, Layout);
    // For exempt layouts a negative index is no failure and is passed on; the wall provider reads
    // it as the second sheet.
    const bool exempt = TilesetLayoutX::IgnoreIndexCheck(Layout);
    if (index < 0 && !exempt) {
        engine::Log::Warning(engine::Format("No sprite found for tile '{0}' with mask '{1}'", name(), mask),
                             this);
        return;
    }
    Handle<Sprite> sprite = PickSprite(index);
    // Takes the same route as the first try, so a tile with variants looks for the default sprite
    // in its variant sheets.
    if (!sprite) sprite = PickSprite(TilesetLayoutUtility::GetDefaultSpriteIndex(Layout));
    if (!sprite && !exempt) {
        engine::Log::Warning("No default sprite found for tile '" + name() + "'", this);
        return;
    }
    // An exempt layout may arrive here without a sprite: the cell shows nothing but still gets its
    // collider type.
    data.sprite = sprite;
    data.transform = engine::TileTransform::identity();
    data.color = engine::Color::white();
    data.colliderType = ColliderType;
}

bool AdvancedTile::GetTileAnimationData(const Vector3Int& p, const TilemapView& tilemap,
                                        TileAnimationData& data) {
    if (!IsAnimated) return false;
    if (allSprites.empty()) {
        engine::Log::Error("One or more tile sprites is null.", this);
        return false;
    }
    // One index is looked up in every sheet, so the shortest decides: sheets of 16, 16 and 12
    // sprites count as 12. front() relies on the check for an empty list above.
    size_t smallest = allSprites.front().Sprites.size();
    for (const auto& sheet : allSprites) smallest = std::min(smallest, sheet.Sprites.size());
    if (static_cast<int>(smallest) < numSpritesRequired()) {
        engine::Log::Error(engine::Format("{0} sprites found. This layout requires at least {1} sprites.",
                                          smallest, numSpritesRequired()),
                           this);
        return false;
    }
    const int index =
        TilesetLayoutUtility::GetSpriteIndex(TilesetLayoutUtility::GetMask(Layout, p, tilemap, this), Layout);
    data.animatedSprites.clear();
    // Each sheet is one frame, so three sheets give this cell three frames, all at the same index.
    for (const auto& sheet : allSprites) data.animatedSprites.push_back(At(sheet.Sprites, index));
    // Drawn anew at each call, so cells of the same tile can run at different speeds.
    data.animationSpeed = engine::Random::Range(MinFps, MaxFps);
    return true;
}

int DEPRECATED_TileBitmask::GetSpritesRequiredForLayout(DEPRECATED_TileBitmaskType layout) {
    switch (layout) {
        case DEPRECATED_TileBitmaskType::DEPRECATED_Blob47:
            return 47;
        case DEPRECATED_TileBitmaskType::DEPRECATED_Path16:
            return 16;
    }
    return -1;
}

int DEPRECATED_TileBitmask::GetSpriteIndex(int mask, int submask, DEPRECATED_TileBitmaskType layout) {
    switch (layout) {
        case DEPRECATED_TileBitmaskType::DEPRECATED_Path16:
            return DEPRECATED_GetSpriteIndexForPath16(mask);
        case DEPRECATED_TileBitmaskType::DEPRECATED_Blob47:
            return DEPRECATED_GetSpriteIndexForBlob47(mask, submask);
    }
    return -1;
}

int DEPRECATED_TileBitmask::DEPRECATED_GetSpriteIndexForPath16(int mask) {
    // Indexed by the side mask built in GetTileData: neighbours above and below give 1 + 4 = 5,
    // and entry 5 is sprite 8. Each of 0 to 15 occurs once, so every mask has a sprite of its own,
    // and the sheet's order must match this table.
    static constexpr int kIndex[16] = {0, 12, 1, 9, 4, 8, 5, 15, 3, 10, 2, 11, 6, 13, 14, 7};
    return mask >= 0 && mask < 16 ? kIndex[mask] : -1;
}

int DEPRECATED_TileBitmask::DEPRECATED_GetSpriteIndexForBlob47(int mask, int submask) {
    // A larger mask would not fit the high nibble. Mask 5 with submask 3 becomes 5 * 16 + 3 = 83.
    if (mask < 0 || mask > 15) return -1;
    // The sides and corners are the older terrain layout's high and low nibbles.
    return TilesetLayoutUtility::GetSpriteIndexForTerrainOldTile((mask << 4) | (submask & 15));
}

void DEPRECATED_AdvancedTile::RefreshTile(const Vector3Int& p, const TilemapView& tilemap) {
    RefreshBlock(this, p, tilemap);
}

void DEPRECATED_AdvancedTile::GetTileData(const Vector3Int& p, const TilemapView& tilemap, TileData& data) {
    // Set before the lookup, unlike in AdvancedTile, so they are changed even when no sprite is
    // found.
    data.transform = engine::TileTransform::identity();
    data.color = engine::Color::white();
    auto has = [&](int dx, int dy) {
        return TilesetLayoutUtility::HasThisTile(this, p + Vector3Int(dx, dy, 0), tilemap);
    };
    // Sides run clockwise from above as 1, 2, 4, 8, and the corners below run clockwise from the
    // upper left with the same values. Both lookups depend on these bits, so the order cannot
    // change on its own.
    const int mask = (has(0, 1) ? 1 : 0) | (has(1, 0) ? 2 : 0) | (has(0, -1) ? 4 : 0) | (has(-1, 0) ? 8 : 0);
    const int submask =
        (has(-1, 1) ? 1 : 0) | (has(1, 1) ? 2 : 0) | (has(1, -1) ? 4 : 0) | (has(-1, -1) ? 8 : 0);
    // Path16 uses the sides alone; the corners matter only to Blob47.
    const int index = DEPRECATED_TileBitmask::GetSpriteIndex(mask, submask, Layout);
    if (index < 0) {
        engine::Log::Error(
            "No tile found for mask, submask: " + std::to_string(mask) + ", " + std::to_string(submask),
            this);
        return;
    }
    // A sheet too short for the index gives an empty sprite, with no message.
    data.sprite = At(sprites, index);
    data.colliderType = ColliderType;
}

}  // namespace Gravik

GRAVIK_REFLECT(DEPRECATED_TileBitmaskType, "DEPRECATED_TileBitmaskType") {
    type.Values();
}

GRAVIK_REFLECT(DEPRECATED_AdvancedTile, "DEPRECATED_AdvancedTile") {
    type.Base<BaseTile>()
        .Field("Layout", &DEPRECATED_AdvancedTile::Layout)
        .Field("sprites", &DEPRECATED_AdvancedTile::sprites, engine::Access::Private);
}

GRAVIK_REFLECT(VariantProvider, "VariantProvider") {
    type.Values();
}

GRAVIK_REFLECT(SpriteCollection, "SpriteCollection") {
    type.Field("Sprites", &SpriteCollection::Sprites);
}

GRAVIK_REFLECT(AdvancedTile, "AdvancedTile") {
    type.Base<BaseTile>()
        .Field("IsAnimated", &AdvancedTile::IsAnimated)
        .Field("MinFps", &AdvancedTile::MinFps)
        .Field("MaxFps", &AdvancedTile::MaxFps)
        .Field("HasVariants", &AdvancedTile::HasVariants)
        .Field("Chances", &AdvancedTile::Chances)
        .Field("VariantProvider", &AdvancedTile::VariantProvider)
        .Field("Layout", &AdvancedTile::Layout)
        .Field("sprites", &AdvancedTile::sprites, engine::Access::Private)
        .Field("CliffHasWall", &AdvancedTile::CliffHasWall)
        .Field("allSprites", &AdvancedTile::allSprites, engine::Access::Private);
}
