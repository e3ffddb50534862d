/*
 * Fills in what a tilemap cell shows: a fixed sprite, a random pick or an animation. Tiles that
 * show a sprite of their own go through FillPlain, while a random tile holding other tiles hands
 * the call on to the one it picked. Random picks run through PickIndex on a TileRng created for
 * that one call, so no pick state survives between cells or redraws.
 */
#include "world/PlainTiles.h"

#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/tilemap/TilemapView.h"
#include "world/TilesetLayout.h"

using engine::TileAnimationData;
using engine::TileData;
using engine::TilemapView;
using engine::Vector3Int;
using namespace Gravik;

namespace Gravik {

namespace {

// Sets transform and colour as well as the sprite, so values already in data do not carry over.
void FillPlain(TileData& data, engine::Handle<engine::Sprite> sprite, engine::TileColliderType collider) {
    data.transform = engine::TileTransform::identity();
    data.color = engine::Color::white();
    data.sprite = sprite;
    data.colliderType = collider;
}

}  // namespace

void SimpleTile::GetTileData(const Vector3Int&, const TilemapView&, TileData& data) {
    FillPlain(data, Sprite, ColliderType);
}

float TileRng::Value() {
    // splitmix64: each step mixes a counter into a well-spread 64-bit value.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    // Unsigned overflow wraps and is part of the mix; changing a constant or shift changes the
    // picks of existing cells.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(z >> 40) * (1.0f / 16777215.0f);
}

// Walks the entries in order, wrapping round, and takes the first whose draw is within its chance.
// With 3 entries and Chances {0.25, 0.5}, index 0 wins about 25% of the time, index 1 half of the
// rest, and index 2 takes what remains because it has no chance of its own.
int RandomTile::PickIndex(size_t count, TileRng& rng) const {
    // An empty list has nothing to take; walking it would never end.
    if (count == 0) return -1;
    const int n = static_cast<int>(count);
    // Every chance is at least 1/n, so the walk ends; bound it anyway against rounding.
    for (int step = 0; step < n * 1000; ++step) {
        const int i = step % n;
        float p;
        if (!Chances.empty()) {
            if (i > static_cast<int>(Chances.size()) - 1) return i;
            // A chance of zero or less counts as certain, so the walk never gets past such an
            // entry.
            p = Chances[static_cast<size_t>(i)] <= 0.0f ? 1.0f : Chances[static_cast<size_t>(i)];
        } else {
            p = 1.0f / static_cast<float>(n);
        }
        if (rng.Value() <= p) return i;
    }
    return 0;
}

BaseTile* RandomTile::GetRandomTile(TileRng& rng) const {
    const int i = PickIndex(Tiles.size(), rng);
    return i < 0 ? nullptr : Tiles[static_cast<size_t>(i)].get();
}

engine::Handle<engine::Sprite> RandomTile::GetRandomSprite(TileRng& rng) const {
    const int i = PickIndex(Sprites.size(), rng);
    return i < 0 ? engine::Handle<engine::Sprite>() : Sprites[static_cast<size_t>(i)];
}

// Each cell draws from its own generator seeded from its position, so a redraw gives the same
// pick and leaves the game's shared generator alone.
void RandomTile::GetTileData(const Vector3Int& p, const TilemapView& tilemap, TileData& data) {
    TileRng rng(static_cast<uint32_t>(TilesetLayoutUtility::GetPseudoRandomNumber(p.x, p.y)));
    if (UsesTiles) {
        // A null pick, or this tile itself, leaves data as it came; the self check stops endless
        // recursion.
        if (BaseTile* tile = GetRandomTile(rng); tile != nullptr && tile != this)
            tile->GetTileData(p, tilemap, data);
        return;
    }
    FillPlain(data, GetRandomSprite(rng), ColliderType);
}

bool RandomTile::GetTileAnimationData(const Vector3Int& p, const TilemapView& tilemap,
                                      TileAnimationData& data) {
    if (!UsesTiles) return false;
    TileRng rng(static_cast<uint32_t>(p.x + p.y));
    BaseTile* tile = GetRandomTile(rng);
    return tile != nullptr && tile != this && tile->GetTileAnimationData(p, tilemap, data);
}

void AnimatedTile::GetTileData(const Vector3Int&, const TilemapView&, TileData& data) {
    if (Sprites.empty()) return;
    // The last frame serves as the cell's still sprite.
    FillPlain(data, Sprites.back(), ColliderType);
}

bool AnimatedTile::GetTileAnimationData(const Vector3Int&, const TilemapView&, TileAnimationData& data) {
    if (Sprites.empty()) return false;
    data.animatedSprites = Sprites;
    // Drawn from engine::Random on each call, so asking again for the same cell can give another
    // speed.
    data.animationSpeed = engine::Random::Range(MinFps, MaxFps);
    return true;
}

}  // namespace Gravik

GRAVIK_REFLECT(SimpleTile, "SimpleTile") {
    type.Base<BaseTile>().Field("Sprite", &SimpleTile::Sprite);
}

GRAVIK_REFLECT(RandomTile, "RandomTile") {
    type.Base<BaseTile>()
        .Field("UsesTiles", &RandomTile::UsesTiles)
        .Field("Sprites", &RandomTile::Sprites)
        .Field("Tiles", &RandomTile::Tiles)
        .Field("Chances", &RandomTile::Chances);
}

GRAVIK_REFLECT(AnimatedTile, "AnimatedTile") {
    type.Base<BaseTile>()
        .Field("Sprites", &AnimatedTile::Sprites)
        .Field("MinFps", &AnimatedTile::MinFps)
        .Field("MaxFps", &AnimatedTile::MaxFps);
}
