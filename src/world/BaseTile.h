#pragma once
#include <string>
#include <vector>

#include "ai/AStarTag.h"
#include "core/values/Direction.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Handle.h"
#include "engine/tilemap/TileAsset.h"
#include "world/TileEnums.h"

namespace engine {
class Tilemap;
class TilemapView;
}  // namespace engine

namespace Gravik {

// The game's tile asset: the per-tile data every kind of tile carries. Shared by all cells that
// show it; holds no per-cell state.
class BaseTile : public engine::TileAsset {
public:
    Gravik::TileLayer TileLayer = Gravik::TileLayer::GroundAndPits;
    engine::TileColliderType ColliderType = engine::TileColliderType::None;
    Gravik::AStarTag AStarTag = Gravik::AStarTag::None;
    Gravik::AStarElevation AStarElevation = Gravik::AStarElevation::Ground;
    Gravik::LightSourceType LightSource = Gravik::LightSourceType::None;
    LightOffsetType LightOffset = LightOffsetType::FloorPillar;
    Gravik::DestructionType DestructionType = Gravik::DestructionType::None;
    Gravik::TileTag TileTag = Gravik::TileTag::None;
    std::vector<Gravik::TileTag> TileTags;
    Gravik::Biome Biome = Gravik::Biome::None;
    // Authoring data, kept unchanged through play.
    bool AutoPaint = false;
    engine::Handle<BaseTile> AutoPaintTile;
    Direction AutoPaintDirection = Direction::None;

    bool IsLightSource() const { return LightSource != LightSourceType::None; }
    engine::Vector2 LightSourceOffset() const;
    engine::Vector2 LightGlowOffset() const;
    bool ShouldHideGlow() const;

    // A tile named "Layer1" belongs on every tile map; any other on the maps of its TileLayer.
    bool IsCorrectTilemap(const engine::Tilemap& tilemap) const;
    bool IsCorrectTilemap(const engine::TilemapView& tilemap, std::string& name) const;
    // The lowest tile map in drawing order that the tile belongs on, or nullptr.
    engine::Tilemap* GetCorrectTilemap() const;
    bool HasTag(Gravik::TileTag tag) const;
    // Never None: an untagged tile counts as a pit.
    PitType GetPitType() const;
};

}  // namespace Gravik
