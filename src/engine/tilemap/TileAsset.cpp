/*
 * Gives the base tile's neutral answers and forwards TilemapView's calls to the tile map behind
 * it. A refresh passes from the tile through the view to the map, so an override can name further
 * cells there.
 */
#include "engine/tilemap/TileAsset.h"

#include "engine/reflect/Reflect.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapView.h"

namespace engine {

void TileAsset::RefreshTile(const Vector3Int& position, const TilemapView& tilemap) {
    tilemap.RefreshTile(position);
}

// Leaving data untouched keeps its defaults: no sprite and no collider.
void TileAsset::GetTileData(const Vector3Int& position, const TilemapView& tilemap, TileData& data) {
    (void)position;
    (void)tilemap;
    (void)data;
}

bool TileAsset::GetTileAnimationData(const Vector3Int& position, const TilemapView& tilemap,
                                     TileAnimationData& data) {
    (void)position;
    (void)tilemap;
    (void)data;
    // False marks the cell as not animated.
    return false;
}

bool TileAsset::StartUp(const Vector3Int& position, const TilemapView& tilemap) {
    (void)position;
    (void)tilemap;
    return true;
}

TileAsset* TilemapView::GetTile(const Vector3Int& position) const {
    return tilemap_->GetTile(position);
}

void TilemapView::RefreshTile(const Vector3Int& position) const {
    // The view is const, yet this call still acts on the map it refers to.
    tilemap_->RefreshTile(position);
}

BoundsInt TilemapView::cellBounds() const {
    return tilemap_->cellBounds();
}

}  // namespace engine

GRAVIK_REFLECT(engine::TileColliderType, "TileColliderType") {
    type.Values();
}

GRAVIK_REFLECT(engine::TileAsset, "TileAsset") {
    type.Base<engine::DataAsset>();
}
