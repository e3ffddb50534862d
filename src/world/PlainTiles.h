#pragma once
#include <cstddef>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Handle.h"
#include "world/BaseTile.h"

namespace engine {
class Sprite;
}

// One sprite for every cell.
class SimpleTile : public BaseTile {
public:
    engine::Handle<engine::Sprite> Sprite;

    void GetTileData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                     engine::TileData& data) override;
};

// A stable random pick per cell among sprites or other tiles.
class RandomTile : public BaseTile {
public:
    bool UsesTiles = false;
    std::vector<engine::Handle<engine::Sprite>> Sprites;
    std::vector<engine::Handle<BaseTile>> Tiles;
    std::vector<float> Chances;  // one per entry; may be shorter or empty

    // The draws come from `rng`, which the cell calls seed from the cell position.
    BaseTile* GetRandomTile(engine::Rng& rng) const;
    engine::Handle<engine::Sprite> GetRandomSprite(engine::Rng& rng) const;

    void GetTileData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                     engine::TileData& data) override;
    bool GetTileAnimationData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                              engine::TileAnimationData& data) override;

    // The index the pick takes among `count` entries, or -1 when there are none.
    int PickIndex(size_t count, engine::Rng& rng) const;
};

// Frames shown in turn at a per-cell speed between MinFps and MaxFps.
class AnimatedTile : public BaseTile {
public:
    std::vector<engine::Handle<engine::Sprite>> Sprites;
    float MinFps = 1.0f;
    float MaxFps = 1.0f;

    void GetTileData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                     engine::TileData& data) override;
    bool GetTileAnimationData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                              engine::TileAnimationData& data) override;
};
