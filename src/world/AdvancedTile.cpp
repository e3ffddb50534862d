#include "world/AdvancedTile.h"

#include <cstdlib>

#include "app/GravikApplicationSettings.h"
#include "core/values/NumberX.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/tilemap/TilemapView.h"

using engine::Handle;
using engine::Sprite;
using engine::TileAnimationData;
using engine::TileData;
using engine::TilemapView;
using engine::Vector3Int;

namespace {

Handle<Sprite> At(const std::vector<Handle<Sprite>>& sheet, int i) {
    return i >= 0 && i < static_cast<int>(sheet.size()) ? sheet[static_cast<size_t>(i)] : Handle<Sprite>();
}

}  // namespace

Handle<Sprite> VariantProviderX::GetVariantSprite(VariantProvider provider, int index,
                                                  const std::vector<SpriteCollection>& sheets) {
    if (provider == VariantProvider::WallSide) return GetVariantSpriteForWallSprite(index, sheets);
    return sheets.empty() ? Handle<Sprite>() : At(sheets.front().Sprites, 0);
}

Handle<Sprite> VariantProviderX::GetVariantSpriteForWallSprite(int index,
                                                               const std::vector<SpriteCollection>& sheets) {
    const size_t sheet = index < 0 ? 1 : 0;
    // A tile with one sheet has nothing for a wall going on upwards: draw nothing there.
    if (sheet >= sheets.size()) return {};
    const auto& sprites = sheets[sheet].Sprites;
    const int count = static_cast<int>(sprites.size());
    const int a = std::abs(index);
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
    if (VariantProvider != ::VariantProvider::Default)
        return VariantProviderX::GetVariantSprite(VariantProvider, i, allSprites);
    if (allSprites.empty()) return {};
    const size_t n = allSprites.size();
    for (int pass = 0; pass < 100; ++pass)
        for (size_t j = 0; j < n; ++j) {
            const auto& sheet = allSprites[j].Sprites;
            if (i < 0 || static_cast<int>(sheet.size()) <= i) {
                engine::Log::Error(
                    engine::Format("Failed to get variant: sprite index ({0}) >= sprites ({1})", i,
                                   sheet.size()),
                    this);
                return {};
            }
            float p;
            if (!Chances.empty()) {
                if (j > Chances.size() - 1) return sheet[static_cast<size_t>(i)];
                p = Chances[j] <= 0.0f ? 1.0f : Chances[j];
            } else {
                p = 1.0f / static_cast<float>(n);
            }
            if (NumberX::Roll(p)) return sheet[static_cast<size_t>(i)];
        }
    return {};
}

Handle<Sprite> AdvancedTile::PickSprite(int i) const {
    if (IsAnimated) return allSprites.empty() ? Handle<Sprite>() : At(allSprites.front().Sprites, i);
    const bool variantsAllowed =
        !(Layout == TilesetLayout::Terrain && GravikApplicationSettings::Instance().IsGravikClassicTD());
    if (HasVariants && variantsAllowed) return GetVariantSprite(i);
    return At(sprites, i);
}

void AdvancedTile::RefreshTile(const Vector3Int& p, const TilemapView& tilemap) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Vector3Int cell = p + Vector3Int(dx, dy, 0);
            if (TilesetLayoutUtility::HasThisTile(this, cell, tilemap)) tilemap.RefreshTile(cell);
        }
}

void AdvancedTile::GetTileData(const Vector3Int& p, const TilemapView& tilemap, TileData& data) {
    const int mask = TilesetLayoutUtility::GetMask(Layout, p, tilemap, this);
    const int index = TilesetLayoutUtility::GetSpriteIndex(mask, Layout);
    const bool exempt = TilesetLayoutX::IgnoreIndexCheck(Layout);
    if (index < 0 && !exempt) {
        engine::Log::Warning(engine::Format("No sprite found for tile '{0}' with mask '{1}'", name(), mask),
                             this);
        return;
    }
    Handle<Sprite> sprite = PickSprite(index);
    if (!sprite) sprite = PickSprite(TilesetLayoutUtility::GetDefaultSpriteIndex(Layout));
    if (!sprite && !exempt) {
        engine::Log::Warning("No default sprite found for tile '" + name() + "'", this);
        return;
    }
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
    for (const auto& sheet : allSprites) data.animatedSprites.push_back(At(sheet.Sprites, index));
    data.animationSpeed = engine::Random::Range(MinFps, MaxFps);
    return true;
}

GRAVIK_REFLECT(VariantProvider, "VariantProvider") {
    type.Values({{"Default", VariantProvider::Default}, {"WallSide", VariantProvider::WallSide}});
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
