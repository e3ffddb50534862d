#pragma once
#include <vector>

#include "ai/AStarTag.h"
#include "core/values/Direction.h"
#include "engine/tilemap/TileAsset.h"
#include "world/TileEnums.h"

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
    BaseTile* AutoPaintTile = nullptr;
    Direction AutoPaintDirection = Direction::None;

    bool IsLightSource() const { return LightSource != LightSourceType::None; }
    bool HasTag(::TileTag tag) const;
    // Never None: an untagged tile counts as a pit.
    PitType GetPitType() const;
};
