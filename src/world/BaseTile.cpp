/*
 * Answers the questions about a tile that need more than a field read: its tags and pit kind, its
 * light offsets, and which tile maps it belongs on. The second tile map overload and the map
 * search both end in the test against a single map, so a change to that rule reaches them
 * together.
 */
#include "world/BaseTile.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapView.h"
#include "fx/LightOffsetTypeX.h"
#include "world/TilemapUtility.h"

using namespace Gravik;

namespace Gravik {

// Searches the TileTags list alone; the single TileTag field is a separate source, so GetPitType
// tests both.
bool BaseTile::HasTag(Gravik::TileTag tag) const {
    return std::find(TileTags.begin(), TileTags.end(), tag) != TileTags.end();
}

PitType BaseTile::GetPitType() const {
    // Pit is tested before Water, so a tile with TileTag Water and Pit in TileTags gives Pit.
    if (TileTag == Gravik::TileTag::Pit || HasTag(Gravik::TileTag::Pit)) return PitType::Pit;
    if (TileTag == Gravik::TileTag::Water || HasTag(Gravik::TileTag::Water)) return PitType::Water;
    return PitType::Pit;
}

engine::Vector2 BaseTile::LightSourceOffset() const {
    return LightOffsetTypeX::GetLightSourceOffset(LightOffset);
}

engine::Vector2 BaseTile::LightGlowOffset() const {
    return LightOffsetTypeX::GetLightGlowOffset(LightOffset);
}

bool BaseTile::ShouldHideGlow() const {
    return LightOffsetTypeX::ShouldHideGlow(LightOffset);
}

bool BaseTile::IsCorrectTilemap(const engine::Tilemap& tilemap) const {
    // This is the tile asset's own name, not the map's, and it decides before the map's layer is
    // looked up.
    if (name() == "Layer1") return true;
    const std::optional<Gravik::TileLayer> layer = TilemapUtility::GetTileLayer(tilemap);
    return layer && *layer == TileLayer;
}

bool BaseTile::IsCorrectTilemap(const engine::TilemapView& view, std::string& mapName) const {
    const engine::Tilemap& tilemap = TilemapX::GetTilemap(view);
    // The name is handed back even when the answer is false.
    mapName = tilemap.name();
    return IsCorrectTilemap(tilemap);
}

engine::Tilemap* BaseTile::GetCorrectTilemap() const {
    for (engine::Tilemap* tilemap : TilemapUtility::GetAllTilemapsBySortOrderAsc())
        if (tilemap && IsCorrectTilemap(*tilemap)) return tilemap;
    return nullptr;
}

}  // namespace Gravik

GRAVIK_REFLECT(BaseTile, "BaseTile") {
    type.Base<engine::TileAsset>()
        .Field("TileLayer", &BaseTile::TileLayer)
        .Field("ColliderType", &BaseTile::ColliderType)
        .Field("AStarTag", &BaseTile::AStarTag)
        .Field("AStarElevation", &BaseTile::AStarElevation)
        .Field("LightSource", &BaseTile::LightSource)
        .Field("LightOffset", &BaseTile::LightOffset)
        .Field("DestructionType", &BaseTile::DestructionType)
        .Field("TileTag", &BaseTile::TileTag)
        .Field("TileTags", &BaseTile::TileTags)
        .Field("Biome", &BaseTile::Biome)
        .Field("AutoPaint", &BaseTile::AutoPaint)
        .Field("AutoPaintTile", &BaseTile::AutoPaintTile)
        .Field("AutoPaintDirection", &BaseTile::AutoPaintDirection);
}
