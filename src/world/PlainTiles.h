#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Handle.h"
#include "world/BaseTile.h"

namespace engine {
class Sprite;
}

namespace Gravik {

// One sprite for every cell.
class SimpleTile : public BaseTile {
public:
    engine::Handle<engine::Sprite> Sprite;

    void GetTileData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                     engine::TileData& data) override;
};

// The generator of a random tile's cell: a cell seeds a new one on every redraw, so it must be
// cheap to seed; the same seed gives the same sequence (a 64-bit mixing step per draw).
class TileRng {
public:
    explicit TileRng(uint32_t seed) : state_(seed) {}
    // Uniform in [0, 1], both ends included.
    float Value();

private:
    uint64_t state_;
};

// A stable random pick per cell among sprites or other tiles.
class RandomTile : public BaseTile {
public:
    bool UsesTiles = false;
    std::vector<engine::Handle<engine::Sprite>> Sprites;
    std::vector<engine::Handle<BaseTile>> Tiles;
    std::vector<float> Chances;  // one per entry; may be shorter or empty

    // The draws come from `rng`, which the cell calls seed from the cell position.
    BaseTile* GetRandomTile(TileRng& rng) const;
    engine::Handle<engine::Sprite> GetRandomSprite(TileRng& rng) const;

    void GetTileData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                     engine::TileData& data) override;
    bool GetTileAnimationData(const engine::Vector3Int& position, const engine::TilemapView& tilemap,
                              engine::TileAnimationData& data) override;

    // The index the pick takes among `count` entries, or -1 when there are none.
    int PickIndex(size_t count, TileRng& rng) const;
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

}  // namespace Gravik
