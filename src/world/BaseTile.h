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

// The game's tile asset: the per-tile data every kind of tile carries. Shared by all cells that
// show it; holds no per-cell state.
class BaseTile : public engine::TileAsset {
public:
    ::TileLayer TileLayer = ::TileLayer::GroundAndPits;
    engine::TileColliderType ColliderType = engine::TileColliderType::None;
    ::AStarTag AStarTag = ::AStarTag::None;
    ::AStarElevation AStarElevation = ::AStarElevation::Ground;
    ::LightSourceType LightSource = ::LightSourceType::None;
    LightOffsetType LightOffset = LightOffsetType::FloorPillar;
    ::DestructionType DestructionType = ::DestructionType::None;
    ::TileTag TileTag = ::TileTag::None;
    std::vector<::TileTag> TileTags;
    ::Biome Biome = ::Biome::None;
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
    bool HasTag(::TileTag tag) const;
    // Never None: an untagged tile counts as a pit.
    PitType GetPitType() const;
};
